// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafile/DataFileLock.h"
#include "datafile/LockLease.h"
#include "tests/support/TestFiles.h"

#include <QtTest>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>

#include <chrono>
#include <fcntl.h>
#include <grp.h>
#include <memory>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// The lock of a data file: two locks on one folder stand for two copies of the program. A lock of
// another user comes from this test program run as that user ("--hold-lock FOLDER"), which takes the
// lock and waits to be killed. Locks of other machines, and locks left behind, are lock files that
// the test writes, line by line as a holder writes them, with the time stamps it sets. The program's
// own answers to a refused start (the error box, the exit code) are tested end to end
// (tests/e2e/lock_e2e.py), the lock on a drive that two machines share in tests/e2e/shared_drive_e2e.py.

namespace {

const QString StopFirst =
    QStringLiteral(" Beenden Sie zuerst das laufende Programm, bevor Sie Semtaro erneut starten.");

// The refusal of a copy held elsewhere, with "HH:MM" for the holder's start in the last minutes.
QRegularExpression HeldElsewherePattern(const QString &DataFile, const QString &Holder)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(
        QRegularExpression::escape("Semtaro läuft bereits mit der Datei „" + DataFile + "“ " + Holder) +
        "seit \\d\\d:\\d\\d\\)\\." + QRegularExpression::escape(StopFirst)));
}

// A lock file as a holder writes it: process, program, host, machine id, user, start, kind, nonce.
QByteArray LockLines(qint64 Pid, const QString &Host, const QByteArray &Machine, const QString &User,
                     const QDateTime &Since, const char *Kind)
{
    return QByteArray::number(Pid) + "\nSemtaro\n" + Host.toUtf8() + '\n' + Machine + '\n' + User.toUtf8() + '\n' +
           Since.toUTC().toString(Qt::ISODateWithMs).toUtf8() + '\n' + Kind + "\n1f2e3d\n";
}

// The usual data file in Folder, as the program names it.
TDataFilePath InFolder(const QString &Folder)
{
    return TDataFilePath::InFolder(QFile::encodeName(Folder).toStdString());
}

// The data file as the lock knows it, for comparing with a path the test makes.
QString DataFileOf(const TDataFileLock &Lock)
{
    return QFile::decodeName(QByteArray::fromStdString(Lock.DataFile()));
}

QString ThisUser()
{
    return QString::fromLocal8Bit(getpwuid(geteuid())->pw_name);
}

// Sets the file's time stamp SecondsBack seconds before now.
bool SetStampBack(const QString &Path, int SecondsBack)
{
    timespec Times[2];
    ::clock_gettime(CLOCK_REALTIME, &Times[0]);
    Times[0].tv_sec -= SecondsBack;
    Times[1] = Times[0];
    return ::utimensat(AT_FDCWD, QFile::encodeName(Path).constData(), Times, AT_SYMLINK_NOFOLLOW) == 0;
}

qint64 SecondsSinceStamp(const QString &Path)
{
    return QFileInfo(Path).lastModified().secsTo(QDateTime::currentDateTime());
}

// The id of a process of this machine that has ended.
qint64 GonePid()
{
    const pid_t Child = ::fork();
    if (Child == 0)
        ::_exit(0);
    ::waitpid(Child, nullptr, 0);
    return Child;
}

// A process of this machine that has ended, but whose status its parent (this test) has not collected
// yet: a zombie, as a copy killed under a shell that reaps late leaves one. Reaped by the destructor.
struct TUnreapedChild
{
    TUnreapedChild()
    {
        Pid = ::fork();
        if (Pid == 0)
            ::_exit(0);
        siginfo_t Info{};
        ::waitid(P_PID, id_t(Pid), &Info, WEXITED | WNOWAIT);
    }
    ~TUnreapedChild() { ::waitpid(Pid, nullptr, 0); }
    TUnreapedChild(const TUnreapedChild &) = delete;
    TUnreapedChild &operator=(const TUnreapedChild &) = delete;
    pid_t Pid;
};

struct TUser
{
    QString Name;
    uid_t Uid;
    gid_t Gid;
};

// Users this test made, removed again at its end.
QStringList MadeUsers;

// The ordinary user Name, made when missing; nullopt when it cannot be made.
std::optional<TUser> TestUser(const QString &Name)
{
    if (!getpwnam(Name.toLocal8Bit().constData())) {
        const QString UserAdd = QStandardPaths::findExecutable(QStringLiteral("useradd"), {"/usr/sbin", "/sbin"});
        if (UserAdd.isEmpty() || QProcess::execute(UserAdd, {"--system", "--user-group", "--no-create-home", "--shell",
                                                             "/usr/sbin/nologin", Name}) != 0)
            return std::nullopt;
        MadeUsers << Name;
    }
    const passwd *Entry = getpwnam(Name.toLocal8Bit().constData());
    if (!Entry)
        return std::nullopt;
    return TUser{Name, Entry->pw_uid, Entry->pw_gid};
}

// This process acts as User on the file system for the guard's life (its real user stays root).
class TEffectiveUser
{
public:
    explicit TEffectiveUser(const TUser &User) { Ok = ::setegid(User.Gid) == 0 && ::seteuid(User.Uid) == 0; }
    ~TEffectiveUser()
    {
        if (::seteuid(0) != 0 || ::setegid(0) != 0)
            qFatal("cannot become root again");
    }
    TEffectiveUser(const TEffectiveUser &) = delete;
    TEffectiveUser &operator=(const TEffectiveUser &) = delete;
    bool Ok = false;
};

