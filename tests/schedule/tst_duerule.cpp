// SPDX-License-Identifier: GPL-3.0-or-later
#include "schedule/DueRule.h"

#include <QTest>

#include <climits>
#include <vector>

namespace {

// The due numbers from From to Last by stepping the raw code one interval at a time and carrying codes
// above 2 into the year: slow, but right by inspection. Only the codes 1 and 2 are semesters.
std::vector<std::int64_t> LiteralSteps(const TDueRule &Rule, std::int64_t From, std::int64_t Last)
{
    std::vector<std::int64_t> Found;
    std::int64_t Code = Rule.Semester;
    std::int64_t Jahr = Rule.StartJahr;
    for (int Step = 0; Step < 100000; ++Step) {
        // Numbers count semesters from the start year: 1 is its summer, 2 its winter, 3 the summer
        // after. With code 1 of 2020 and interval 3 the first step gives code 4, carried to code 2
        // of 2021, and 2 * 1 + 2 is 4 again: carrying never changes the number.
        const std::int64_t Number = 2 * (Jahr - Rule.StartJahr) + Code;
        if ((Code == 1 || Code == 2) && Number >= From && Number <= Last)
            Found.push_back(Number);
        // Tested after the number was looked at, so a rule with an interval below 1 still has its
        // start considered once before the loop ends.
        if (Number > Last || Rule.Interval < 1)
            break;
        Code += Rule.Interval;
        while (Code > 2) {
            Code -= 2;
            ++Jahr;
        }
    }
    return Found;
}

} // namespace

// Compares the due numbers with the literal steps, then the mapping between numbers and semesters,
// then the early end of a visit. Qt Test runs a slot once per row of the slot with the same name
// plus _data.
class TstDueRule : public QObject
{
    Q_OBJECT

private slots:
    void stepsMatchTheLiteralSteps_data();
    void stepsMatchTheLiteralSteps();
    void numbersNameTheirSemesters_data();
    void numbersNameTheirSemesters();
    void visitEndsTheSteps();
};

void TstDueRule::stepsMatchTheLiteralSteps_data()
{
    QTest::addColumn<int>("Semester");
    QTest::addColumn<int>("StartJahr");
    QTest::addColumn<int>("Interval");
    QTest::addColumn<qint64>("From");
    QTest::addColumn<qint64>("Last");
    QTest::addColumn<int>("Count"); // how many the literal steps find

    QTest::newRow("summer start, every semester") << 1 << 2026 << 1 << qint64(1) << qint64(6) << 6;
    QTest::newRow("winter start, every fourth, from later on") << 2 << 2020 << 4 << qint64(9) << qint64(30) << 6;
    QTest::newRow("start ahead of From is passed by") << 1 << 2020 << 3 << qint64(2) << qint64(12) << 3;
    // The start, 5, is no semester and is left out. 5 + 2 = 7 carries three times to code 1 of
    // 2023, number 7; 9 and 11 follow.
    QTest::newRow("code above 2: only its steps") << 5 << 2020 << 2 << qint64(1) << qint64(12) << 3;
    // -3 + 3 = 0 is no semester; the next step, 3, carries to code 1 of 2021, so 3, 6, 9 and 12
    // are found.
    QTest::newRow("negative code steps into the start year") << -3 << 2020 << 3 << qint64(1) << qint64(12) << 4;
    QTest::newRow("From below 1: nothing before the start year") << 1 << 2020 << 2 << qint64(-40) << qint64(6) << 3;
    QTest::newRow("interval 0: the start alone") << 2 << 2020 << 0 << qint64(1) << qint64(40) << 1;
    QTest::newRow("negative interval, start passed: none") << 1 << 2020 << -5 << qint64(2) << qint64(40) << 0;
    QTest::newRow("long interval beyond Last: none") << 2 << 2020 << 5000 << qint64(3) << qint64(4000) << 0;
    QTest::newRow("smallest code, largest interval") << INT_MIN << 0 << INT_MAX << qint64(1) << qint64(100) << 0;
    // INT_MIN + 2 + INT_MAX = 1, so a single step lands on the one number asked for.
    QTest::newRow("smallest code, interval reaching 1") << INT_MIN + 2 << 0 << INT_MAX << qint64(1) << qint64(1) << 1;
}

void TstDueRule::stepsMatchTheLiteralSteps()
{
    QFETCH(int, Semester);
    QFETCH(int, StartJahr);
    QFETCH(int, Interval);
    QFETCH(qint64, From);
    QFETCH(qint64, Last);
    QFETCH(int, Count);
    const TDueRule Rule{Semester, StartJahr, Interval};
    const std::vector<std::int64_t> Expected = LiteralSteps(Rule, From, Last);
    // Holds the reference to the row's own count, so the comparison below cannot pass merely
    // because both sides came out empty.
    QCOMPARE(int(Expected.size()), Count);
    std::vector<std::int64_t> Steps;
    ForEachDueNumber(Rule, From, Last, [&Steps](std::int64_t N) {
        Steps.push_back(N);
        return true;
    });
    QCOMPARE(Steps, Expected);
    // The first of them is what FirstDueNumber finds from the same place.
    if (!Expected.empty())
        QCOMPARE(FirstDueNumber(Rule, std::max<std::int64_t>(From, 1)), Expected.front());
}

void TstDueRule::numbersNameTheirSemesters_data()
{
    QTest::addColumn<int>("StartJahr");
    QTest::addColumn<int>("Semester"); // index
    QTest::addColumn<qint64>("Year");
    QTest::addColumn<qint64>("Number");

    QTest::newRow("summer of the start year is 1") << 2026 << 0 << qint64(2026) << qint64(1);
    QTest::newRow("winter of the start year is 2") << 2026 << 1 << qint64(2026) << qint64(2);
    QTest::newRow("a summer years later") << 2020 << 0 << qint64(2027) << qint64(15);
    // 2 * (INT_MAX - INT_MIN) + 2 = 2^33, which only 64-bit arithmetic can hold.
    QTest::newRow("the whole range of stored years") << INT_MIN << 1 << qint64(INT_MAX) << qint64(8589934592);
}

void TstDueRule::numbersNameTheirSemesters()
{
    QFETCH(int, StartJahr);
    QFETCH(int, Semester);
    QFETCH(qint64, Year);
    QFETCH(qint64, Number);
    const TDueRule Rule{1, StartJahr, 1};
    // The two checks go opposite ways, semester to number and back, so an offset wrong in one
    // direction cannot hide.
    QCOMPARE(DueNumber(Rule, SemesterOfIndex(Semester), Year), Number);
    QVERIFY(SemesterOfDueNumber(Rule, Number) == (TSemesterYear{SemesterOfIndex(Semester), Year}));
}

// A visitor that asks for no more ends the steps there, even for a rule that never ends.
void TstDueRule::visitEndsTheSteps()
{
    int Visits = 0;
    // The visit that returns false is counted as well: the first two return true, the third ends
    // the steps.
    ForEachDueNumber(TDueRule{1, 2020, 1}, 1, std::numeric_limits<std::int64_t>::max() / 2,
                     [&Visits](std::int64_t) { return ++Visits < 3; });
    QCOMPARE(Visits, 3);
}

QTEST_APPLESS_MAIN(TstDueRule)
#include "tst_duerule.moc"
