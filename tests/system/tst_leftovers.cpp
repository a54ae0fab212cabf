// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/Leftovers.h"
#include "system/ReplacementFile.h"
#include "tests/support/SshfsMount.h"
#include "tests/support/SystemHookGuards.h"
#include "tests/support/TestFiles.h"

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <optional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

enum class TKind
{
    File,
    Directory,
    Link,
};

// What lies in the folder an export writes into.
enum class TExportEntry
{
    // The user's own file, named as a leftover of an export by a process that is gone.
    UsersFile,
    // A link of such a name to a file elsewhere.
    Link,
    // What an export cut short left on a file system without unnamed files.
    NamedCutShort,
    // What an export cut short left where unnamed files are made: nothing.
    UnnamedCutShort,
    // The new version that this running process is writing.
    BeingWritten,
};

const QByteArray DataBytes = "the data file's own bytes";

// Whether the name is there at all, also as a link that names nothing.
bool NamePresent(const QString &Path)
{
    const QFileInfo Info(Path);
    return Info.exists() || Info.isSymLink();
}

// The id of a process that has ended and been reaped, so that nothing runs under it.
pid_t GonePid()
{
    const pid_t Child = ::fork();
    if (Child == 0)
        ::_exit(0);
    int Status = 0;
    ::waitpid(Child, &Status, 0);
    return Child;
}

// An export of Target cut short: a child process writes the new version and ends without putting it
// in place, as a kill ends it. Unnamed says whether unnamed files may be used. True when the child
// got as far.
bool ExportCutShort(const QString &Target, bool Unnamed)
{
    const pid_t Child = ::fork();
    if (Child < 0)
        return false;
    if (Child == 0) {
        const TUnnamedFilesGuard Guard(Unnamed);
        sys::TReplacementFile Replacement(Target.toStdString(), sys::TReplacementFile::ExportInfix);
        Replacement.Write("half an export");
        ::_exit(0);
    }
    int Status = 0;
    return ::waitpid(Child, &Status, 0) == Child && WIFEXITED(Status) && WEXITSTATUS(Status) == 0;
}

} // namespace

Q_DECLARE_METATYPE(TKind)
Q_DECLARE_METATYPE(TExportEntry)

// What a save that was cut short leaves beside the data file goes at the next start, and nothing else.
class TstLeftovers : public QObject
{
    Q_OBJECT

private slots:
    void onlyReplacementsOfTheDataFileGo_data();
    void onlyReplacementsOfTheDataFileGo();
    void leftoverOfASaveCutShortGoes();
    void leftoversBesideTheLinkedFileGo();
    void missingFolderRemovesNothing();
    void onlyOurExportLeftoversGo_data();
    void onlyOurExportLeftoversGo();
    void exportOnSshfs();
};

void TstLeftovers::onlyReplacementsOfTheDataFileGo_data()
{
    QTest::addColumn<QString>("Name");
    QTest::addColumn<TKind>("Kind");
    QTest::addColumn<bool>("Removed");

    QTest::newRow("replacement of a save") << "options.dat.tmp-123-0" << TKind::File << true;
    QTest::newRow("replacement of a later attempt") << "options.dat.tmp-4194304-17" << TKind::File << true;
    QTest::newRow("link named as a replacement: the link goes, its target stays")
        << "options.dat.tmp-123-0" << TKind::Link << true;
    QTest::newRow("folder named as a replacement stays") << "options.dat.tmp-123-0" << TKind::Directory << false;
    QTest::newRow("no numbers") << "options.dat.tmp-x" << TKind::File << false;
    QTest::newRow("attempt missing") << "options.dat.tmp-123-" << TKind::File << false;
    QTest::newRow("process id missing") << "options.dat.tmp--0" << TKind::File << false;
    QTest::newRow("a sign before the number") << "options.dat.tmp-+1-0" << TKind::File << false;
    QTest::newRow("three numbers") << "options.dat.tmp-1-2-3" << TKind::File << false;
    QTest::newRow("something after the numbers") << "options.dat.tmp-123-0.bak" << TKind::File << false;
    QTest::newRow("another file's replacement") << "other.tmp-1-0" << TKind::File << false;
    QTest::newRow("a name that only ends like one") << "xoptions.dat.tmp-1-0" << TKind::File << false;
    QTest::newRow("copy of a damaged file") << "options.dat.damaged-20261215-093000" << TKind::File << false;
    QTest::newRow("the lock file") << "options.dat.lock" << TKind::File << false;
}