// Holds the lock of the data file in Folder as this test program's "--hold-lock FOLDER [command]" run,
// a window's lock or a command's, until its standard input ends or it is killed. Prints the lock's
// state as a number, then answers each line "renew" with "renewed" or "lost: " and the message.
int HoldLock(int argc, char *argv[])
{
    QCoreApplication App(argc, argv);
    const bool Command = argc > 3 && qstrcmp(argv[3], "command") == 0;
    TDataFileLock Lock(TDataFilePath::InFolder(argv[2]),
                       Command ? TDataFileLock::ForCommand : TDataFileLock::ForWindow);
    std::printf("%d\n", int(Lock.State()));
    std::fflush(stdout);
    char Line[256];
    while (std::fgets(Line, sizeof Line, stdin)) {
        if (qstrncmp(Line, "renew", 5) != 0)
            continue;
        if (Lock.Renew())
            std::printf("renewed\n");
        else
            std::printf("lost: %s\n", Lock.Message().toUtf8().constData());
        std::fflush(stdout);
    }
    return 0;
}

} // namespace

class TstDataFileLock : public QObject
{
    Q_OBJECT

private slots:
    void cleanupTestCase();
    void firstCopyMakesTheFolderAndHoldsTheLock();
    void lockTakenRemovesClockFilesLeftBehind_data();
    void lockTakenRemovesClockFilesLeftBehind();
    void lockTakenRemovesWhatGoneCopiesLeft_data();
    void lockTakenRemovesWhatGoneCopiesLeft();
    void secondCopyIsToldWhichFileIsTaken_data();
    void secondCopyIsToldWhichFileIsTaken();
    void startIsRefusedWithTheCause_data();
    void startIsRefusedWithTheCause();
    void folderThatMayNotBeWrittenLetsTheProgramGoOn();
    void linkNoSaveCanFollowLetsTheProgramGoOn_data();
    void linkNoSaveCanFollowLetsTheProgramGoOn();
    void lockOfAnotherUser_data();
    void lockOfAnotherUser();
    void lockFoundInPlace_data();
    void lockFoundInPlace();
    void renewKeepsTheLeaseOrFindsItLost_data();
    void renewKeepsTheLeaseOrFindsItLost();
    void leaseRenewsFromTheEventLoopAndSaysLostOnce();
    void commandWaitsForAnotherCommand_data();
    void commandWaitsForAnotherCommand();
    void lockLeftInAFolderThatMayNotBeWritten_data();
    void lockLeftInAFolderThatMayNotBeWritten();
};

void TstDataFileLock::cleanupTestCase()
{
    for (const QString &Name : std::as_const(MadeUsers))
        QProcess::execute(QStandardPaths::findExecutable(QStringLiteral("userdel"), {"/usr/sbin", "/sbin"}), {Name});
}

void TstDataFileLock::firstCopyMakesTheFolderAndHoldsTheLock()
{
    QTemporaryDir Dir;
    QVERIFY(Dir.isValid());
    const QString Folder = Dir.filePath("data/Semtaro");
    {
        const TDataFileLock Lock(InFolder(Folder + "/"));
        QCOMPARE(Lock.State(), TDataFileLock::Held);
        QCOMPARE(Lock.Message(), QString());
        QVERIFY(QFileInfo(Folder).isDir());
        QVERIFY(QFileInfo(Folder + "/options.dat.lock").isFile());
        QVERIFY(!QFileInfo::exists(Folder + "/options.dat"));
    }
    QCOMPARE(Entries(Folder), QStringList());
}

// A start that is killed while it reads the file system's clock leaves its clock file beside the
// lock. The next copy that takes the lock removes such files once they are older than the lease; a
// younger one may be another start reading the clock at this moment, and another data file's are
// not this lock's.
void TstDataFileLock::lockTakenRemovesClockFilesLeftBehind_data()
{
    QTest::addColumn<QString>("Name");
    QTest::addColumn<int>("SecondsBack");
    QTest::addColumn<bool>("Removed");

    const int Lease = int(TDataFileLock::LeaseTime.count());
    QTest::newRow("left behind") << "options.dat.lock.clock-4242-9f3a" << Lease + 60 << true;
    QTest::newRow("read a moment ago") << "options.dat.lock.clock-4243-77" << 2 << false;
    QTest::newRow("just within the lease") << "options.dat.lock.clock-4244-1" << Lease - 10 << false;
    QTest::newRow("another data file's") << "plan.dat.lock.clock-4242-9f3a" << Lease + 60 << false;
    QTest::newRow("not a clock file") << "options.dat.lock.clocks" << Lease + 60 << false;
}

void TstDataFileLock::lockTakenRemovesClockFilesLeftBehind()
{
    QFETCH(QString, Name);
    QFETCH(int, SecondsBack);
    QFETCH(bool, Removed);
    QTemporaryDir Dir;
    QVERIFY(Dir.isValid());
    const QString Left = Dir.filePath(Name);
    QVERIFY(WriteAllBytes(Left, QByteArray()));
    QVERIFY(SetStampBack(Left, SecondsBack));
    {
        const TDataFileLock Lock(InFolder(Dir.path() + "/"));
        QCOMPARE(Lock.State(), TDataFileLock::Held);
        QCOMPARE(QFileInfo::exists(Left), !Removed);
    }
    QCOMPARE(Entries(Dir.path()), Removed ? QStringList() : QStringList{Name});
}

void TstDataFileLock::lockTakenRemovesWhatGoneCopiesLeft_data()
{
    QTest::addColumn<bool>("Linked");
    QTest::addColumn<bool>("Window");
    QTest::newRow("the window's lock") << false << true;
    QTest::newRow("a command's lock") << false << false;
    QTest::newRow("the data file a link, its file beside the link's target") << true << true;
}

