// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/FileIo.h"
#include "system/IdenticalCopy.h"
#include "tests/support/TestFiles.h"

#include <QtTest>

#include <QDir>
#include <QTemporaryDir>

#include <fcntl.h>

// The search for a copy already made of a file's bytes: only a regular file under the prefix with
// exactly the same bytes counts.
class TstIdenticalCopy : public QObject
{
    Q_OBJECT

private slots:
    // Each row puts a single candidate beside the source and says whether the search must return
    // it. The rows with false each break one condition: the bytes, the length, the kind of entry
    // or the name.
    void onlyTheSameBytesCount_data()
    {
        QTest::addColumn<QString>("Candidate"); // what lies at "<prefix>candidate"
        QTest::addColumn<bool>("Found");
        QTest::newRow("same bytes") << "same" << true;
        QTest::newRow("other bytes of the same size") << "other" << false;
        QTest::newRow("longer, beginning with the same bytes") << "longer" << false;
        QTest::newRow("shorter, the front of the bytes") << "shorter" << false;
        QTest::newRow("a folder") << "folder" << false;
        QTest::newRow("a link to the same bytes") << "link" << false;
        QTest::newRow("same bytes, not under the prefix") << "elsewhere" << false;
    }
    void onlyTheSameBytesCount()
    {
        QFETCH(QString, Candidate);
        QFETCH(bool, Found);
        QTemporaryDir Dir;
        const QByteArray Bytes = "the damaged file";
        const QString Source = Dir.filePath("data");
        QVERIFY(WriteAllBytes(Source, Bytes));
        // The source "data" lies in the same folder and holds the same bytes, but its name lacks
        // the rest of the prefix. In the rows where nothing is to be found, it must not be
        // returned as its own copy.
        const QString Prefix = Dir.filePath("data.damaged-");
        const QString Path = Prefix + "candidate";
        if (Candidate == "same")
            QVERIFY(WriteAllBytes(Path, Bytes));
        else if (Candidate == "other")
            QVERIFY(WriteAllBytes(Path, QByteArray(Bytes.size(), 'x')));
        else if (Candidate == "longer")
            QVERIFY(WriteAllBytes(Path, Bytes + "!"));
        else if (Candidate == "shorter")
            QVERIFY(WriteAllBytes(Path, Bytes.chopped(1)));
        else if (Candidate == "folder")
            QVERIFY(QDir().mkdir(Path));
        else if (Candidate == "link")
            QVERIFY(QFile::link(Source, Path));
        else
            QVERIFY(WriteAllBytes(Dir.filePath("other.damaged-candidate"), Bytes));

        const sys::TFd Fd(::open(qPrintable(Source), O_RDONLY | O_CLOEXEC));
        QVERIFY(Fd.Get() >= 0);
        // The size passed is the source's 16 bytes. The "longer" candidate has 17 and agrees in
        // the first 16, so comparing only that many bytes would wrongly accept it; the "other" one
        // has 16 too and differs only in content.
        const std::string Hit = sys::FindFileHolding(Prefix.toStdString(), Fd.Get(), std::uint64_t(Bytes.size()));
        // A hit is the full path, prefix included; no hit is an empty string.
        QCOMPARE(QString::fromStdString(Hit), Found ? Path : QString());
    }

    // Of several copies, the lowest name in byte order.
    void lowestNameOfSeveral()
    {
        QTemporaryDir Dir;
        const QString Source = Dir.filePath("data");
        QVERIFY(WriteAllBytes(Source, "bytes"));
        // The names are created out of order, so returning the first one made would give
        // "data.x-b" and fail.
        for (const char *Name : {"data.x-b", "data.x-a-2", "data.x-c"})
            QVERIFY(WriteAllBytes(Dir.filePath(Name), "bytes"));
        // This name sorts before all the copies, and "other" is five bytes long like "bytes". The
        // search has to compare the content, pass over it and go on to "data.x-a-2", which comes
        // before "data.x-b".
        QVERIFY(WriteAllBytes(Dir.filePath("data.x-a"), "other"));
        const sys::TFd Fd(::open(qPrintable(Source), O_RDONLY | O_CLOEXEC));
        QVERIFY(Fd.Get() >= 0);
        QCOMPARE(QString::fromStdString(sys::FindFileHolding(Dir.filePath("data.x-").toStdString(), Fd.Get(), 5)),
                 Dir.filePath("data.x-a-2"));
    }
};

QTEST_GUILESS_MAIN(TstIdenticalCopy)
#include "tst_identicalcopy.moc"
