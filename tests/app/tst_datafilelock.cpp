// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DataFileLock.h"

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <grp.h>
#include <memory>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

// The lock of a data file: two locks on one folder stand for two copies of the program. A lock of
// another user comes from this test program run as that user ("--hold-lock FOLDER"), which takes the
// lock and waits to be killed. The program's own answers to a refused start (the error box, the exit
// code) are tested end to end (tests/e2e/lock_e2e.py).

namespace {

// Sets up folders, links, files and users on the real file system, takes a TDataFileLock there and
// compares its state, its message and what is left on disk. Most tests take their locks inside
// this process; the one about another user starts a copy of this program, which main sends to
// HoldLock. The tests that switch users need root, and skip when the users cannot be made.
// Expected messages are compared whole, so a changed wording in the program must be changed here
// too.
QString HeldElsewhereText(const QString &DataFile)
{
    return "Semtaro läuft bereits mit der Datei „" + DataFile +
           "“. Beenden Sie zuerst das laufende Programm, bevor Sie Semtaro erneut starten";
}

QStringList Entries(const QString &Folder)
{
    // QDir::System also lists links whose target is missing, which the link tests depend on. A
    // folder that does not exist gives an empty list.
    return QDir(Folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
}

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
        // Only the given folders are searched, not PATH, which often lacks them for ordinary
        // users.
        const QString UserAdd = QStandardPaths::findExecutable(QStringLiteral("useradd"), {"/usr/sbin", "/sbin"});
        if (UserAdd.isEmpty() || QProcess::execute(UserAdd, {"--system", "--user-group", "--no-create-home", "--shell",
                                                             "/usr/sbin/nologin", Name}) != 0)
            return std::nullopt;
        // Only accounts made here are noted, so the cleanup leaves alone one that existed before.
        MadeUsers << Name;
    }
    // Looked up again, because useradd chose the numbers. They are copied out, as the entry lies
    // in storage that the next getpwnam may overwrite.
    const passwd *Entry = getpwnam(Name.toLocal8Bit().constData());
    if (!Entry)
        return std::nullopt;
    return TUser{Name, Entry->pw_uid, Entry->pw_gid};
}

// This process acts as User on the file system for the guard's life (its real user stays root).
class TEffectiveUser
{
public:
    // The process must be root. The group changes first, because after seteuid the right to change
    // it is gone. Ok must be checked: on failure the process may still act as root.
    explicit TEffectiveUser(const TUser &User) { Ok = ::setegid(User.Gid) == 0 && ::seteuid(User.Uid) == 0; }
    ~TEffectiveUser()
    {
        // The reverse order: root's user id comes back first, since setegid(0) needs it. Going on
        // as the wrong user would falsify later tests, so failure ends the program.
        if (::seteuid(0) != 0 || ::setegid(0) != 0)
            qFatal("cannot become root again");
    }
    // A copy would switch back to root when it dies, while the original still counts on the other
    // user.
    TEffectiveUser(const TEffectiveUser &) = delete;
    TEffectiveUser &operator=(const TEffectiveUser &) = delete;
    bool Ok = false;
};

// Holds the lock of the data file in Folder as this test program's "--hold-lock" run until killed.
int HoldLock(int argc, char *argv[])
{
    QCoreApplication App(argc, argv);
    const TDataFileLock Lock(argv[2]);
    // The parent waits for this line and compares the number with the state it expects.
    std::printf("%d\n", int(Lock.State()));
    // Into a pipe stdout is buffered in full, so without the flush the line would stay here while
    // the process sleeps.
    std::fflush(stdout);
    // pause returns after a handled signal, hence the loop. Lock's destructor is never reached, so
    // a kill leaves the lock file lying there, as a crashed program would.
    for (;;)
        ::pause();
}

} // namespace

