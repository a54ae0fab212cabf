// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/MemoryLimit.h"

#include <QtTest>

#include <QFile>

#include <sys/resource.h>

// The model's memory limit comes from the machine: half its physical memory as the kernel reports it,
// or half of the process's address-space limit where that is smaller; a guard sets it for tests.

namespace {

// The machine's memory from /proc/meminfo, another way than the program asks for it.
std::uint64_t MemTotal()
{
    QFile Info(QStringLiteral("/proc/meminfo"));
    if (!Info.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &Line : Info.readAll().split('\n')) {
        if (Line.startsWith("MemTotal:"))
            return Line.mid(9).trimmed().split(' ').first().toULongLong() * 1024;
    }
    return 0;
}

} // namespace

class TstMemoryLimit : public QObject
{
    Q_OBJECT

private slots:
    void limitFollowsTheMachine_data()
    {
        QTest::addColumn<double>("AddressSpace"); // the soft limit set, in multiples of the memory; 0: none
        QTest::addColumn<double>("Share");        // the limit expected, in multiples of the memory
        QTest::newRow("no address-space limit") << 0.0 << 0.5;
        QTest::newRow("an address-space limit of a quarter of the memory") << 0.25 << 0.125;
        QTest::newRow("an address-space limit of the memory") << 1.0 << 0.5;
        QTest::newRow("an address-space limit of four times the memory") << 4.0 << 0.5;
    }
    void limitFollowsTheMachine()
    {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("AddressSanitizer reserves more address space than the limits this test sets");
#endif
        QFETCH(double, AddressSpace);
        QFETCH(double, Share);
        const std::uint64_t Memory = MemTotal();
        QVERIFY(Memory > 0);
        rlimit Before{};
        QVERIFY(::getrlimit(RLIMIT_AS, &Before) == 0);
        if (AddressSpace == 0 && Before.rlim_max != RLIM_INFINITY)
            QSKIP("the hard address-space limit is set");
        if (AddressSpace > 0 && Before.rlim_max != RLIM_INFINITY && Before.rlim_max < Memory * AddressSpace)
            QSKIP("the hard address-space limit is below what this row sets");
        rlimit Set = Before;
        Set.rlim_cur = AddressSpace > 0 ? rlim_t(double(Memory) * AddressSpace) : Before.rlim_max;
        QVERIFY(::setrlimit(RLIMIT_AS, &Set) == 0);
        const std::uint64_t Limit = sys::ModelMemoryLimit();
        QVERIFY(::setrlimit(RLIMIT_AS, &Before) == 0);
        const auto Expected = std::uint64_t(double(Memory) * Share);
        // The kernel's two reports of the memory differ by less than a page or two.
        QVERIFY2(Limit + 8192 >= Expected && Limit <= Expected + 8192,
                 qPrintable(QStringLiteral("%1 for %2").arg(Limit).arg(Expected)));
    }

    void guardsSetTheLimitAndNest()
    {
        const std::uint64_t Machine = sys::ModelMemoryLimit();
        {
            const sys::TModelMemoryLimitGuard Outer(1000);
            QCOMPARE(sys::ModelMemoryLimit(), std::uint64_t(1000));
            {
                const sys::TModelMemoryLimitGuard Inner(0);
                QCOMPARE(sys::ModelMemoryLimit(), std::uint64_t(0));
            }
            QCOMPARE(sys::ModelMemoryLimit(), std::uint64_t(1000));
        }
        QCOMPARE(sys::ModelMemoryLimit(), Machine);
        QVERIFY(Machine > 1000);
    }
};

QTEST_APPLESS_MAIN(TstMemoryLimit)
#include "tst_memorylimit.moc"