void TstLeftovers::onlyReplacementsOfTheDataFileGo()
{
    QFETCH(QString, Name);
    QFETCH(TKind, Kind);
    QFETCH(bool, Removed);

    QTemporaryDir Dir;
    QTemporaryDir Elsewhere;
    QVERIFY(Dir.isValid() && Elsewhere.isValid());
    const QString Data = Dir.filePath("options.dat");
    const QString Entry = Dir.filePath(Name);
    const QString Target = Elsewhere.filePath("target");
    QVERIFY(WriteAllBytes(Data, DataBytes));
    QVERIFY(WriteAllBytes(Target, "target bytes"));
    switch (Kind) {
    case TKind::File:
        QVERIFY(WriteAllBytes(Entry, "half a save"));
        break;
    case TKind::Directory:
        QVERIFY(QDir().mkdir(Entry));
        QVERIFY(WriteAllBytes(Entry + "/inside", "kept"));
        break;
    case TKind::Link:
        QVERIFY(QFile::link(Target, Entry));
        break;
    }

    QCOMPARE(sys::RemoveLeftoverReplacements(Data.toStdString()), Removed ? 1u : 0u);

    QCOMPARE(NamePresent(Entry), !Removed);
    QCOMPARE(ReadAllBytes(Data), DataBytes);
    QCOMPARE(ReadAllBytes(Target), QByteArray("target bytes"));
    if (Kind == TKind::Directory)
        QCOMPARE(ReadAllBytes(Entry + "/inside"), QByteArray("kept"));
    QCOMPARE(Entries(Dir.path()).size(), Removed ? 1 : 2);
}

// A process that ends between writing the new version and putting it in place, the way a crash
// ends it, on a file system without unnamed files: the replacement it leaves, named by the save
// itself, is what the cleanup removes.
void TstLeftovers::leftoverOfASaveCutShortGoes()
{
    QTemporaryDir Dir;
    QVERIFY(Dir.isValid());
    const QString Data = Dir.filePath("options.dat");
    QVERIFY(WriteAllBytes(Data, DataBytes));

    const pid_t Child = ::fork();
    QVERIFY(Child >= 0);
    if (Child == 0) {
        const TUnnamedFilesGuard Guard(false);
        sys::TReplacementFile Replacement(Data.toStdString());
        Replacement.Write("the new version, never put in place");
        ::_exit(0);
    }
    int Status = 0;
    QCOMPARE(::waitpid(Child, &Status, 0), Child);
    QVERIFY(WIFEXITED(Status) && WEXITSTATUS(Status) == 0);
    const QStringList Left = QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(Left.size(), 2);

    QCOMPARE(sys::RemoveLeftoverReplacements(Data.toStdString()), 1u);
    QCOMPARE(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"options.dat"});
    QCOMPARE(ReadAllBytes(Data), DataBytes);
}

// A save replaces the file the data file's link names, beside that file; its leftovers lie there.
void TstLeftovers::leftoversBesideTheLinkedFileGo()
{
    QTemporaryDir Dir;
    QTemporaryDir Real;
    QVERIFY(Dir.isValid() && Real.isValid());
    const QString RealFile = Real.filePath("semtaro.dat");
    QVERIFY(WriteAllBytes(RealFile, DataBytes));
    QVERIFY(QFile::link(RealFile, Dir.filePath("options.dat")));
    QVERIFY(WriteAllBytes(Real.filePath("semtaro.dat.tmp-77-0"), "half a save"));

    QCOMPARE(sys::RemoveLeftoverReplacements(Dir.filePath("options.dat").toStdString()), 1u);
    QVERIFY(!NamePresent(Real.filePath("semtaro.dat.tmp-77-0")));
    QVERIFY(QFileInfo(Dir.filePath("options.dat")).isSymLink());
    QCOMPARE(ReadAllBytes(RealFile), DataBytes);
}

void TstLeftovers::missingFolderRemovesNothing()
{
    QTemporaryDir Dir;
    QVERIFY(Dir.isValid());
    QCOMPARE(sys::RemoveLeftoverReplacements((Dir.path() + "/gone/options.dat").toStdString()), 0u);
}

// The clean-up before an export, in a folder of the user's: it removes what an export of ours cut short
// left, and nothing that only bears such a name.
void TstLeftovers::onlyOurExportLeftoversGo_data()
{
    QTest::addColumn<TExportEntry>("Entry");
    QTest::addColumn<bool>("Removed");
    QTest::newRow("the user's file of a look-alike name stays") << TExportEntry::UsersFile << false;
    QTest::newRow("a link of a look-alike name stays, and what it names") << TExportEntry::Link << false;
    QTest::newRow("a named version cut short goes") << TExportEntry::NamedCutShort << true;
    QTest::newRow("an unnamed version cut short left nothing") << TExportEntry::UnnamedCutShort << false;
    QTest::newRow("a version being written stays") << TExportEntry::BeingWritten << false;
}

