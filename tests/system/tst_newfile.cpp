// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/FileIo.h"
#include "system/NewFile.h"
#include "tests/support/SystemHookGuards.h"
#include "tests/support/TestFiles.h"

#include <QtTest>

#include <QDir>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>

// New files beside an existing one: the first free name, exactly the bits asked for, the bytes
// written or copied, holes where the source has zeros.
class TstNewFile : public QObject
{
    Q_OBJECT

private slots:
    void firstFreeNameAndBits_data()
    {
        QTest::addColumn<QStringList>("Taken");
        QTest::addColumn<QString>("Name");
        QTest::addColumn<int>("Mode");
        // Where unnamed files are made, the name is given only to the finished file; elsewhere the
        // file is created under it.
        QTest::addColumn<bool>("Unnamed");
        for (const bool Unnamed : {true, false}) {
            const char *Way = Unnamed ? "unnamed while written: " : "named while written: ";
            QTest::addRow("%sprefix free", Way) << QStringList{} << "copy" << 0640 << Unnamed;
            QTest::addRow("%sprefix taken", Way) << QStringList{"copy"} << "copy-2" << 0604 << Unnamed;
            QTest::addRow("%sprefix and -2 taken", Way) << QStringList{"copy", "copy-2"} << "copy-3" << 0600 << Unnamed;
            QTest::addRow("%sa gap is filled", Way) << QStringList{"copy", "copy-3"} << "copy-2" << 0644 << Unnamed;
        }
    }
    void firstFreeNameAndBits()
    {
        QFETCH(QStringList, Taken);
        QFETCH(QString, Name);
        QFETCH(int, Mode);
        QFETCH(bool, Unnamed);
        const TUnnamedFilesGuard Guard(Unnamed);
        QTemporaryDir Dir;
        for (const QString &T : Taken)
            QVERIFY(WriteAllBytes(Dir.filePath(T), "taken"));
        // Bits outside the umask's reach prove that the mode is set, not left to the kernel.
        const mode_t Old = ::umask(0077);
        const std::string Made = sys::WriteNewFile(Dir.filePath("copy").toStdString(), "new bytes", unsigned(Mode));
        ::umask(Old);
        QCOMPARE(QString::fromStdString(Made), Dir.filePath(Name));
        QCOMPARE(ReadAllBytes(Dir.filePath(Name)), QByteArray("new bytes"));
        QCOMPARE(sys::PermissionsOf(Made, 0), unsigned(Mode));
        for (const QString &T : Taken)
            QCOMPARE(ReadAllBytes(Dir.filePath(T)), QByteArray("taken"));
    }

    void permissionsOfMissingFileIsTheFallback()
    {
        QTemporaryDir Dir;
        QCOMPARE(sys::PermissionsOf(Dir.filePath("none").toStdString(), 0123), 0123u);
    }

    // A copy has the source's bytes; the 8 MiB of zeros between them take no room beyond the pieces
    // that hold the bytes.
    void copyKeepsBytesAndMakesHoles()
    {
        QTemporaryDir Dir;
        const QString Source = Dir.filePath("source");
        const qint64 Size = 8 << 20;
        {
            QFile F(Source);
            QVERIFY(F.open(QIODevice::WriteOnly));
            QVERIFY(F.write("head") == 4);
            QVERIFY(F.resize(Size - 4));
            QVERIFY(F.seek(Size - 4));
            QVERIFY(F.write("tail") == 4);
        }
        const sys::TFd Fd(::open(qPrintable(Source), O_RDONLY | O_CLOEXEC));
        QVERIFY(Fd.Get() >= 0);
        const std::string Copy = sys::CopyToNewFile(Dir.filePath("copy").toStdString(), Fd.Get(), Size, 0600);
        QCOMPARE(ReadAllBytes(QString::fromStdString(Copy)), ReadAllBytes(Source));
        struct stat Info;
        QVERIFY(::stat(Copy.c_str(), &Info) == 0);
        QCOMPARE(qint64(Info.st_size), Size);
        QVERIFY2(Info.st_blocks * 512 <= Size / 4, qPrintable(QString::number(Info.st_blocks)));
    }
};

QTEST_GUILESS_MAIN(TstNewFile)
#include "tst_newfile.moc"
