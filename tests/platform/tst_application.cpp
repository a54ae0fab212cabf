// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Application.h"
#include "tests/support/HookGuards.h"

#include <QtTest>

#include <ctime>

// Today's semester as every face takes it: from the date clock a test installs, and without one from
// the core's clock, which also dates the versions.
class TstApplication : public QObject
{
    Q_OBJECT

private slots:
    void currentSemesterOfTheDateClock_data()
    {
        QTest::addColumn<int>("Month");
        QTest::addColumn<int>("Semester");
        QTest::newRow("January: the summer") << 1 << 0;
        QTest::newRow("April: the summer") << 4 << 0;
        QTest::newRow("July: the winter") << 7 << 1;
        QTest::newRow("October: the winter") << 10 << 1;
    }
    void currentSemesterOfTheDateClock()
    {
        QFETCH(int, Month);
        QFETCH(int, Semester);
        const TClockGuard Clock{[Month] { return platform::TDate{2031, Month, 15}; }};
        QCOMPARE(platform::CurrentSemester(), (TSemesterYear{SemesterOfIndex(Semester), 2031}));
    }

    void currentSemesterOfTheCoreClock()
    {
        std::tm Noon{};
        Noon.tm_year = 2029 - 1900;
        Noon.tm_mon = 9; // October
        Noon.tm_mday = 1;
        Noon.tm_hour = 12;
        Noon.tm_isdst = -1;
        const std::int64_t Time = std::mktime(&Noon);
        const TTimeGuard Clock{[Time] { return Time; }};
        QCOMPARE(platform::CurrentSemester(), (TSemesterYear{TSemester::WS, 2029}));
    }
};

QTEST_APPLESS_MAIN(TstApplication)
#include "tst_application.moc"