void TstLeftovers::onlyOurExportLeftoversGo()
{
    QFETCH(TExportEntry, Entry);
    QFETCH(bool, Removed);
    QTemporaryDir Dir;
    QTemporaryDir Elsewhere;
    QVERIFY(Dir.isValid() && Elsewhere.isValid());
    const QString Report = Dir.filePath("Bericht.csv");
    QVERIFY(WriteAllBytes(Report, "the last export"));
    const QString LookAlike = Dir.filePath(QStringLiteral("Bericht.csv.semtaro-export-%1-1").arg(GonePid()));
    const QString Target = Elsewhere.filePath("target");
    QVERIFY(WriteAllBytes(Target, "target bytes"));
    std::optional<sys::TReplacementFile> Writing;
    switch (Entry) {
    case TExportEntry::UsersFile:
        QVERIFY(WriteAllBytes(LookAlike, "the user's own bytes"));
        break;
    case TExportEntry::Link:
        QVERIFY(QFile::link(Target, LookAlike));
        break;
    case TExportEntry::NamedCutShort:
    case TExportEntry::UnnamedCutShort:
        QVERIFY(ExportCutShort(Report, Entry == TExportEntry::UnnamedCutShort));
        break;
    case TExportEntry::BeingWritten: {
        const TUnnamedFilesGuard Guard(false);
        Writing.emplace(Report.toStdString(), sys::TReplacementFile::ExportInfix);
        Writing->Write("half an export");
        break;
    }
    }
    const QStringList Before = Entries(Dir.path());
    QCOMPARE(Before.size(), Entry == TExportEntry::UnnamedCutShort ? 1 : 2);
    const QString Other = Dir.filePath(Before.filter(QStringLiteral(".semtaro-export-")).value(0));

    QCOMPARE(sys::RemoveLeftoverExports(Dir.path().toStdString()), Removed ? 1u : 0u);

    QCOMPARE(Entries(Dir.path()), Removed ? QStringList{"Bericht.csv"} : Before);
    QCOMPARE(ReadAllBytes(Report), QByteArray("the last export"));
    QCOMPARE(ReadAllBytes(Target), QByteArray("target bytes"));
    if (Entry == TExportEntry::UsersFile)
        QCOMPARE(ReadAllBytes(Other), QByteArray("the user's own bytes"));
    if (Entry == TExportEntry::Link)
        QVERIFY(QFileInfo(Other).isSymLink());
    // What is being written is the writer's to finish: committed, it is the export.
    if (Writing) {
        Writing->Commit();
        QCOMPARE(ReadAllBytes(Report), QByteArray("half an export"));
        QCOMPARE(Entries(Dir.path()), QStringList{"Bericht.csv"});
    }
}

// On sshfs, which makes no unnamed files and keeps no marks, an export is written under its own name
// from the start and put in place as anywhere; what a kill leaves there has no mark and stays.
void TstLeftovers::exportOnSshfs()
{
    const TSshfsMount Mount;
    if (!Mount.Why().isEmpty())
        QSKIP(qPrintable(Mount.Why()));
    const QString Report = Mount.Mounted() + "/Bericht.csv";
    {
        sys::TReplacementFile File(Report.toStdString(), sys::TReplacementFile::ExportInfix);
        File.Write("the export");
        const QStringList Writing = Entries(Mount.Remote());
        QCOMPARE(Writing.size(), 1);
        QVERIFY(Writing[0].startsWith("Bericht.csv.semtaro-export-"));
        QVERIFY(!sys::HasReplacementMark(Mount.Mounted().toStdString() + "/" + Writing[0].toStdString()));
        File.Commit();
    }
    QCOMPARE(Entries(Mount.Remote()), QStringList{"Bericht.csv"});
    QCOMPARE(ReadAllBytes(Mount.Remote() + "/Bericht.csv"), QByteArray("the export"));

    QVERIFY(ExportCutShort(Report, true));
    const QStringList Left = Entries(Mount.Remote());
    QCOMPARE(Left.size(), 2);
    QCOMPARE(sys::RemoveLeftoverExports(Mount.Mounted().toStdString()), 0u);
    QCOMPARE(Entries(Mount.Remote()), Left);
    QCOMPARE(ReadAllBytes(Mount.Remote() + "/Bericht.csv"), QByteArray("the export"));
}

QTEST_GUILESS_MAIN(TstLeftovers)
#include "tst_leftovers.moc"