// Taking the lock is the one place where what copies that are gone left beside the data file goes,
// for the window and the commands alike: the new version of a save that was cut short, and a version of
// this machine that was kept halfway when its writer was killed, beside the file that the data file's
// links name, where the saves write; and the clock files (above). What another file left stays, and so
// does a version that a process still writes.
void TstDataFileLock::lockTakenRemovesWhatGoneCopiesLeft()
{
    QFETCH(bool, Linked);
    QFETCH(bool, Window);
    QTemporaryDir Dir;
    QVERIFY(Dir.isValid());
    const QString Root = QFileInfo(Dir.path()).canonicalFilePath();
    const QString Saved = Root + (Linked ? "/geteilt/plan.dat" : "/options.dat");
    QVERIFY(QDir().mkpath(Saved + ".versionen"));
    if (Linked)
        QVERIFY(QFile::link(Saved, Root + "/options.dat"));
    QVERIFY(WriteAllBytes(Saved, "plan"));
    const QString Gone = QString::number(GonePid());
    const QString Running = QString::number(::getpid());
    QString Host = QSysInfo::machineHostName();
    Host.replace(QRegularExpression("[^A-Za-z0-9.-]"), "-");
    const auto Version = [&Host](const QString &Pid) {
        return "20300101-000000_import_" + Host + "_" + Pid + ".tmp-" + Pid + "-0";
    };
    const QStringList Leftovers{Saved + ".tmp-" + Gone + "-0", Saved + ".versionen/" + Version(Gone)};
    const QStringList Others{QFileInfo(Saved).path() + "/anderes.dat.tmp-" + Gone + "-0",
                             Saved + ".versionen/" + Version(Running)};
    for (const QString &File : Leftovers + Others)
        QVERIFY(WriteAllBytes(File, "half"));

    const TDataFileLock Lock(InFolder(Root + "/"), Window ? TDataFileLock::ForWindow : TDataFileLock::ForCommand);
    QCOMPARE(Lock.State(), TDataFileLock::Held);
    for (const QString &File : Leftovers)
        QVERIFY2(!QFileInfo::exists(File), qPrintable(File));
    for (const QString &File : Others)
        QVERIFY2(QFileInfo::exists(File), qPrintable(File));
    QCOMPARE(ReadBytesOrEmpty(Saved), QByteArray("plan"));
}

// Program folders "a" and "b", and "shared": a data file that is a link is locked beside the file
// the link names, the end of a chain of links, also when that file is still to be saved. "b/s" is a
// link to a folder (FolderLinkTo) when one is given: ".." after it climbs out of the folder it names
// ("shared/inner" to "shared"), not back to "b", as the system follows a path, and so does the save.
void TstDataFileLock::secondCopyIsToldWhichFileIsTaken_data()
{
    QTest::addColumn<QString>("ALinksTo");
    QTest::addColumn<QString>("BLinksTo");
    QTest::addColumn<bool>("SharedSaved");
    QTest::addColumn<QString>("SecondFolder");
    QTest::addColumn<QString>("Locked");
    QTest::addColumn<QString>("FolderLinkTo");

    QTest::newRow("one folder, a data file of its own") << ""
                                                        << "" << false << "a"
                                                        << "a/options.dat"
                                                        << "";
    QTest::newRow("two folders whose links name one file") << "../shared/options.dat"
                                                           << "ROOT/shared/options.dat" << true << "b"
                                                           << "shared/options.dat"
                                                           << "";
    QTest::newRow("two folders whose links name one file still to be saved") << "../shared/options.dat"
                                                                             << "../shared/options.dat" << false << "b"
                                                                             << "shared/options.dat"
                                                                             << "";
    QTest::newRow("a link to a link") << "../b/options.dat"
                                      << "../shared/options.dat" << true << "b"
                                      << "shared/options.dat"
                                      << "";
    QTest::newRow("a link whose \"..\" follows a linked folder") << "../b/s/../options.dat"
                                                                 << "" << true << "shared"
                                                                 << "shared/options.dat"
                                                                 << "../shared/inner";
    QTest::newRow("a link whose \"..\" follows a linked folder, its file still to be saved") << "../b/s/../options.dat"
                                                                                             << "" << false << "shared"
                                                                                             << "shared/options.dat"
                                                                                             << "ROOT/shared/inner";
}

void TstDataFileLock::secondCopyIsToldWhichFileIsTaken()
{
    QFETCH(QString, ALinksTo);
    QFETCH(QString, BLinksTo);
    QFETCH(bool, SharedSaved);
    QFETCH(QString, SecondFolder);
    QFETCH(QString, Locked);
    QFETCH(QString, FolderLinkTo);
    QTemporaryDir Dir;
    QVERIFY(Dir.isValid());
    const QString Root = QFileInfo(Dir.path()).canonicalFilePath();
    for (const char *Folder : {"a", "b", "shared"})
        QVERIFY(QDir(Root).mkdir(Folder));
    if (!FolderLinkTo.isEmpty()) {
        const QString Target = QString(FolderLinkTo).replace("ROOT", Root);
        QVERIFY(QDir(Root + "/b").mkpath(Target));
        QVERIFY(QFile::link(Target, Root + "/b/s"));
    }
    if (SharedSaved) {
        QFile Shared(Root + "/shared/options.dat");
        QVERIFY(Shared.open(QIODevice::WriteOnly));
    }
    for (const auto &[Folder, Target] :
         {std::pair{QStringLiteral("a"), ALinksTo}, std::pair{QStringLiteral("b"), BLinksTo}})
        QVERIFY(Target.isEmpty() ||
                QFile::link(QString(Target).replace("ROOT", Root), Root + "/" + Folder + "/options.dat"));

    auto First = std::make_unique<TDataFileLock>(InFolder(Root + "/a/"));
    QCOMPARE(First->State(), TDataFileLock::Held);
    QCOMPARE(DataFileOf(*First), Root + "/" + Locked);
    const TDataFileLock Second(InFolder(Root + "/" + SecondFolder + "/"));
    QCOMPARE(Second.State(), TDataFileLock::HeldElsewhere);
    QVERIFY2(HeldElsewherePattern(Root + "/" + Locked, "auf diesem Rechner (Benutzer " + ThisUser() + ", Prozess " +
                                                           QString::number(::getpid()) + ", ")
                 .match(Second.Message())
                 .hasMatch(),
             qPrintable(Second.Message()));
    for (const char *Folder : {"a", "b", "shared"})
        QCOMPARE(QFileInfo::exists(Root + "/" + Folder + "/options.dat.lock"),
                 Root + "/" + Folder + "/options.dat" == Root + "/" + Locked);
    QCOMPARE(QFileInfo::exists(Root + "/shared/options.dat"), SharedSaved);

    First.reset();
    const TDataFileLock Third(InFolder(Root + "/" + SecondFolder + "/"));
    QCOMPARE(Third.State(), TDataFileLock::Held);
}