class TstDataFileLock : public QObject
{
    Q_OBJECT

private slots:
    void cleanupTestCase();
    void firstCopyMakesTheFolderAndHoldsTheLock();
    void secondCopyIsToldWhichFileIsTaken_data();
    void secondCopyIsToldWhichFileIsTaken();
    void startIsRefusedWithTheCause_data();
    void startIsRefusedWithTheCause();
    void folderThatMayNotBeWrittenLetsTheProgramGoOn();
    void linkNoSaveCanFollowLetsTheProgramGoOn_data();
    void linkNoSaveCanFollowLetsTheProgramGoOn();
    void lockOfAnotherUser_data();
    void lockOfAnotherUser();
};

// Qt Test runs this once, after the last test function.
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
        // Neither "data" nor "data/Semtaro" exists yet, so the lock has to make both levels. The
        // inner block ends the lock's life before the last check.
        const TDataFileLock Lock((Folder + "/").toStdString());
        QCOMPARE(Lock.State(), TDataFileLock::Held);
        QCOMPARE(Lock.Message(), QString());
        QVERIFY(QFileInfo(Folder).isDir());
        QVERIFY(QFileInfo(Folder + "/options.dat.lock").isFile());
        // Taking the lock must not create the data file, only the lock file beside it.
        QVERIFY(!QFileInfo::exists(Folder + "/options.dat"));
    }
    QCOMPARE(Entries(Folder), QStringList());
}

// Program folders "a" and "b", and "shared": a data file that is a link is locked beside the file
// the link names, the end of a chain of links, also when that file is still to be saved. "b/s" is a
// link to a folder (FolderLinkTo) when one is given: ".." after it climbs out of the folder it names
// ("shared/inner" to "shared"), not back to "b", as the system follows a path, and so does the save.
void TstDataFileLock::secondCopyIsToldWhichFileIsTaken_data()
{
    // ROOT in a target stands for the temporary folder, known only when the test runs. Targets
    // without it stay relative and are resolved from the folder the link lies in.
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
    // a/options.dat leads to b/options.dat and that to shared/options.dat. A lock that followed
    // only one link would end up in "b".
    QTest::newRow("a link to a link") << "../b/options.dat"
                                      << "../shared/options.dat" << true << "b"
                                      << "shared/options.dat"
                                      << "";
    // b/s leads to shared/inner, so b/s/.. is "shared". Shortening the path as text would give
    // b/options.dat instead. The second lock opens "shared" directly and must meet the first one
    // there.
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
    // The temporary folder may itself be reached through a link. The lock reports resolved paths,
    // so the expected ones must start from the resolved root.
    const QString Root = QFileInfo(Dir.path()).canonicalFilePath();
    for (const char *Folder : {"a", "b", "shared"})
        QVERIFY(QDir(Root).mkdir(Folder));
    if (!FolderLinkTo.isEmpty()) {
        const QString Target = QString(FolderLinkTo).replace("ROOT", Root);
        // A relative target is made as seen from "b", where the link will lie: "../shared/inner"
        // becomes shared/inner. An absolute one is taken as it is.
        QVERIFY(QDir(Root + "/b").mkpath(Target));
        QVERIFY(QFile::link(Target, Root + "/b/s"));
    }
    if (SharedSaved) {
        // Opening for writing is enough to create the file, which stays empty.
        QFile Shared(Root + "/shared/options.dat");
        QVERIFY(Shared.open(QIODevice::WriteOnly));
    }
    for (const auto &[Folder, Target] :
         {std::pair{QStringLiteral("a"), ALinksTo}, std::pair{QStringLiteral("b"), BLinksTo}})
        QVERIFY(Target.isEmpty() ||
                QFile::link(QString(Target).replace("ROOT", Root), Root + "/" + Folder + "/options.dat"));

    // Held by pointer so that it can be released in the middle of the test, before the third lock.
    auto First = std::make_unique<TDataFileLock>((Root + "/a/").toStdString());
    QCOMPARE(First->State(), TDataFileLock::Held);
    QCOMPARE(First->DataFile(), Root + "/" + Locked);
    const TDataFileLock Second((Root + "/" + SecondFolder + "/").toStdString());
    QCOMPARE(Second.State(), TDataFileLock::HeldElsewhere);
    QCOMPARE(Second.Message(), HeldElsewhereText(Root + "/" + Locked));
    // Exactly one of the three folders may have a lock file: the one where the real data file
    // belongs.
    for (const char *Folder : {"a", "b", "shared"})
        QCOMPARE(QFileInfo::exists(Root + "/" + Folder + "/options.dat.lock"),
                 Root + "/" + Folder + "/options.dat" == Root + "/" + Locked);
    QCOMPARE(QFileInfo::exists(Root + "/shared/options.dat"), SharedSaved);

    First.reset();
    // Second is still alive here, so this also shows that a refused lock holds nothing itself.
    const TDataFileLock Third((Root + "/" + SecondFolder + "/").toStdString());
    QCOMPARE(Third.State(), TDataFileLock::Held);
}

