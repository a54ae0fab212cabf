// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafile/DataFileLock.h"
#include "datafile/FileFollower.h"
#include "tests/support/TestFiles.h"

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <chrono>
#include <memory>
#include <unistd.h>

// The follower of a data file that another copy edits: it tells a change until the change is seen, and
// a lock that was freed once, looking for the lock where the lock's own code puts it.

using namespace std::chrono_literals;

namespace {

// A follower that ticks only when told: its timer runs, but far too seldom to tick in a test.
constexpr std::chrono::milliseconds Seldom = 1h;

TDataFilePath PathOf(const QString &Path)
{
    return TDataFilePath(QFile::encodeName(Path).toStdString());
}

// Makes a symbolic link at Link that names Target.
bool MakeLink(const QString &Target, const QString &Link)
{
    return ::symlink(QFile::encodeName(Target).constData(), QFile::encodeName(Link).constData()) == 0;
}

// A data file in a folder of its own, and a follower of it that has seen it as it is.
struct TFollowedFile
{
    TFollowedFile()
    {
        Made = Dir.isValid() && WriteAllBytes(Data, "eins");
        Follower.Seen(Follower.Now());
    }
    QTemporaryDir Dir;
    const QString Data = Dir.filePath("options.dat");
    TFileFollower Follower{PathOf(Data), Seldom};
    bool Made = false;
};

} // namespace

class TstFileFollower : public QObject
{
    Q_OBJECT

private slots:
    void changeIsToldUntilSeen();
    void freedIsToldOnceUntilHeldAgain();
    void lockIsSeenBesideTheFileALinkNames_data();
    void lockIsSeenBesideTheFileALinkNames();
    void ticksAtTheIntervalItIsGiven();
};

// Every tick tells a change until the identity it brought is seen; a file that goes is a change too.
void TstFileFollower::changeIsToldUntilSeen()
{
    TFollowedFile F;
    QVERIFY(F.Made);
    const QString &Data = F.Data;
    TFileFollower &Follower = F.Follower;
    QSignalSpy Changed(&Follower, &TFileFollower::Changed);
    Follower.Tick();
    QCOMPARE(Changed.size(), 0);

    QVERIFY(WriteAllBytes(Data, "zwei, länger"));
    Follower.Tick();
    Follower.Tick();
    QCOMPARE(Changed.size(), 2);
    Follower.Seen(Follower.Now());
    Follower.Tick();
    QCOMPARE(Changed.size(), 2);

    QVERIFY(QFile::remove(Data));
    QVERIFY(!Follower.Now());
    Follower.Tick();
    QCOMPARE(Changed.size(), 3);
}

// Freed comes at the first tick that finds the lock free, and again only after a tick found it held.
// A follower that does not run asks nothing.
void TstFileFollower::freedIsToldOnceUntilHeldAgain()
{
    QTemporaryDir Dir;
    QVERIFY(Dir.isValid());
    const TDataFilePath Data = PathOf(Dir.filePath("options.dat"));
    TFileFollower Follower(Data, Seldom);
    QSignalSpy Freed(&Follower, &TFileFollower::Freed);
    Follower.Tick();
    QCOMPARE(Freed.size(), 0);

    Follower.Start();
    auto Holder = std::make_unique<TDataFileLock>(Data);
    QCOMPARE(Holder->State(), TDataFileLock::Held);
    Follower.Tick();
    QCOMPARE(Freed.size(), 0);
    Holder.reset();
    Follower.Tick();
    Follower.Tick();
    QCOMPARE(Freed.size(), 1);

    Holder = std::make_unique<TDataFileLock>(Data);
    Follower.Tick();
    Holder.reset();
    Follower.Tick();
    QCOMPARE(Freed.size(), 2);
}

void TstFileFollower::lockIsSeenBesideTheFileALinkNames_data()
{
    // The data file's link, what it names, and where the lock lies, in the test's folder.
    QTest::addColumn<QString>("Target");
    QTest::addColumn<bool>("TargetExists");
    QTest::addColumn<QString>("LockFile");
    QTest::newRow("the file itself") << "" << true << "options.dat.lock";
    QTest::newRow("a link to a file") << "geteilt/plan.dat" << true << "geteilt/plan.dat.lock";
    // The first save makes the file the link names: its lock lies there from the start on. Found beside
    // the link by a follower that asked Qt for the link's canonical path, which names nothing yet.
    QTest::newRow("a link to a file not saved yet") << "geteilt/plan.dat" << false << "geteilt/plan.dat.lock";
    // ".." after a link to a folder leaves the folder the link names, as the system follows it.
    QTest::newRow("a link through a linked folder and .., the file not saved yet")
        << "verknuepft/../plan.dat" << false << "tief/plan.dat.lock";
}

// The data file is a link: whoever holds the file holds the lock beside the file the link names, and the
// follower sees it there, also before that file exists. While it is held the follower never finds it
// free, not even when it tries to take it; once it is given back, it does at once.
void TstFileFollower::lockIsSeenBesideTheFileALinkNames()
{
    QFETCH(QString, Target);
    QFETCH(bool, TargetExists);
    QFETCH(QString, LockFile);
    QTemporaryDir Dir;
    QVERIFY(Dir.isValid());
    QVERIFY(QDir(Dir.path()).mkpath("geteilt"));
    QVERIFY(QDir(Dir.path()).mkpath("tief/innen"));
    QVERIFY(MakeLink(Dir.filePath("tief/innen"), Dir.filePath("verknuepft")));
    const QString Data = Dir.filePath("options.dat");
    if (Target.isEmpty()) {
        QVERIFY(WriteAllBytes(Data, "plan"));
    } else {
        QVERIFY(MakeLink(Target, Data));
        if (TargetExists)
            QVERIFY(WriteAllBytes(Dir.filePath(Target), "plan"));
    }

    auto Holder = std::make_unique<TDataFileLock>(PathOf(Data));
    QCOMPARE(Holder->State(), TDataFileLock::Held);
    QVERIFY(QFileInfo(Dir.filePath(LockFile)).isFile());
    TFileFollower Follower(PathOf(Data), Seldom);
    for (int I = 0; I < 2 * TFileFollower::TriesEvery + 5; ++I)
        QVERIFY2(!Follower.LockFree(), qPrintable(QString::number(I)));
    QVERIFY(QFileInfo(Dir.filePath(LockFile)).isFile());
    QVERIFY(!TDataFileLock::NoLockFileOf(PathOf(Data)));

    Holder.reset();
    QVERIFY(TDataFileLock::NoLockFileOf(PathOf(Data)));
    QVERIFY(Follower.LockFree());
}

// The timer ticks at the interval the follower was given: a change is told within moments.
void TstFileFollower::ticksAtTheIntervalItIsGiven()
{
    TFollowedFile F;
    QVERIFY(F.Made);
    TFileFollower &Follower = F.Follower;
    QSignalSpy Changed(&Follower, &TFileFollower::Changed);
    Follower.SetInterval(20ms);
    Follower.Start();
    QVERIFY(Follower.Running());
    QVERIFY(WriteAllBytes(F.Data, "zwei, länger"));
    QTRY_VERIFY_WITH_TIMEOUT(Changed.size() > 0, 1000);
    Follower.Stop();
    QVERIFY(!Follower.Running());
}

QTEST_GUILESS_MAIN(TstFileFollower)
#include "tst_filefollower.moc"
