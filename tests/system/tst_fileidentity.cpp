// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/ByteHash.h"
#include "system/FileIdentity.h"
#include "system/FileIo.h"
#include "tests/support/TestFiles.h"

#include <QtTest>

#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>

// Which file a path names and in what state, and the hash of a file's bytes.
class TstFileIdentity : public QObject
{
    Q_OBJECT

private slots:
    // Change names what is done to the file between two looks at it, and Same says whether the two
    // identities must then compare equal. Reading has to leave the identity alone; the other
    // changes are picked so that some of the obvious signs of a change are missing.
    void identityTellsVersionsApart_data()
    {
        QTest::addColumn<QString>("Change");
        QTest::addColumn<bool>("Same");
        QTest::newRow("nothing done") << "none" << true;
        QTest::newRow("read only") << "read" << true;
        QTest::newRow("a new time, nanoseconds apart") << "touch" << false;
        QTest::newRow("another file renamed into its place") << "replace" << false;
        QTest::newRow("grown, time set back") << "grow" << false;
    }
    void identityTellsVersionsApart()
    {
        QFETCH(QString, Change);
        QFETCH(bool, Same);
        QTemporaryDir Dir;
        const QString Path = Dir.filePath("f");
        QVERIFY(WriteAllBytes(Path, "bytes"));
        // The first entry leaves the access time as it is, the second sets the modification time
        // to a fixed second plus 5 ns. The branches below can therefore put back exactly this time
        // and hide their change from it.
        const timespec Times[2] = {{0, UTIME_OMIT}, {1234567890, 5}};
        QVERIFY(::utimensat(AT_FDCWD, qPrintable(Path), Times, 0) == 0);
        sys::TFileIdentity Before;
        QVERIFY(sys::IdentityOf(Path.toStdString(), Before));
        QCOMPARE(Before.Size, std::uint64_t(5));

        // "none" matches no branch, so that row compares two identities taken with nothing in
        // between.
        if (Change == "read") {
            QCOMPARE(ReadAllBytes(Path), QByteArray("bytes"));
        } else if (Change == "touch") {
            // 6 ns instead of 5 within the same second: an identity that kept whole seconds and
            // the size would call both versions equal.
            const timespec Later[2] = {{0, UTIME_OMIT}, {1234567890, 6}};
            QVERIFY(::utimensat(AT_FDCWD, qPrintable(Path), Later, 0) == 0);
        } else if (Change == "replace") {
            // "g" gets the same five bytes and the same modification time, and it exists beside
            // "f" before the rename. Neither size nor modification time can tell that the path now
            // names another file.
            QVERIFY(WriteAllBytes(Dir.filePath("g"), "bytes"));
            QVERIFY(::utimensat(AT_FDCWD, qPrintable(Dir.filePath("g")), Times, 0) == 0);
            QVERIFY(::rename(qPrintable(Dir.filePath("g")), qPrintable(Path)) == 0);
        } else if (Change == "grow") {
            // Six bytes instead of five, with the old modification time restored, so the size has
            // to give the change away.
            QVERIFY(WriteAllBytes(Path, "bytes!"));
            QVERIFY(::utimensat(AT_FDCWD, qPrintable(Path), Times, 0) == 0);
        }
        sys::TFileIdentity After;
        QVERIFY(sys::IdentityOf(Path.toStdString(), After));
        QCOMPARE(After == Before, Same);

        // The open file has the identity its path gives.
        const sys::TFd Fd(::open(qPrintable(Path), O_RDONLY | O_CLOEXEC));
        QVERIFY(Fd.Get() >= 0);
        QVERIFY(sys::IdentityOf(Fd.Get()) == After);
    }

    void missingFileHasNoIdentity()
    {
        QTemporaryDir Dir;
        sys::TFileIdentity Identity;
        QVERIFY(!sys::IdentityOf(Dir.filePath("none").toStdString(), Identity));
    }

    // HashOf hashes the bytes asked for from the first, whatever the position, in pieces of any
    // size: a file larger than its buffer gives the hash of all its bytes.
    void hashOfTheFileBytes_data()
    {
        QTest::addColumn<qsizetype>("FileSize");
        QTest::addColumn<qsizetype>("Asked");
        QTest::newRow("empty") << qsizetype(0) << qsizetype(0);
        QTest::newRow("small, whole") << qsizetype(37) << qsizetype(37);
        QTest::newRow("small, the front") << qsizetype(37) << qsizetype(20);
        // Bytes.left(100) of 37 bytes is all 37, so the expected hash is that of the whole file:
        // HashOf has to stop at the end of the file without failing.
        QTest::newRow("more asked than there is") << qsizetype(37) << qsizetype(100);
        QTest::newRow("over a MiB, whole") << qsizetype((1 << 20) * 2 + 5) << qsizetype((1 << 20) * 2 + 5);
    }
    void hashOfTheFileBytes()
    {
        QFETCH(qsizetype, FileSize);
        QFETCH(qsizetype, Asked);
        QByteArray Bytes(FileSize, '\0');
        // The values repeat every 253 bytes, which doesn't divide a power of two. Byte 1048576,
        // one MiB in, is 144 and not 0 again, so a piece read twice or from the wrong place
        // changes the hash.
        for (qsizetype I = 0; I < FileSize; ++I)
            Bytes[I] = char(I % 253);
        QTemporaryDir Dir;
        QVERIFY(WriteAllBytes(Dir.filePath("f"), Bytes));
        const sys::TFd Fd(::open(qPrintable(Dir.filePath("f")), O_RDONLY | O_CLOEXEC));
        QVERIFY(Fd.Get() >= 0);
        // A hash that began at the descriptor's current position would miss the first three bytes.
        // Seeking to 3 also succeeds in the empty file, since a position may lie past the end.
        QVERIFY(::lseek(Fd.Get(), 3, SEEK_SET) == 3);
        const QByteArray Hashed = Bytes.left(Asked);
        sys::TByteHash Expected;
        Expected.Add(std::string_view(Hashed.constData(), std::size_t(Hashed.size())));
        QCOMPARE(sys::HashOf(Fd.Get(), std::uint64_t(Asked)), Expected.Get());
    }
};

QTEST_GUILESS_MAIN(TstFileIdentity)
#include "tst_fileidentity.moc"
