// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/ByteHash.h"
#include "system/FileError.h"
#include "system/FileReader.h"
#include "tests/support/TestFiles.h"

#include <QtTest>

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

constexpr qsizetype Buffer = qsizetype(sys::TFileReader::BufferSize);

// Bytes that differ from one position to the next, so that a read from the wrong place shows.
QByteArray Pattern(qsizetype Size)
{
    QByteArray B(Size, '\0');
    for (qsizetype I = 0; I < Size; ++I)
        B[I] = char((I * 7 + I / 251) & 0xFF);
    return B;
}

std::uint64_t HashOfBytes(const QByteArray &Bytes)
{
    sys::TByteHash Hash;
    Hash.Add(std::string_view(Bytes.constData(), std::size_t(Bytes.size())));
    return Hash.Get();
}

QByteArray ViewBytes(std::string_view View)
{
    return QByteArray(View.data(), qsizetype(View.size()));
}

} // namespace

class TstFileReader : public QObject
{
    Q_OBJECT

private slots:
    // Reads, skips and a rewind across the buffer's edges give the file's bytes at their places.
    void readsSkipsAndRewinds()
    {
        QTemporaryDir Dir;
        const QString Path = Dir.filePath("f");
        const QByteArray Bytes = Pattern(3 * Buffer + 123);
        QVERIFY(WriteAllBytes(Path, Bytes));
        sys::TFileReader File;
        QVERIFY(File.Open(Path.toStdString()));
        QCOMPARE(File.Size(), std::uint64_t(Bytes.size()));

        std::string_view View;
        QVERIFY(File.Read(10, View));
        QCOMPARE(ViewBytes(View), Bytes.mid(0, 10));
        QVERIFY(File.Skip(5));                         // inside the buffer
        QVERIFY(File.Read(std::size_t(Buffer), View)); // across its end
        QCOMPARE(ViewBytes(View), Bytes.mid(15, Buffer));
        QVERIFY(File.Skip(std::uint64_t(Buffer) + 7)); // beyond what is buffered
        QByteArray Into(100, '\0');
        QVERIFY(File.ReadInto(Into.data(), 100));
        QCOMPARE(Into, Bytes.mid(15 + 2 * Buffer + 7, 100));
        QCOMPARE(File.Left(), std::uint64_t(Bytes.size() - (15 + 2 * Buffer + 107)));

        // Asking for more than is left consumes nothing.
        QVERIFY(!File.Read(std::size_t(File.Left() + 1), View));
        QVERIFY(!File.Skip(File.Left() + 1));
        QByteArray Rest(qsizetype(File.Left()), '\0'); // more than the buffer holds
        QVERIFY(Rest.size() > Buffer);
        QVERIFY(File.ReadInto(Rest.data(), std::size_t(Rest.size())));
        QCOMPARE(Rest, Bytes.right(Rest.size()));
        QCOMPARE(File.Left(), std::uint64_t(0));

        File.Rewind();
        QByteArray All(Bytes.size(), '\0');
        QVERIFY(File.ReadInto(All.data(), std::size_t(All.size())));
        QCOMPARE(All, Bytes);
    }

    void missingFileIsNoFile()
    {
        QTemporaryDir Dir;
        sys::TFileReader File;
        QVERIFY(!File.Open(Dir.filePath("none").toStdString()));
    }

    // What is not a regular file is refused at once, with the cause the user is shown.
    void otherKindsAreRefused_data()
    {
        QTest::addColumn<QString>("Kind");
        QTest::addColumn<QString>("Cause");
        QTest::newRow("folder") << "folder"
                                << "Is a directory";
        QTest::newRow("named pipe without a writer") << "fifo"
                                                     << "Das ist keine gewöhnliche Datei, sondern eine Pipe";
    }
    void otherKindsAreRefused()
    {
        QFETCH(QString, Kind);
        QFETCH(QString, Cause);
        QTemporaryDir Dir;
        const QString Path = Dir.filePath("node");
        QVERIFY(Kind == "folder" ? ::mkdir(qPrintable(Path), 0700) == 0 : ::mkfifo(qPrintable(Path), 0600) == 0);
        QCOMPARE(QString::fromStdString(sys::NotRegularFile(Path.toStdString())), Cause);
        sys::TFileReader File;
        QElapsedTimer Clock;
        Clock.start();
        QString Thrown;
        try {
            File.Open(Path.toStdString());
        } catch (const sys::EFileError &E) {
            Thrown = QString::fromStdString(E.what());
        }
        QCOMPARE(Thrown, Cause);
        QVERIFY(Clock.elapsed() < 1000);
    }

    // However the file was read before, the hash covers every byte of it, as HashOf's does.
    void hashCoversTheWholeFile_data()
    {
        QTest::addColumn<qsizetype>("Size");
        QTest::addColumn<qsizetype>("ReadFirst");
        QTest::addColumn<qsizetype>("SkipThen");
        QTest::newRow("empty file") << qsizetype(0) << qsizetype(0) << qsizetype(0);
        QTest::newRow("nothing read before") << qsizetype(1000) << qsizetype(0) << qsizetype(0);
        QTest::newRow("front read, tail left") << 2 * Buffer + 9 << Buffer + 3 << qsizetype(0);
        QTest::newRow("all read before") << Buffer + 1 << Buffer + 1 << qsizetype(0);
        QTest::newRow("a skip inside the buffer") << qsizetype(500) << qsizetype(10) << qsizetype(20);
        QTest::newRow("a skip beyond the buffer") << 3 * Buffer << qsizetype(10) << 2 * Buffer;
    }
    void hashCoversTheWholeFile()
    {
        QFETCH(qsizetype, Size);
        QFETCH(qsizetype, ReadFirst);
        QFETCH(qsizetype, SkipThen);
        QTemporaryDir Dir;
        const QByteArray Bytes = Pattern(Size);
        QVERIFY(WriteAllBytes(Dir.filePath("f"), Bytes));
        sys::TFileReader File;
        QVERIFY(File.Open(Dir.filePath("f").toStdString()));
        QByteArray Front(ReadFirst, '\0');
        QVERIFY(File.ReadInto(Front.data(), std::size_t(ReadFirst)));
        QVERIFY(File.Skip(std::uint64_t(SkipThen)));
        const std::uint64_t Hash = File.HashToEnd();
        QCOMPARE(Hash, HashOfBytes(Bytes));
        QCOMPARE(Hash, sys::HashOf(File.Fd(), File.Size()));
        QCOMPARE(File.Left(), std::uint64_t(0));

        // A second pass after a rewind hashes from the start again.
        File.Rewind();
        QCOMPARE(File.HashToEnd(), Hash);
    }

    // A published FNV-1a test value, and the same value for the same bytes however they are cut.
    void byteHashIsFnv1a()
    {
        sys::TByteHash A;
        A.Add("a");
        QCOMPARE(A.Get(), std::uint64_t(0xaf63dc4c8601ec8cu));
        sys::TByteHash Whole, Pieces;
        Whole.Add("foobar");
        Pieces.Add("foo");
        Pieces.Add("");
        Pieces.Add("bar");
        QCOMPARE(Pieces.Get(), Whole.Get());
        QCOMPARE(Whole.Get(), std::uint64_t(0x85944171f73967e8u));
    }
};

QTEST_GUILESS_MAIN(TstFileReader)
#include "tst_filereader.moc"
