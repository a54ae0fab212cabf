// SPDX-License-Identifier: GPL-3.0-or-later
#include "schedule/ListSemester.h"

#include <QTest>

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <random>

namespace {

// The plain scan that steps from the start semester by semester, which IsDue's closed form must agree
// with: too slow for the program, simple enough to be right by inspection. Mathematical integers (64 bits
// never wrap for the values used here). Only meaningful for intervals of 1 or more: below that it never
// ends. Gives nullopt once Budget loop rounds are used up.
std::optional<bool> LiteralScan(std::int64_t Semester, std::int64_t StartJahr, std::int64_t Interval,
                                std::int64_t SemesterIndex, std::int64_t Year, std::int64_t Budget)
{
    const std::int64_t Target = SemesterIndex + 1;
    std::int64_t Code = Semester;
    std::int64_t Jahr = StartJahr;
    bool Due = false;
    for (;;) {
        if (Code == Target && Jahr == Year)
            Due = true;
        Code += Interval;
        while (Code > 2) {
            Code -= 2;
            Jahr += 1;
            if (--Budget < 0)
                return std::nullopt;
        }
        if (--Budget < 0)
            return std::nullopt;
        if (Jahr > Year)
            return Due;
    }
}

// A subject whose interval is below 1 is due at its stored start only.
bool StartOnly(std::int64_t Semester, std::int64_t StartJahr, std::int64_t SemesterIndex, std::int64_t Year)
{
    return Semester == SemesterIndex + 1 && StartJahr == Year;
}

struct TRow
{
    std::int32_t Semester, StartJahr, Interval, SemesterIndex, Year;
};

QByteArray Describe(const TRow &R)
{
    return QByteArray("Semester ") + QByteArray::number(R.Semester) + " StartJahr " + QByteArray::number(R.StartJahr) +
           " Interval " + QByteArray::number(R.Interval) + " SemesterIndex " + QByteArray::number(R.SemesterIndex) +
           " Year " + QByteArray::number(R.Year);
}

bool Due(const TRow &R)
{
    const TFachRec Fach{nullptr, nullptr, R.Semester, R.StartJahr, R.Interval};
    return IsDue(Fach, R.SemesterIndex, R.Year);
}

std::int32_t Clamp32(std::int64_t V)
{
    return std::int32_t(std::clamp<std::int64_t>(V, INT_MIN, INT_MAX));
}

// Random subjects and selections whose literal scan stays affordable; the caller rejects the rest.
class TRowGenerator
{
public:
    TRow Next()
    {
        TRow R;
        R.SemesterIndex = Index();
        const int Kind = Pick(100);
        if (Kind < 50) { // ordinary years, any code
            R.Semester = Code();
            R.StartJahr = Range(1900, 2100);
            R.Interval = Chance(10) ? Range(13, 500) : Range(1, 12);
            R.Year = Clamp32(std::int64_t(R.StartJahr) + Range(-3, 40));
        } else if (Kind < 65) { // years at the ends of the range and around zero
            const std::int64_t Anchors[] = {INT_MIN, INT_MAX, 0, -1, -100000, 100000};
            R.Semester = Code();
            R.StartJahr = Clamp32(Anchors[Pick(6)] + Range(-40, 40));
            R.Interval = Chance(10) ? Range(13, 500) : Range(1, 12);
            R.Year = Clamp32(std::int64_t(R.StartJahr) + Range(-3, 40));
        } else if (Kind < 73) { // selected year anywhere before the start year, even far
            R.Semester = Chance(20) ? Extreme() : Code();
            R.StartJahr = Range(INT_MIN + 1, INT_MAX);
            R.Year = Range(INT_MIN, R.StartJahr - 1);
            R.Interval = Chance(30) ? Range(1, INT_MAX) : LogRange(1 << 14);
        } else if (Kind < 85) { // large intervals, short distances
            R.Semester = Code();
            R.StartJahr = Chance(50) ? Range(1900, 2100) : Range(INT_MIN, INT_MAX);
            R.Interval = LogRange(1 << 14);
            R.Year = Clamp32(std::int64_t(R.StartJahr) + Range(-2, 6));
        } else if (Kind < 95) { // aimed at a position k steps on, or just beside it
            R.Semester = Code();
            R.StartJahr = Chance(50) ? Range(1900, 2100) : Range(INT_MIN, INT_MAX);
            R.Interval = LogRange(1 << 12);
            const std::int64_t Raw = std::int64_t(R.Semester) + Range(0, 4) * std::int64_t(R.Interval);
            const std::int64_t Carry = std::max<std::int64_t>(0, (Raw - 2 + 1) / 2);
            R.Year = Clamp32(R.StartJahr + Carry + (Chance(70) ? 0 : Range(-1, 1)));
            R.SemesterIndex = std::int32_t(Raw - 2 * Carry - 1 + (Chance(80) ? 0 : Range(-1, 1)));
        } else { // intervals below 1, often selecting the start semester
            R.Semester = Chance(10) ? Extreme() : Code();
            R.StartJahr = Chance(50) ? Range(1900, 2100) : Range(INT_MIN, INT_MAX);
            R.Interval = Chance(50) ? 0 : Chance(50) ? Range(-10, -1) : Range(INT_MIN, -1);
            R.Year = Chance(50) ? R.StartJahr : Clamp32(std::int64_t(R.StartJahr) + Range(-3, 40));
            if (Chance(50) && R.Semester > INT_MIN)
                R.SemesterIndex = R.Semester - 1;
        }
        return R;
    }

private:
    std::mt19937_64 Engine{20080101};