// What lies in the way, as the user meets it: the data folder behind a link to nothing or a file
// (XDG_DATA_HOME set so), a folder where the lock belongs. Nothing is made or changed.
void TstDataFileLock::startIsRefusedWithTheCause_data()
{
    // Link names a link to a missing target and File an empty file, both made in the root. With
    // both empty, the test puts a folder where the lock file belongs.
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
    // mkpath makes "data" as well, so the data folder is fine and only the lock's place is taken.
    if (Link.isEmpty() && File.isEmpty())
        QVERIFY(QDir().mkpath(Root + "/data/options.dat.lock"));
    const QStringList Before = Entries(Root);

    const TDataFileLock Lock((Root + "/" + Folder + "/").toStdString());
    QCOMPARE(Lock.State(), TDataFileLock::Blocked);
    QCOMPARE(Lock.Message(), QString(Message).replace("ROOT", Root));
    QCOMPARE(Entries(Root), Before);
    // Making the folder through the dangling link could have created its target.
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
    // Mode bits do not stop root, so as root the test has to act as an ordinary user. Any other
    // user is stopped by mode 0555 already.
    if (::geteuid() == 0) {
        Other = TestUser(QStringLiteral("semtaro-test-b"));
        if (!Other)
            QSKIP("root writes everywhere, and the user semtaro-test-b cannot be made here (useradd)");
    }
    // Declared after Dir, so when a check returns early root is back before Dir is removed.
    std::optional<TEffectiveUser> As;
    if (Other) {
        As.emplace(*Other);
        QVERIFY(As->Ok);
    }
    const TDataFileLock Lock((Dir.path() + "/").toStdString());
    // Root must be back before the mode is restored, since only the owner or root may change it.
    // Without write permission the folder's contents could not be cleaned up either.
    As.reset();
    ::chmod(QFile::encodeName(Dir.path()).constData(), 0700);
    // Unavailable comes with no message, unlike Blocked: the program starts without a lock and has
    // nothing to tell.
    QCOMPARE(Lock.State(), TDataFileLock::Unavailable);
    QCOMPARE(Lock.Message(), QString());
    QCOMPARE(Entries(Dir.path()), QStringList());
}

