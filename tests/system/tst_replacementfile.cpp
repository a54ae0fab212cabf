// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/FileError.h"
#include "system/FileIdentity.h"
#include "system/ReplacementFile.h"
#include "tests/support/SystemHookGuards.h"
#include "tests/support/TestFiles.h"

#include <QtTest>

#include <QDir>
#include <QTemporaryDir>

#include "tests/support/UmaskGuard.h"

#include <sys/stat.h>

namespace {

mode_t BitsOf(const QString &Path)
{
    struct stat Info;
    return ::stat(qPrintable(Path), &Info) == 0 ? Info.st_mode & 07777 : mode_t(0);
}

// The umask in effect now, read without leaving it changed.
mode_t CurrentUmask()
{
    const mode_t Mask = ::umask(0);
    ::umask(Mask);
    return Mask;
}

} // namespace

class TstReplacementFile : public QObject
{
    Q_OBJECT

private slots:
    // A new file gets 0666 less the umask from the kernel; an existing one keeps its own bits
    // whatever the umask. The umask itself is left as it was.
    void permissionBits_data()
    {
        QTest::addColumn<int>("Umask");
        QTest::addColumn<int>("Existing"); // 0: no file before
        QTest::addColumn<int>("Expected");
        QTest::newRow("new file, umask 022") << 0022 << 0 << 0644;
        QTest::newRow("new file, umask 077") << 0077 << 0 << 0600;
        QTest::newRow("new file, umask 027") << 0027 << 0 << 0640;
        QTest::newRow("existing 0604, umask 077") << 0077 << 0604 << 0604;
        QTest::newRow("existing 0600, umask 022") << 0022 << 0600 << 0600;
    }
    void permissionBits()
    {
        QFETCH(int, Umask);
        QFETCH(int, Existing);
        QFETCH(int, Expected);
        QTemporaryDir Dir;
        const QString Path = Dir.filePath("f");
        if (Existing) {
            QVERIFY(WriteAllBytes(Path, "old"));
            QVERIFY(::chmod(qPrintable(Path), mode_t(Existing)) == 0);
        }
        {
            const TUmaskGuard Guard{mode_t(Umask)};
            sys::TReplacementFile File(Path.toStdString());
            File.Write("new");
            File.Commit();
            QCOMPARE(CurrentUmask(), mode_t(Umask));
        }
        QCOMPARE(BitsOf(Path), mode_t(Expected));
        QCOMPARE(ReadAllBytes(Path), QByteArray("new"));
    }

    // Committed: the file holds the new bytes, and Committed names the file now there. Not
    // committed: nothing of the new version is left, and the old file is untouched. While it is
    // written, the new version has no name where the file system can make unnamed files; elsewhere
    // it has one, with the mark of an unfinished version, which the file put in place no longer has.
    void commitOrNothing_data()
    {
        QTest::addColumn<bool>("Commit");
        QTest::addColumn<bool>("Unnamed");
        QTest::newRow("committed, unnamed while written") << true << true;
        QTest::newRow("dropped, unnamed while written") << false << true;
        QTest::newRow("committed, named while written") << true << false;
        QTest::newRow("dropped, named while written") << false << false;
    }
    void commitOrNothing()
    {
        QFETCH(bool, Commit);
        QFETCH(bool, Unnamed);
        const TUnnamedFilesGuard Guard(Unnamed);
        QTemporaryDir Dir;
        const QString Path = Dir.filePath("f");
        QVERIFY(WriteAllBytes(Path, "old bytes"));
        sys::TFileIdentity Committed;
        {
            sys::TReplacementFile File(Path.toStdString());
            File.Write("new ");
            File.Write("bytes, longer");
            const QStringList Writing = Entries(Dir.path());
            QCOMPARE(Writing.size(), Unnamed ? 1 : 2);
            if (!Unnamed) {
                QVERIFY(Writing[1].startsWith("f.tmp-"));
                QVERIFY(sys::HasReplacementMark(Dir.filePath(Writing[1]).toStdString()));
            }
            if (Commit) {
                File.Commit();
                Committed = File.Committed();
            }
        }
        QCOMPARE(Entries(Dir.path()), QStringList{"f"});
        QVERIFY(!sys::HasReplacementMark(Path.toStdString()));
        QCOMPARE(ReadAllBytes(Path), Commit ? QByteArray("new bytes, longer") : QByteArray("old bytes"));
        if (Commit) {
            sys::TFileIdentity Now;
            QVERIFY(sys::IdentityOf(Path.toStdString(), Now));
            QVERIFY(Now == Committed);
        }
    }

    void writeProtectedFileIsRefused()
    {
        if (::geteuid() == 0)
            QSKIP("root may write any file");
        QTemporaryDir Dir;
        const QString Path = Dir.filePath("f");
        QVERIFY(WriteAllBytes(Path, "old"));
        QVERIFY(::chmod(qPrintable(Path), 0444) == 0);
        QVERIFY_THROWS_EXCEPTION(sys::EFileError, sys::TReplacementFile(Path.toStdString()));
        QCOMPARE(Entries(Dir.path()), QStringList{"f"});
    }
};

QTEST_GUILESS_MAIN(TstReplacementFile)
#include "tst_replacementfile.moc"