// What lies in the way, as the user meets it: the data folder behind a link to nothing or a file
// (XDG_DATA_HOME set so), a folder where the lock belongs. Nothing is made or changed.
void TstDataFileLock::startIsRefusedWithTheCause_data()
{
    QTest::addColumn<QString>("Link");
    QTest::addColumn<QString>("File");
    QTest::addColumn<QString>("Folder");
    QTest::addColumn<QString>("Message");

    QTest::newRow("the data folder's parent is a link to nothing")
        << "xdg"
        << ""
        << "xdg/Semtaro"
        << "Der Datenordner „ROOT/xdg/Semtaro“ kann nicht angelegt oder benutzt werden: „ROOT/xdg“ ist eine "
           "Verknüpfung auf „ROOT/nowhere“, das es nicht gibt. Semtaro wird beendet, ohne etwas zu lesen oder "
           "zu schreiben.";
    QTest::newRow("the data folder's parent is a file")
        << ""
        << "xdg"
        << "xdg/Semtaro"
        << "Der Datenordner „ROOT/xdg/Semtaro“ kann nicht angelegt oder benutzt werden: „ROOT/xdg“ ist eine Datei, "
           "kein Ordner. Semtaro wird beendet, ohne etwas zu lesen oder zu schreiben.";
    QTest::newRow("the data folder is a file")
        << ""
        << "Semtaro"
        << "Semtaro"
        << "Der Datenordner „ROOT/Semtaro“ kann nicht angelegt oder benutzt werden: „ROOT/Semtaro“ ist eine Datei, "
           "kein Ordner. Semtaro wird beendet, ohne etwas zu lesen oder zu schreiben.";
    QTest::newRow("a folder in the lock's place")
        << ""
        << ""
        << "data"
        << "An der Stelle der Sperrdatei „ROOT/data/options.dat.lock“ liegt ein Ordner. Semtaro kann die Datei "
           "„ROOT/data/options.dat“ deshalb nicht sperren und wird beendet. Räumen Sie die Stelle frei, dann "
           "starten Sie Semtaro erneut.";
}

void TstDataFileLock::startIsRefusedWithTheCause()
{
    QFETCH(QString, Link);
    QFETCH(QString, File);
    QFETCH(QString, Folder);
    QFETCH(QString, Message);
    QTemporaryDir Dir;
    QVERIFY(Dir.isValid());
    const QString Root = QFileInfo(Dir.path()).canonicalFilePath();
    if (!Link.isEmpty())
        QVERIFY(QFile::link(Root + "/nowhere", Root + "/" + Link));
    if (!File.isEmpty()) {
        QFile Blocker(Root + "/" + File);
        QVERIFY(Blocker.open(QIODevice::WriteOnly));
    }
    if (Link.isEmpty() && File.isEmpty())
        QVERIFY(QDir().mkpath(Root + "/data/options.dat.lock"));
    const QStringList Before = Entries(Root);

    const TDataFileLock Lock(InFolder(Root + "/" + Folder + "/"));
    QCOMPARE(Lock.State(), TDataFileLock::Blocked);
    QCOMPARE(Lock.Message(), QString(Message).replace("ROOT", Root));
    QCOMPARE(Entries(Root), Before);
    QVERIFY(!QFileInfo::exists(Root + "/nowhere"));
    if (Link.isEmpty() && File.isEmpty())
        QCOMPARE(Entries(Root + "/data"), QStringList{"options.dat.lock"});
}

// Nothing can be saved in such a folder either, so copies cannot overwrite each other's saves.
void TstDataFileLock::folderThatMayNotBeWrittenLetsTheProgramGoOn()
{
    QTemporaryDir Dir;
    QVERIFY(Dir.isValid());
    QVERIFY(::chmod(QFile::encodeName(Dir.path()).constData(), 0555) == 0);
    std::optional<TUser> Other;
    if (::geteuid() == 0) {
        Other = TestUser(QStringLiteral("semtaro-test-b"));
        if (!Other)
            QSKIP("root writes everywhere, and the user semtaro-test-b cannot be made here (useradd)");
    }
    std::optional<TEffectiveUser> As;
    if (Other) {
        As.emplace(*Other);
        QVERIFY(As->Ok);
    }
    const TDataFileLock Lock(InFolder(Dir.path() + "/"));
    As.reset();
    ::chmod(QFile::encodeName(Dir.path()).constData(), 0700);
    QCOMPARE(Lock.State(), TDataFileLock::Unavailable);
    QCOMPARE(Lock.Message(), QString());
    QCOMPARE(Entries(Dir.path()), QStringList());
}

// A data file that is a link no save can follow: no copy can save it, so none needs a lock, and none
// is made anywhere.
void TstDataFileLock::linkNoSaveCanFollowLetsTheProgramGoOn_data()
{
    QTest::addColumn<QStringList>("Links"); // "name>target" in the data folder, made in order

    QTest::newRow("a link into a folder that is gone") << QStringList{"options.dat>../gone/options.dat"};
    QTest::newRow("a loop of links") << QStringList{"options.dat>loop", "loop>options.dat"};
}