    std::int64_t Range(std::int64_t Low, std::int64_t High)
    {
        return std::uniform_int_distribution<std::int64_t>(Low, High)(Engine);
    }
    int Pick(int N) { return int(Range(0, N - 1)); }
    bool Chance(int Percent) { return Pick(100) < Percent; }
    // 1 to Max, small values as likely as large magnitudes.
    std::int32_t LogRange(std::int32_t Max)
    {
        const double Log = std::uniform_real_distribution<double>(0, std::log(double(Max)))(Engine);
        return std::int32_t(std::clamp<std::int64_t>(std::int64_t(std::exp(Log)), 1, Max));
    }
    std::int32_t Extreme()
    {
        const std::int32_t Values[] = {INT_MIN, INT_MIN + 1, -1000000, 1000000, INT_MAX - 1, INT_MAX};
        return Values[Pick(6)];
    }
    std::int32_t Code() { return Chance(60) ? std::int32_t(Range(1, 2)) : std::int32_t(Range(-5, 7)); }
    std::int32_t Index()
    {
        if (Chance(85))
            return std::int32_t(Range(0, 1));
        const std::int32_t Odd[] = {-7, -2, -1, 2, 3, 6, INT_MIN, INT_MAX};
        return Odd[Pick(8)];
    }
};

} // namespace

class TestDueDate : public QObject
{
    Q_OBJECT

private slots:
    void literalScanFollowsTheSemesterNumbers();
    void agreesWithTheLiteralScanOnRandomSubjects();
    void extremeRowsAgreeWithTheLiteralScan_data();
    void extremeRowsAgreeWithTheLiteralScan();
};

// The reference itself, checked against the plain rule for codes 1 and 2: due exactly when the selected
// semester number 2 * year + code - 1 is not below the start's and differs from it by a multiple of Interval.
void TestDueDate::literalScanFollowsTheSemesterNumbers()
{
    for (int Semester = 1; Semester <= 2; ++Semester)
        for (int Interval = 1; Interval <= 7; ++Interval)
            for (int Year = 1995; Year <= 2030; ++Year)
                for (int Index = 0; Index <= 1; ++Index) {
                    const int Start = 2 * 2000 + Semester - 1;
                    const int Selected = 2 * Year + Index;
                    const bool Expected = Selected >= Start && (Selected - Start) % Interval == 0;
                    const auto Literal = LiteralScan(Semester, 2000, Interval, Index, Year, 1 << 20);
                    QVERIFY(Literal.has_value());
                    QCOMPARE(*Literal, Expected);
                    QCOMPARE(Due({Semester, 2000, Interval, Index, Year}), Expected);
                }
}