// A data file that is a link no save can follow: no copy can save it, so none needs a lock, and none
// is made anywhere.
void TstDataFileLock::linkNoSaveCanFollowLetsTheProgramGoOn_data()
{
    QTest::addColumn<QStringList>("Links"); // "name>target" in the data folder, made in order

    // "gone" is never made, so the target has no folder in which a save could create it.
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
    // "options.dat>loop" makes a link options.dat that points to "loop". The target may be missing
    // at this moment, as a symbolic link does not need it.
    for (const QString &Link : std::as_const(Links))
        QVERIFY(QFile::link(Link.section('>', 1), Root + "/data/" + Link.section('>', 0, 0)));
    const QStringList Before = Entries(Root + "/data");

    const TDataFileLock First((Root + "/data/").toStdString());
    // Taken while First is alive: with no lock file made, the second copy must not be refused
    // either.
    const TDataFileLock Second((Root + "/data/").toStdString());
    for (const TDataFileLock *Lock : {&First, &Second}) {
        QCOMPARE(Lock->State(), TDataFileLock::Unavailable);
        QCOMPARE(Lock->Message(), QString());
        // With no end to the chain of links, the data file keeps the link's own path.
        QCOMPARE(Lock->DataFile(), Root + "/data/options.dat");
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

    // Write permission on the folder is enough to remove A's file, so B can put its own lock
    // there.
    QTest::newRow("a killed copy, in a folder where anyone may remove files: taken over")
        << 0777 << true << int(TDataFileLock::Held);
    // The leading 1 is the sticky bit: everyone may create files, but only a file's owner, the
    // folder's owner or root may remove them.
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
    // QTemporaryDir makes its folder for the owner alone; A and B must be able to pass through it.
    QVERIFY(::chmod(QFile::encodeName(Root).constData(), 0755) == 0);
    // Set by chmod, because the umask would take bits away from a mode given at creation.
    QVERIFY(::chmod(QFile::encodeName(Shared).constData(), mode_t(FolderMode)) == 0);
    // A's copy of this program, where A may run it.
    const QString Program = Root + "/holder";
    QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), Program));

    QProcess Holder;
    const TUser HolderUser = *A;
    // Runs in the child between fork and exec. Groups, then group, then user: each step needs
    // root, which setuid gives up for good. _exit skips the parent's exit handlers, which the
    // child must not run.
    Holder.setChildProcessModifier([HolderUser] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(HolderUser.Gid) != 0 || ::setuid(HolderUser.Uid) != 0)
            ::_exit(126);
    });
    Holder.start(Program, {"--hold-lock", Shared + "/"});
    // The line arrives only after A's copy has tried for the lock, so B cannot get there first.
    QVERIFY(Holder.waitForReadyRead(20000));
    QCOMPARE(Holder.readLine().trimmed(), QByteArray::number(int(TDataFileLock::Held)));
    QCOMPARE(QFileInfo(LockFile).ownerId(), A->Uid);
    // Read before the kill, because QProcess reports 0 once the process has finished. The expected
    // message names this number.
    const qint64 HolderPid = Holder.processId();
    if (Killed) {
        Holder.kill();
        // Waiting also reaps the child: until then its process number would still exist, and the
        // copy could pass for a running one.
        QVERIFY(Holder.waitForFinished(20000));
    }

    std::optional<TEffectiveUser> AsB;
    AsB.emplace(*B);
    QVERIFY(AsB->Ok);
    auto Lock = std::make_unique<TDataFileLock>((Shared + "/").toStdString());
    // Only taking the lock has to happen as B. The checks and the cleanup run as root again.
    AsB.reset();
    QCOMPARE(int(Lock->State()), State);
    switch (State) {
    case TDataFileLock::Held:
        QCOMPARE(Lock->Message(), QString());
        // B as owner shows that the file was replaced, not A's old one used further.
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
    // The copy still runs, so B gets the same text as for a second copy of one user.
    default:
        QCOMPARE(Lock->Message(), HeldElsewhereText(Shared + "/options.dat"));
        QCOMPARE(QFileInfo(LockFile).ownerId(), A->Uid);
    }
    Lock.reset();
    // A lock that was held removes its file when it goes; a refused one must leave A's file where
    // it is.
    QCOMPARE(Entries(Shared), State == TDataFileLock::Held ? QStringList() : QStringList{"options.dat.lock"});
    // Only the row with a running copy gets here with the process alive.
    if (Holder.state() != QProcess::NotRunning) {
        Holder.kill();
        Holder.waitForFinished(20000);
    }
}

int main(int argc, char *argv[])
{
    // Decided before Qt Test sees the arguments, since it does not know "--hold-lock". The child
    // must hold the lock and run no tests.
    if (argc == 3 && qstrcmp(argv[1], "--hold-lock") == 0)
        return HoldLock(argc, argv);
    QCoreApplication App(argc, argv);
    TstDataFileLock Test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&Test, argc, argv);
}

#include "tst_datafilelock.moc"