void TstDataFileLock::linkNoSaveCanFollowLetsTheProgramGoOn()
{
    QFETCH(QStringList, Links);
    QTemporaryDir Dir;
    QVERIFY(Dir.isValid());
    const QString Root = QFileInfo(Dir.path()).canonicalFilePath();
    QVERIFY(QDir(Root).mkdir("data"));
    for (const QString &Link : std::as_const(Links))
        QVERIFY(QFile::link(Link.section('>', 1), Root + "/data/" + Link.section('>', 0, 0)));
    const QStringList Before = Entries(Root + "/data");

    const TDataFileLock First(InFolder(Root + "/data/"));
    const TDataFileLock Second(InFolder(Root + "/data/"));
    for (const TDataFileLock *Lock : {&First, &Second}) {
        QCOMPARE(Lock->State(), TDataFileLock::Unavailable);
        QCOMPARE(Lock->Message(), QString());
        QCOMPARE(DataFileOf(*Lock), Root + "/data/options.dat");
    }
    QCOMPARE(Entries(Root + "/data"), Before);
    QCOMPARE(Entries(Root), QStringList{"data"});
}

// A lock that user A's copy left, met by user B, in a folder of both ("shared").
void TstDataFileLock::lockOfAnotherUser_data()
{
    QTest::addColumn<int>("FolderMode");
    QTest::addColumn<bool>("Killed");
    QTest::addColumn<int>("State");

    QTest::newRow("a killed copy, in a folder where anyone may remove files: taken over")
        << 0777 << true << int(TDataFileLock::Held);
    QTest::newRow("a killed copy, in a folder where only owners remove files (as /tmp): said so")
        << 01777 << true << int(TDataFileLock::Blocked);
    QTest::newRow("a copy that still runs: held elsewhere") << 0777 << false << int(TDataFileLock::HeldElsewhere);
}

void TstDataFileLock::lockOfAnotherUser()
{
    QFETCH(int, FolderMode);
    QFETCH(bool, Killed);
    QFETCH(int, State);
    if (::geteuid() != 0)
        QSKIP("making users and acting as them needs root; CI runs the tests as root");
    const std::optional<TUser> A = TestUser(QStringLiteral("semtaro-test-a"));
    const std::optional<TUser> B = TestUser(QStringLiteral("semtaro-test-b"));
    if (!A || !B)
        QSKIP("the users semtaro-test-a and semtaro-test-b cannot be made here (useradd)");

    QTemporaryDir Dir;
    QVERIFY(Dir.isValid());
    const QString Root = QFileInfo(Dir.path()).canonicalFilePath();
    const QString Shared = Root + "/shared";
    const QString LockFile = Shared + "/options.dat.lock";
    QVERIFY(QDir(Root).mkdir("shared"));
    QVERIFY(::chmod(QFile::encodeName(Root).constData(), 0755) == 0);
    QVERIFY(::chmod(QFile::encodeName(Shared).constData(), mode_t(FolderMode)) == 0);
    // A's copy of this program, where A may run it.
    const QString Program = Root + "/holder";
    QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), Program));

    QProcess Holder;
    const TUser HolderUser = *A;
    Holder.setChildProcessModifier([HolderUser] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(HolderUser.Gid) != 0 || ::setuid(HolderUser.Uid) != 0)
            ::_exit(126);
    });
    Holder.start(Program, {"--hold-lock", Shared + "/"});
    QVERIFY(Holder.waitForReadyRead(20000));
    QCOMPARE(Holder.readLine().trimmed(), QByteArray::number(int(TDataFileLock::Held)));
    QCOMPARE(QFileInfo(LockFile).ownerId(), A->Uid);
    const qint64 HolderPid = Holder.processId();
    if (Killed) {
        Holder.kill();
        QVERIFY(Holder.waitForFinished(20000));
    }

    std::optional<TEffectiveUser> AsB;
    AsB.emplace(*B);
    QVERIFY(AsB->Ok);
    auto Lock = std::make_unique<TDataFileLock>(InFolder(Shared + "/"));
    AsB.reset();
    QCOMPARE(int(Lock->State()), State);
    switch (State) {
    case TDataFileLock::Held:
        QCOMPARE(Lock->Message(), QString());
        QCOMPARE(QFileInfo(LockFile).ownerId(), B->Uid);
        break;
    case TDataFileLock::Blocked:
        QCOMPARE(Lock->Message(),
                 "Die Sperrdatei „" + LockFile +
                     "“ hat ein Semtaro des Benutzers „semtaro-test-a“ hinterlassen, "
                     "das nicht mehr läuft (Prozess " +
                     QString::number(HolderPid) +
                     "). Sie kann nicht entfernt werden: "
                     "Im Ordner „" +
                     Shared +
                     "“ darf nur der Eigentümer eine Datei entfernen. Bitten Sie "
                     "„semtaro-test-a“ oder die Verwaltung des Rechners, die Datei zu entfernen, dann starten Sie "
                     "Semtaro erneut.");
        QCOMPARE(QFileInfo(LockFile).ownerId(), A->Uid);
        break;
    default:
        QVERIFY2(HeldElsewherePattern(Shared + "/options.dat", "auf diesem Rechner (Benutzer semtaro-test-a, Prozess " +
                                                                   QString::number(HolderPid) + ", ")
                     .match(Lock->Message())
                     .hasMatch(),
                 qPrintable(Lock->Message()));
        QCOMPARE(Lock->Holder().Pid, HolderPid);
        QCOMPARE(Lock->Holder().User, QStringLiteral("semtaro-test-a"));
        QVERIFY(Lock->Holder().ThisMachine);
        QCOMPARE(QFileInfo(LockFile).ownerId(), A->Uid);
    }
    Lock.reset();
    QCOMPARE(Entries(Shared), State == TDataFileLock::Held ? QStringList() : QStringList{"options.dat.lock"});
    if (Holder.state() != QProcess::NotRunning) {
        Holder.kill();
        Holder.waitForFinished(20000);
    }
}