void TestDueDate::agreesWithTheLiteralScanOnRandomSubjects()
{
    constexpr int Rows = 200000;
    constexpr std::int64_t Budget = 1 << 16;
    TRowGenerator Generator;
    QList<QByteArray> Mismatches;
    int Accepted = 0, Rejected = 0;
    int DueRows = 0, DueOddCode = 0, DueFarYears = 0, DueLargeInterval = 0, OddIndex = 0, BelowOne = 0, BelowOneDue = 0,
        FarBefore = 0;
    while (Accepted < Rows) {
        const TRow R = Generator.Next();
        std::optional<bool> Expected;
        if (R.Interval < 1)
            Expected = StartOnly(R.Semester, R.StartJahr, R.SemesterIndex, R.Year);
        else
            Expected = LiteralScan(R.Semester, R.StartJahr, R.Interval, R.SemesterIndex, R.Year, Budget);
        if (!Expected) {
            ++Rejected;
            continue;
        }
        ++Accepted;
        const bool Actual = Due(R);
        if (Actual != *Expected && Mismatches.size() < 10)
            Mismatches << Describe(R) + (*Expected ? " is due" : " is not due");
        if (R.SemesterIndex < 0 || R.SemesterIndex > 1)
            ++OddIndex;
        if (std::int64_t(R.StartJahr) - R.Year > 1000000)
            ++FarBefore;
        if (R.Interval < 1) {
            ++BelowOne;
            BelowOneDue += *Expected;
        } else if (*Expected) {
            ++DueRows;
            DueOddCode += R.Semester < 1 || R.Semester > 2;
            DueFarYears += R.StartJahr < -1000000000 || R.StartJahr > 1000000000;
            DueLargeInterval += R.Interval >= 1000;
        }
    }
    qInfo("%d rows, %d rejected as too long to scan; due: %d (odd code %d, far years %d, interval >= 1000 %d); "
          "odd index %d; year far before start %d; interval below 1: %d (%d at their start)",
          Accepted, Rejected, DueRows, DueOddCode, DueFarYears, DueLargeInterval, OddIndex, FarBefore, BelowOne,
          BelowOneDue);
    QVERIFY2(Mismatches.isEmpty(), Mismatches.join('\n').constData());
    // The table must reach every kind of row it is meant to cover.
    QVERIFY(DueRows > 20000);
    QVERIFY(DueOddCode > 1000);
    QVERIFY(DueFarYears > 1000);
    QVERIFY(DueLargeInterval > 100);
    QVERIFY(OddIndex > 10000);
    QVERIFY(FarBefore > 5000);
    QVERIFY(BelowOneDue > 1000);
    QVERIFY(Rejected < Rows / 10);
}

void TestDueDate::extremeRowsAgreeWithTheLiteralScan_data()
{
    QTest::addColumn<int>("Semester");
    QTest::addColumn<int>("StartJahr");
    QTest::addColumn<int>("Interval");
    QTest::addColumn<int>("SemesterIndex");
    QTest::addColumn<int>("Year");

    // Cheap for the literal scan: the first step already lies beyond the selected year.
    QTest::newRow("smallest code, largest interval, year before start") << INT_MIN << 5 << INT_MAX << 0 << 4;
    QTest::newRow("smallest code and year, largest selected year index")
        << INT_MIN << INT_MIN << 1 << INT_MAX << INT_MIN;
    QTest::newRow("start at the largest year, SS") << 1 << INT_MAX << 1 << 0 << INT_MAX;
    QTest::newRow("start at the largest year, WS") << 1 << INT_MAX << 1 << 1 << INT_MAX;
    QTest::newRow("start at the largest year, code 3") << 3 << INT_MAX << 7 << 2 << INT_MAX;
    QTest::newRow("largest code at the smallest year, index of it")
        << INT_MAX << INT_MIN << 1 << INT_MAX - 1 << INT_MIN;
    QTest::newRow("smallest code, interval reaching 0") << INT_MIN << 0 << INT_MAX << -1 << 0;
    QTest::newRow("smallest code, interval reaching 1") << INT_MIN + 1 << 0 << INT_MAX << 0 << 0;
    QTest::newRow("smallest selected index") << 1 << 0 << 1 << INT_MIN << 0;
    QTest::newRow("smallest year selected, start at the largest") << 2 << INT_MAX << 3 << 1 << INT_MIN;
    // Costly for the literal scan (about 2^30 rounds each), so only a few.
    QTest::newRow("largest interval, one step on") << 1 << 0 << INT_MAX << 1 << (1 << 30) - 1;
    QTest::newRow("largest interval, beside the step") << 1 << 0 << INT_MAX << 0 << (1 << 30) - 1;
    QTest::newRow("largest code, carried into the year") << INT_MAX << 0 << 1 << 1 << (1 << 30) - 1;
    QTest::newRow("largest code, one semester later") << INT_MAX << 0 << 1 << 0 << (1 << 30);
}

void TestDueDate::extremeRowsAgreeWithTheLiteralScan()
{
    QFETCH(int, Semester);
    QFETCH(int, StartJahr);
    QFETCH(int, Interval);
    QFETCH(int, SemesterIndex);
    QFETCH(int, Year);

    const auto Literal = LiteralScan(Semester, StartJahr, Interval, SemesterIndex, Year, std::int64_t(1) << 32);
    QVERIFY(Literal.has_value());
    QCOMPARE(Due({Semester, StartJahr, Interval, SemesterIndex, Year}), *Literal);
}

QTEST_GUILESS_MAIN(TestDueDate)
#include "tst_duedate.moc"
