// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/Processes.h"

#include <QtTest>

#include <QSysInfo>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

// Whether a process is gone, as the data file's lock asks it of the copy that left a lock.

namespace {

enum class TWho
{
    Self,
    RunningChild,
    UnreapedChild,
    ReapedChild,
    NegatedReapedChild,
    First,
};

} // namespace

Q_DECLARE_METATYPE(TWho)

class TstProcesses : public QObject
{
    Q_OBJECT

private slots:
    void processGone_data()
    {
        QTest::addColumn<TWho>("Who");
        QTest::addColumn<bool>("Gone");
        QTest::newRow("this process") << TWho::Self << false;
        QTest::newRow("a child that still runs") << TWho::RunningChild << false;
        // Ended, but its parent (this test) has not collected its status yet: a zombie still answers
        // kill(pid, 0).
        QTest::newRow("a child that ended and was not yet reaped") << TWho::UnreapedChild << true;
        QTest::newRow("a child that ended and was reaped") << TWho::ReapedChild << true;
        // kill() reads a negative id as a process group, and no group has it: gone, but no process.
        QTest::newRow("the negated id of a reaped child") << TWho::NegatedReapedChild << false;
        // Another user's unless the test runs as root: it cannot be signalled, yet it runs.
        QTest::newRow("the first process") << TWho::First << false;
    }
    void processGone()
    {
        QFETCH(TWho, Who);
        QFETCH(bool, Gone);
        const pid_t Child = ::fork();
        QVERIFY(Child >= 0);
        if (Child == 0) {
            ::pause();
            ::_exit(0);
        }
        const auto Reap = [Child] {
            ::kill(Child, SIGKILL);
            return ::waitpid(Child, nullptr, 0) == Child;
        };
        const bool Reaped = Who == TWho::ReapedChild || Who == TWho::NegatedReapedChild;
        if (Reaped)
            QVERIFY(Reap());
        if (Who == TWho::UnreapedChild) {
            // Waits for its end without collecting it: WNOWAIT leaves the child a zombie.
            ::kill(Child, SIGKILL);
            siginfo_t Info{};
            QVERIFY(::waitid(P_PID, id_t(Child), &Info, WEXITED | WNOWAIT) == 0);
        }
        const long Pid = Who == TWho::Self                 ? long(::getpid())
                         : Who == TWho::First              ? 1L
                         : Who == TWho::NegatedReapedChild ? -long(Child)
                                                           : long(Child);
        const bool Result = sys::ProcessGone(Pid);
        if (!Reaped)
            QVERIFY(Reap());
        QCOMPARE(Result, Gone);
    }

    // The locks written so far name their machine as QSysInfo does: a lock this machine wrote must
    // still read as its own.
    void hostNameAsTheLocksName()
    {
        const QString Host = QString::fromLocal8Bit(sys::HostName());
        QVERIFY(!Host.isEmpty());
        QCOMPARE(Host, QSysInfo::machineHostName());
    }
};

QTEST_GUILESS_MAIN(TstProcesses)
#include "tst_processes.moc"