// A lock file found in the data folder, written by a holder here or on another machine, with its time
// stamp set back: a holder that renews never lets it grow older than two minutes. Taken over when its
// holder is a process of this machine that is gone, or when it was not renewed for longer than the
// lease; named in the refusal otherwise.
void TstDataFileLock::lockFoundInPlace_data()
{
    // "here", "gone", "unreaped" (a zombie), "other", "twin" (this host name, another machine's id)
    QTest::addColumn<QString>("Holder");
    QTest::addColumn<QByteArray>("Kind"); // "window", "command", "" for QLockFile's four lines, "empty"
    QTest::addColumn<int>("SecondsBack");
    QTest::addColumn<int>("State");
    QTest::addColumn<QString>("Named"); // what the refusal says of the holder, after the file

    const int Held = TDataFileLock::Held;
    const int Elsewhere = TDataFileLock::HeldElsewhere;
    QTest::newRow("another machine's window, renewed") << "other" << QByteArray("window") << 5 << Elsewhere
                                                       << "auf dem Rechner „hostA“ (Benutzer mueller, seit 14:02).";
    QTest::newRow("another machine's command, within the lease")
        << "other" << QByteArray("command") << 110 << Elsewhere
        << "auf dem Rechner „hostA“ (Benutzer mueller, seit 14:02).";
    QTest::newRow("another machine's window, not renewed past the lease")
        << "other" << QByteArray("window") << 130 << Held << "";
    QTest::newRow("another machine's window since yesterday")
        << "other" << QByteArray("window") << 0 << Elsewhere
        << "auf dem Rechner „hostA“ (Benutzer mueller, seit " +
               QDateTime(QDate::currentDate().addDays(-1), QTime(14, 2)).toString("dd.MM.yyyy, HH:mm") + ").";
    QTest::newRow("another machine of the same host name, its process id unknown here")
        << "twin" << QByteArray("window") << 5 << Elsewhere
        << "auf dem Rechner „" + QSysInfo::machineHostName() + "“ (Benutzer mueller, seit 14:02).";
    QTest::newRow("a process of this machine that is gone, renewed moments ago")
        << "gone" << QByteArray("window") << 0 << Held << "";
    QTest::newRow("a process of this machine that ended, not yet reaped, renewed moments ago")
        << "unreaped" << QByteArray("window") << 0 << Held << "";
    QTest::newRow("a process of this machine that runs, renewed") << "here" << QByteArray("command") << 5 << Elsewhere
                                                                  << "auf diesem Rechner (Benutzer mueller, Prozess 1, "
                                                                     "seit 14:02).";
    // Stopped (SIGSTOP), or its id now belongs to another program: no copy of ours, renewing.
    QTest::newRow("a process of this machine that runs, not renewed past the lease")
        << "here" << QByteArray("window") << 300 << Held << "";
    QTest::newRow("a process of this machine that runs, a lock without a lease")
        << "here" << QByteArray() << 3000 << Elsewhere << "auf diesem Rechner (Prozess 1).";
    QTest::newRow("a lock still being written") << "other" << QByteArray("empty") << 1 << Elsewhere << "";
    QTest::newRow("a lock left empty") << "other" << QByteArray("empty") << 130 << Held << "";
}

void TstDataFileLock::lockFoundInPlace()
{
    QFETCH(QString, Holder);
    QFETCH(QByteArray, Kind);
    QFETCH(int, SecondsBack);
    QFETCH(int, State);
    QFETCH(QString, Named);
    QTemporaryDir Dir;
    QVERIFY(Dir.isValid());
    const QString Root = QFileInfo(Dir.path()).canonicalFilePath();
    const QString LockFile = Root + "/options.dat.lock";
    const bool Yesterday = QTest::currentDataTag() == QByteArrayLiteral("another machine's window since yesterday");
    const QDateTime Since(QDate::currentDate().addDays(Yesterday ? -1 : 0), QTime(14, 2));
    std::optional<TUnreapedChild> Unreaped;
    if (Holder == "unreaped")
        Unreaped.emplace();
    const qint64 Pid = Holder == "gone" ? GonePid() : Unreaped ? Unreaped->Pid : 1;
    const QString Host = Holder == "other" ? QStringLiteral("hostA") : QSysInfo::machineHostName();
    const QByteArray Machine = Holder == "twin" ? QByteArray("0123456789abcdef") : QSysInfo::machineUniqueId();
    QByteArray Bytes = LockLines(Pid, Host, Machine, "mueller", Since, Kind.constData());
    if (Kind.isEmpty())
        Bytes = QByteArray::number(Pid) + "\nSemtaro\n" + Host.toUtf8() + '\n' + Machine + '\n';
    if (Kind == "empty")
        Bytes.clear();
    QVERIFY(WriteAllBytes(LockFile, Bytes));
    QVERIFY(SetStampBack(LockFile, SecondsBack));

    std::optional<TDataFileLock> Lock;
    Lock.emplace(InFolder(Root + "/"));
    QCOMPARE(int(Lock->State()), State);
    if (State == TDataFileLock::Held) {
        QCOMPARE(Lock->Message(), QString());
        QCOMPARE(Lock->Holder().Pid, qint64(0));
        QVERIFY(ReadBytesOrEmpty(LockFile).startsWith(QByteArray::number(::getpid()) + "\nSemtaro\n"));
        QVERIFY(SecondsSinceStamp(LockFile) < 10);
        Lock.reset();
        QCOMPARE(Entries(Root), QStringList());
        return;
    }
    const QString Expected =
        Named.isEmpty() ? "Semtaro läuft bereits mit der Datei „" + Root + "/options.dat“." + StopFirst
                        : "Semtaro läuft bereits mit der Datei „" + Root + "/options.dat“ " + Named + StopFirst;
    QCOMPARE(Lock->Message(), Expected);
    QCOMPARE(Lock->Holder().Host, Kind == "empty" ? QString() : Host);
    QCOMPARE(Lock->Holder().Window, Kind == "window");
    QCOMPARE(Lock->Holder().ThisMachine, Holder == "here");
    QCOMPARE(Lock->Holder().Since.isValid(), !Kind.isEmpty() && Kind != "empty");
    Lock.reset();
    // Neither the refused lock nor the look at the clock leaves anything behind.
    QCOMPARE(Entries(Root), QStringList{"options.dat.lock"});
    QCOMPARE(ReadBytesOrEmpty(LockFile), Bytes);
}

// A held lock renewed: its time stamp moves to the present, its bytes stay. One that another copy took
// over (its machine slept past the lease), or that was removed, is no longer ours: Renew says so once
// and for all, names who holds it now, and the end of the program leaves that holder's lock alone.
void TstDataFileLock::renewKeepsTheLeaseOrFindsItLost_data()
{
    QTest::addColumn<QString>("Meanwhile"); // "", "removed", "taken over", "taken over by this machine"
    QTest::addColumn<bool>("Ours");

    QTest::newRow("untouched") << "" << true;
    QTest::newRow("removed") << "removed" << false;
    QTest::newRow("taken over by another machine") << "taken over" << false;
    QTest::newRow("taken over by another copy here") << "taken over here" << false;
}

void TstDataFileLock::renewKeepsTheLeaseOrFindsItLost()
{
    QFETCH(QString, Meanwhile);
    QFETCH(bool, Ours);
    QTemporaryDir Dir;
    QVERIFY(Dir.isValid());
    const QString Root = QFileInfo(Dir.path()).canonicalFilePath();
    const QString LockFile = Root + "/options.dat.lock";
    auto Lock = std::make_unique<TDataFileLock>(InFolder(Root + "/"));
    QCOMPARE(Lock->State(), TDataFileLock::Held);
    const QByteArray Ours0 = ReadBytesOrEmpty(LockFile);
    QVERIFY(SetStampBack(LockFile, 100));

    QByteArray Other;
    if (Meanwhile == "removed")
        QVERIFY(QFile::remove(LockFile));
    if (Meanwhile.startsWith("taken over")) {
        // As a takeover does: the old lock removed, a new one made in its place.
        Other = LockLines(Meanwhile.endsWith("here") ? 1 : 4242,
                          Meanwhile.endsWith("here") ? QSysInfo::machineHostName() : QStringLiteral("hostB"),
                          QSysInfo::machineUniqueId(), "schmidt", QDateTime::currentDateTime(), "window");
        QVERIFY(QFile::remove(LockFile));
        QVERIFY(WriteAllBytes(LockFile, Other));
    }

    QCOMPARE(Lock->Renew(), Ours);
    if (Ours) {
        QCOMPARE(Lock->State(), TDataFileLock::Held);
        QCOMPARE(ReadBytesOrEmpty(LockFile), Ours0);
        QVERIFY2(SecondsSinceStamp(LockFile) < 10, "the renewal moves the time stamp to the present");
        QVERIFY(Lock->Renew());
        Lock.reset();
        QCOMPARE(Entries(Root), QStringList());
        return;
    }
    QCOMPARE(Lock->State(), TDataFileLock::HeldElsewhere);
    QVERIFY(!Lock->Renew());
    if (Meanwhile == "removed") {
        QCOMPARE(Lock->Holder().Host, QString());
        QCOMPARE(Lock->Message(), "Semtaro läuft bereits mit der Datei „" + Root + "/options.dat“." + StopFirst);
        Lock.reset();
        QCOMPARE(Entries(Root), QStringList());
        return;
    }
    QCOMPARE(Lock->Holder().User, QStringLiteral("schmidt"));
    QCOMPARE(Lock->Holder().ThisMachine, Meanwhile.endsWith("here"));
    QVERIFY(Lock->Message().contains(Meanwhile.endsWith("here") ? "auf diesem Rechner (Benutzer schmidt, Prozess 1, "
                                                                : "auf dem Rechner „hostB“ (Benutzer schmidt, "));
    Lock.reset();
    QCOMPARE(ReadBytesOrEmpty(LockFile), Other);
}

void TstDataFileLock::leaseRenewsFromTheEventLoopAndSaysLostOnce()
{
    QTemporaryDir Dir;
    QVERIFY(Dir.isValid());
    const QString LockFile = Dir.path() + "/options.dat.lock";
    TDataFileLock Lock(InFolder(Dir.path() + "/"));
    QCOMPARE(Lock.State(), TDataFileLock::Held);
    TLockLease Lease(Lock, nullptr, std::chrono::milliseconds(50));
    QSignalSpy Lost(&Lease, &TLockLease::Lost);
    QVERIFY(SetStampBack(LockFile, 100));
    QTRY_VERIFY_WITH_TIMEOUT(SecondsSinceStamp(LockFile) < 10, 5000);
    QCOMPARE(Lost.count(), 0);
    QVERIFY(Lease.CheckNow());

    QVERIFY(QFile::remove(LockFile));
    QTRY_COMPARE_WITH_TIMEOUT(Lost.count(), 1, 5000);
    QVERIFY(!Lease.CheckNow());
    QTest::qWait(200);
    QCOMPARE(Lost.count(), 1);
    QVERIFY(!QFileInfo::exists(LockFile));
}

// A command that writes the data file waits for another command (done in moments), never for a
// window (which holds its lock for as long as it runs), and gives up after its wait.
void TstDataFileLock::commandWaitsForAnotherCommand_data()
{
    QTest::addColumn<QByteArray>("HolderKind");
    QTest::addColumn<int>("FreedAfterMs"); // -1: never
    QTest::addColumn<int>("WaitMs");
    QTest::addColumn<int>("State");
    QTest::addColumn<int>("MinMs");
    QTest::addColumn<int>("MaxMs");

    QTest::newRow("another command, done after 0.4 s")
        << QByteArray("command") << 400 << 10000 << int(TDataFileLock::Held) << 350 << 5000;
    QTest::newRow("another command, not done within the wait")
        << QByteArray("command") << -1 << 700 << int(TDataFileLock::HeldElsewhere) << 650 << 5000;
    QTest::newRow("a window: not waited for")
        << QByteArray("window") << 400 << 10000 << int(TDataFileLock::HeldElsewhere) << 0 << 300;
    QTest::newRow("another command, without a wait")
        << QByteArray("command") << 400 << 0 << int(TDataFileLock::HeldElsewhere) << 0 << 300;
}

void TstDataFileLock::commandWaitsForAnotherCommand()
{
    QFETCH(QByteArray, HolderKind);
    QFETCH(int, FreedAfterMs);
    QFETCH(int, WaitMs);
    QFETCH(int, State);
    QFETCH(int, MinMs);
    QFETCH(int, MaxMs);
    QTemporaryDir Dir;
    QVERIFY(Dir.isValid());
    const QString LockFile = Dir.path() + "/options.dat.lock";
    QVERIFY(WriteAllBytes(LockFile, LockLines(1, QSysInfo::machineHostName(), QSysInfo::machineUniqueId(), "root",
                                              QDateTime::currentDateTime(), HolderKind.constData())));
    std::thread Holder([&LockFile, FreedAfterMs] {
        if (FreedAfterMs < 0)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(FreedAfterMs));
        QFile::remove(LockFile);
    });
    QElapsedTimer Took;
    Took.start();
    const TDataFileLock Lock(InFolder(Dir.path() + "/"), TDataFileLock::ForCommand, std::chrono::milliseconds(WaitMs));
    const qint64 Ms = Took.elapsed();
    Holder.join();
    QCOMPARE(int(Lock.State()), State);
    QVERIFY2(Ms >= MinMs && Ms <= MaxMs, qPrintable(QString::number(Ms) + " ms"));
    if (State == TDataFileLock::Held)
        QVERIFY(ReadBytesOrEmpty(LockFile).contains("\ncommand\n"));
}

// A lock left behind in a folder that may not be written (made read-only after its holder went, or
// another user's): nothing can be saved there by this copy, so it runs without a lock, and leaves the
// lock file there. A lock of a copy that still runs here is still named.
void TstDataFileLock::lockLeftInAFolderThatMayNotBeWritten_data()
{
    QTest::addColumn<QString>("Holder");
    QTest::addColumn<int>("SecondsBack");
    QTest::addColumn<int>("State");

    QTest::newRow("a process of this machine that is gone") << "gone" << 0 << int(TDataFileLock::Unavailable);
    QTest::newRow("another machine, past the lease") << "other" << 300 << int(TDataFileLock::Unavailable);
    QTest::newRow("another machine, renewed") << "other" << 5 << int(TDataFileLock::Unavailable);
    QTest::newRow("a process of this machine that runs, without a lease")
        << "here" << 5 << int(TDataFileLock::HeldElsewhere);
}

void TstDataFileLock::lockLeftInAFolderThatMayNotBeWritten()
{
    QFETCH(QString, Holder);
    QFETCH(int, SecondsBack);
    QFETCH(int, State);
    QTemporaryDir Dir;
    QVERIFY(Dir.isValid());
    const QString LockFile = Dir.path() + "/options.dat.lock";
    std::optional<TUnreapedChild> Unreaped;
    if (Holder == "unreaped")
        Unreaped.emplace();
    const qint64 Pid = Holder == "gone" ? GonePid() : Unreaped ? Unreaped->Pid : 1;
    const QString Host = Holder == "other" ? QStringLiteral("hostA") : QSysInfo::machineHostName();
    const QByteArray Bytes =
        Holder == "here"
            ? QByteArray::number(Pid) + "\nSemtaro\n" + Host.toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n'
            : LockLines(Pid, Host, QSysInfo::machineUniqueId(), "mueller", QDateTime::currentDateTime(), "window");
    QVERIFY(WriteAllBytes(LockFile, Bytes));
    QVERIFY(SetStampBack(LockFile, SecondsBack));
    QVERIFY(::chmod(QFile::encodeName(Dir.path()).constData(), 0555) == 0);
    std::optional<TUser> Other;
    if (::geteuid() == 0) {
        Other = TestUser(QStringLiteral("semtaro-test-b"));
        if (!Other)
            QSKIP("root writes everywhere, and the user semtaro-test-b cannot be made here (useradd)");
    }
    std::optional<TEffectiveUser> As;
    if (Other) {
        As.emplace(*Other);
        QVERIFY(As->Ok);
    }
    std::optional<TDataFileLock> Lock;
    Lock.emplace(InFolder(Dir.path() + "/"));
    As.reset();
    QCOMPARE(int(Lock->State()), State);
    QCOMPARE(Lock->Holder().Pid, Pid);
    QCOMPARE(Lock->Holder().Host, Host);
    QCOMPARE(Lock->Message().isEmpty(), State == TDataFileLock::Unavailable);
    Lock.reset();
    ::chmod(QFile::encodeName(Dir.path()).constData(), 0700);
    QCOMPARE(Entries(Dir.path()), QStringList{"options.dat.lock"});
    QCOMPARE(ReadBytesOrEmpty(LockFile), Bytes);
}

int main(int argc, char *argv[])
{
    if ((argc == 3 || argc == 4) && qstrcmp(argv[1], "--hold-lock") == 0)
        return HoldLock(argc, argv);
    QCoreApplication App(argc, argv);
    TstDataFileLock Test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&Test, argc, argv);
}

#include "tst_datafilelock.moc"
