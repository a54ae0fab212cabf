// SPDX-License-Identifier: GPL-3.0-or-later
// The plan of the coming semesters and the start that evens it out, both checked against the due rule
// itself (IsDue), asked semester by semester.
#include "schedule/ListSemester.h"
#include "schedule/LoadPlan.h"
#include "tests/support/ModelFixture.h"

#include <QTest>

#include <climits>
#include <random>
#include <vector>

using TFaecher = std::vector<TFachValues>;
using TModel = std::vector<TFaecher>; // one subject list per professor
// QFETCH and addColumn pass the model through Qt's meta-type system, which has to know the type
// first. The macro belongs at global scope, so it stands before the unnamed namespace.
Q_DECLARE_METATYPE(TModel)

namespace {

// The full name is built from the abbreviation ("A" gives "Fach A"), so the two texts always
// differ and a label taken from the wrong one would show.
TFachValues Fach(const char *Kuerzel, std::int32_t Semester, std::int32_t StartJahr, std::int32_t Interval)
{
    return {std::string("Fach ") + Kuerzel, Kuerzel, Semester, StartJahr, Interval};
}

// Every professor gets the same name, so only the position in the list tells them apart. The Skip
// index of the scans and of DialogLoad relies on that position matching the one in Model.
void Fill(TModelFixture &M, const TModel &Model)
{
    for (const TFaecher &Faecher : Model)
        ::AddProf(M.Profs, M.CurProf, M.CurFach, "Prof", Faecher);
}

// The semester Offset places on, stepped one semester at a time.
void StepSemesters(std::int32_t &Index, std::int64_t &Year, std::size_t Offset)
{
    // The year grows only on leaving a winter semester (index 1). Three steps from WS 2027 pass SS
    // 2028 and WS 2028 and end at SS 2029. The 64-bit year lets a plan step past INT_MAX without
    // overflow.
    for (std::size_t K = 0; K < Offset; ++K) {
        if (Index == 1)
            ++Year;
        Index = 1 - Index;
    }
}

bool ScanDue(const TFachValues &F, std::int32_t Index, std::int64_t Year)
{
    // IsDue takes a 32-bit year, so a later one would wrap in the cast below. Such semesters count
    // as not due, which is also what the plan is held to.
    if (Year > INT_MAX)
        return false;
    // Only semester code, start year and interval are filled in. The two leading members stay
    // null, so the rule has to decide from the numbers alone.
    const TFachRec Rec{nullptr, nullptr, F.Semester, F.StartJahr, F.Interval};
    return IsDue(Rec, Index, std::int32_t(Year));
}

// The counts of the 12 semesters, each asked of IsDue for every subject but those of professor Skip
// (-1: none), plus Extra.
TPlanCounts ScanCounts(const TModel &Model, int Skip, const TFaecher &Extra, std::int32_t Index, std::int32_t Year)
{
    TPlanCounts Counts{};
    for (std::size_t K = 0; K < PlanLength; ++K) {
        // Each place is stepped afresh from the first semester, independent of the arithmetic in
        // PlanSemester and DueMask, so an error there cannot hide in the expected values too.
        std::int32_t I = Index;
        std::int64_t Y = Year;
        StepSemesters(I, Y, K);
        for (int P = 0; P < int(Model.size()); ++P)
            if (P != Skip)
                for (const TFachValues &F : Model[P])
                    Counts[K] += ScanDue(F, I, Y);
        for (const TFachValues &F : Extra)
            Counts[K] += ScanDue(F, I, Y);
    }
    return Counts;
}

// Joining the counts into one text makes a failed QCOMPARE print the whole plan of both sides
// instead of one differing element.
QString Show(const TPlanCounts &Counts)
{
    QStringList Parts;
    for (const std::size_t N : Counts)
        Parts << QString::number(N);
    return Parts.join(' ');
}

// Every start the candidates allow, tried on the scanned counts, chosen by the rules of the proposal.
std::optional<std::size_t> BruteForceStart(const TModel &Model, int Skip, const TFaecher &Rows, std::int32_t Interval,
                                           std::int32_t Index, std::int32_t Year)
{
    std::optional<std::size_t> Best;
    std::size_t BestMax = 0;
    std::uint64_t BestSquares = 0;
    // A start at Interval or later would only drop earlier landings of a start already tried, so
    // the candidates end there or at the end of the plan. An interval of 0 or below leaves no
    // candidate and the result empty.
    for (std::size_t C = 0; C < std::size_t(std::max(Interval, 0)) && C < PlanLength; ++C) {
        std::int32_t I = Index;
        std::int64_t Y = Year;
        StepSemesters(I, Y, C);
        TFaecher With = Rows;
        // Semester codes are one above the index: 1 for summer, 2 for winter. The candidate is
        // added as an ordinary subject and everything is counted again, whereas EvenestStart gets
        // only the finished counts.
        With.push_back(Fach("NEU", I + 1, std::int32_t(Y), Interval));
        const TPlanCounts Counts = ScanCounts(Model, Skip, With, Index, Year);
        std::size_t Max = 0;
        std::uint64_t Squares = 0;
        for (const std::size_t N : Counts) {
            Max = std::max(Max, N);
            Squares += N * N;
        }
        // The strict comparisons keep the earlier start on a full tie. With no other load and
        // interval 5, start 0 lands in 0, 5 and 10 (maximum 1, squares 3) and start 2 in 2 and 7
        // (maximum 1, squares 2), so start 2 replaces it.
        if (!Best || Max < BestMax || (Max == BestMax && Squares < BestSquares)) {
            Best = C;
            BestMax = Max;
            BestSquares = Squares;
        }
    }
    return Best;
}

TModel RandomModel(std::mt19937 &Engine, std::int32_t Year)
{
    // The ranges go past the ordinary on purpose: semester codes other than 1 and 2, interval 0,
    // intervals longer than the 12 semesters, and starts both before and after the plan.
    // Professors without subjects and empty models occur as well.
    std::uniform_int_distribution<int> Profs(0, 6), Subjects(0, 5), Semester(-1, 4), Interval(0, 14),
        Jahr(Year - 12, Year + 7);
    TModel Model(Profs(Engine));
    for (TFaecher &Faecher : Model) {
        Faecher.resize(Subjects(Engine));
        for (TFachValues &F : Faecher)
            F = Fach("R", Semester(Engine), Jahr(Engine), Interval(Engine));
    }
    return Model;
}

} // namespace

// The slots build on each other: first the counts and the due mask are held against IsDue, then
// the labels against DueEntries, and last the proposed start against trying every candidate. Each
// slot builds its own data, so they can run alone or in any order.
class TestLoadPlan : public QObject
{
    Q_OBJECT

private slots:
    void countsMatchTheScan_data();
    void countsMatchTheScan();
    void dueMaskMatchesIsDue();
    void labelsNameTheDueSubjects();
    void proposalMatchesBruteForce();
    void ties_data();
    void ties();
    void noStartAfterTheLastYear();
};

void TestLoadPlan::countsMatchTheScan_data()
{
    QTest::addColumn<TModel>("model");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("year");

    // From SS 2027, A lands in every even place, B in 2, 5, 8 and 11, C from place 1 in every one,
    // and D in 8 alone. That makes 1 1 3 1 2 2 2 1 4 1 2 2.
    const TModel Usual{
        {Fach("A", 1, 2020, 2), Fach("B", 2, 2026, 3), Fach("C", 2, 2027, 1)}, {Fach("D", 1, 2031, 4)}, {}};
    QTest::newRow("empty model") << TModel{} << 0 << 2027;
    QTest::newRow("professors without subjects") << TModel{{}, {}} << 1 << 2027;
    QTest::newRow("usual subjects from a summer") << Usual << 0 << 2027;
    QTest::newRow("usual subjects from a winter") << Usual << 1 << 2027;
    QTest::newRow("interval 0: only the stored start")
        << TModel{{Fach("A", 1, 2028, 0), Fach("B", 2, 2027, 0), Fach("C", 1, 2026, 0), Fach("D", 2, 2040, 0)}} << 0
        << 2027;
    QTest::newRow("negative interval") << TModel{{Fach("A", 2, 2027, -3), Fach("B", 1, 2030, INT_MIN)}} << 1 << 2027;
    QTest::newRow("odd semester codes") << TModel{{Fach("A", 0, 2027, 2), Fach("B", 3, 2027, 1), Fach("C", -1, 2028, 3),
                                                   Fach("D", 7, 2025, 5), Fach("E", INT_MIN, 2027, 4),
                                                   Fach("F", INT_MAX, 2027, 1)}}
                                        << 0 << 2027;
    // A lands in place 0 and next in 12, just outside. B started 11 semesters before the plan, so
    // its interval of 13 puts it in place 2. For C, adding the interval to the start would
    // overflow 32 bits.
    QTest::newRow("intervals past the horizon")
        << TModel{{Fach("A", 1, 2027, 12), Fach("B", 2, 2021, 13), Fach("C", 1, 1900, INT_MAX)}} << 0 << 2027;
    QTest::newRow("start long ago, due now") << TModel{{Fach("A", 1, 1900, 7), Fach("B", 2, 1901, 11)}} << 1 << 9999;
    QTest::newRow("years at the lower bound")
        << TModel{{Fach("A", 1, INT_MIN, 1), Fach("B", 2, INT_MIN, 5), Fach("C", 1, INT_MIN + 2, 0)}} << 0 << INT_MIN;
    // From WS INT_MAX - 3 only seven semesters fit before the years run out; places 7 to 11 must
    // stay 0.
    QTest::newRow("plan runs past the last year")
        << TModel{{Fach("A", 1, INT_MAX - 3, 1), Fach("B", 2, INT_MAX, 1), Fach("C", 1, INT_MAX, 0)}} << 1
        << INT_MAX - 3;
    QTest::newRow("plan starts in the last year")
        << TModel{{Fach("A", 1, INT_MAX - 1, 1), Fach("B", 2, INT_MAX, 0)}} << 0 << INT_MAX;
    QTest::newRow("starts far ahead of the plan")
        << TModel{{Fach("A", 1, INT_MAX, 1), Fach("B", 2, 3000, 2)}} << 0 << 2027;
}

void TestLoadPlan::countsMatchTheScan()
{
    QFETCH(TModel, model);
    QFETCH(int, index);
    QFETCH(int, year);
    TModelFixture M;
    Fill(M, model);
    // Building the model goes through the cursor variables. Clearing them before the snapshot
    // gives the checks at the end a known state, in which a cursor moved by LoadPlan would show.
    M.CurProf = nullptr;
    M.CurFach = nullptr;
    const QByteArray Before = M.Snapshot();

    const TPlanCounts Counts = LoadPlan(M.Profs, index, year);
    QCOMPARE(Show(Counts), Show(ScanCounts(model, -1, {}, index, year)));
    // The list's own count agrees wherever a semester can be selected at all.
    for (std::size_t K = 0; K < PlanLength; ++K) {
        const TPlanSemester S = PlanSemester(index, year, K);
        // CountDue takes a 32-bit year, so places past INT_MAX are left out here; the scan above
        // has already covered them.
        if (S.Year <= INT_MAX)
            QCOMPARE(Counts[K], CountDue(M.Profs, S.SemesterIndex, std::int32_t(S.Year)));
    }
    // A reader: the records and the cursor variables stay as they were.
    QCOMPARE(M.Snapshot(), Before);
    QVERIFY(!M.CurProf);
    QVERIFY(!M.CurFach);
}

void TestLoadPlan::dueMaskMatchesIsDue()
{
    std::mt19937 Engine(2027);
    std::uniform_int_distribution<std::int32_t> Semester(-3, 5), Interval(-2, 30), Offset(-40, 20), Index(0, 1);
    for (int Round = 0; Round < 20000; ++Round) {
        // One round in a hundred starts within the last seven years before INT_MAX, so that the
        // plan runs over the end; the others stay at 2027.
        const std::int32_t Year = Round % 100 == 0 ? INT_MAX - Round % 7 : 2027;
        // The start year stays within what a stored year holds, also near the largest one.
        const std::int64_t Start = std::min<std::int64_t>(std::int64_t(Year) + Offset(Engine) / 2, INT_MAX);
        // The fixed seed keeps the sequence of the engine the same from run to run, and the
        // failure text carries the values needed to rebuild a case by hand.
        const TFachValues F = Fach("X", Semester(Engine), static_cast<std::int32_t>(Start), Interval(Engine));
        const std::int32_t I = Index(Engine);
        const TFachRec Rec{nullptr, nullptr, F.Semester, F.StartJahr, F.Interval};
        const std::uint32_t Mask = DueMask(Rec, I, Year);
        for (std::size_t K = 0; K < PlanLength; ++K) {
            std::int32_t SI = I;
            std::int64_t SY = Year;
            StepSemesters(SI, SY, K);
            if (bool((Mask >> K) & 1U) != ScanDue(F, SI, SY))
                QFAIL(qPrintable(QStringLiteral("semester %1 %2/%3 of code %4, start %5, interval %6")
                                     .arg(K)
                                     .arg(SI)
                                     .arg(SY)
                                     .arg(F.Semester)
                                     .arg(F.StartJahr)
                                     .arg(F.Interval)));
        }
        // The mask has one bit per semester of the plan, lowest first; the bits above must stay
        // clear.
        QCOMPARE(Mask >> PlanLength, 0U);
    }
}

void TestLoadPlan::labelsNameTheDueSubjects()
{
    TModelFixture M;
    M.AddProf("Weber", {Fach("AN", 1, 2027, 2), {"Statistik", "", 2, 2027, 3}});
    M.AddProf("Abel", {Fach("BW", 1, 2028, 1)});
    const TLoadPlan Plan = LoadPlanWithLabels(M.Profs, 0, 2027);
    QCOMPARE(Show(Plan.Counts), Show(LoadPlan(M.Profs, 0, 2027)));
    for (std::size_t K = 0; K < PlanLength; ++K) {
        const TPlanSemester S = PlanSemester(0, 2027, K);
        std::vector<std::string> Expected;
        for (const TDueEntry &Due : DueEntries(M.Profs, S.SemesterIndex, std::int32_t(S.Year)))
            Expected.push_back(Due.Kuerzel.empty() ? Due.Fach : Due.Kuerzel);
        QCOMPARE(Plan.Labels[K], Expected);
    }
    // Spot checks of the rule behind them: WS 2027/2028 has Statistik (no abbreviation) alone.
    QCOMPARE(Plan.Labels[1], std::vector<std::string>{"Statistik"});
    QCOMPARE(Plan.Labels[2], (std::vector<std::string>{"AN", "BW"}));
}

void TestLoadPlan::proposalMatchesBruteForce()
{
    std::mt19937 Engine(4711);
    std::uniform_int_distribution<int> Index(0, 1), Rows(0, 4), Coin(0, 2);
    for (int Round = 0; Round < 60; ++Round) {
        const std::int32_t SemesterIndex = Index(Engine);
        const std::int32_t Year = Round % 10 == 9 ? 9999 : 2027;
        const TModel Model = RandomModel(Engine, Year);
        TModelFixture M;
        Fill(M, Model);
        // The professor of the open dialog: a saved one whose rows replace its subjects, or a new one.
        const int Replaced = Model.empty() || Coin(Engine) == 0 ? -1 : int(Engine() % Model.size());
        const TModel Dialog = RandomModel(Engine, Year);
        TFaecher DialogRows = Dialog.empty() ? TFaecher{} : Dialog.front();
        // The minimum only ever shortens the list; growing it would add default-built subjects.
        DialogRows.resize(std::min<std::size_t>(DialogRows.size(), std::size_t(Rows(Engine))));
        const std::optional<std::uint32_t> Skip =
            Replaced < 0 ? std::nullopt : std::optional<std::uint32_t>(std::uint32_t(Replaced));

        const TPlanCounts Load = DialogLoad(&M.Profs, Skip, DialogRows, SemesterIndex, Year);
        QCOMPARE(Show(Load), Show(ScanCounts(Model, Replaced, DialogRows, SemesterIndex, Year)));
        // Up to 14, so that intervals longer than the plan are tried too, where the candidates are
        // capped at 12. From 1 on the brute force always finds a start, which makes reading
        // Expected without a check valid.
        for (std::int32_t Interval = 1; Interval <= 14; ++Interval) {
            const auto Expected = BruteForceStart(Model, Replaced, DialogRows, Interval, SemesterIndex, Year);
            const auto Got = EvenestStart(Load, Interval, SemesterIndex, Year);
            QVERIFY(Got.has_value());
            QVERIFY2(*Got == *Expected, qPrintable(QStringLiteral("round %1, interval %2: %3 instead of %4")
                                                       .arg(Round)
                                                       .arg(Interval)
                                                       .arg(*Got)
                                                       .arg(*Expected)));
        }
        QVERIFY(!EvenestStart(Load, 0, SemesterIndex, Year));
        QVERIFY(!EvenestStart(Load, -5, SemesterIndex, Year));
    }
}

void TestLoadPlan::ties_data()
{
    QTest::addColumn<TModel>("model");
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("start");

    // From SS 2027 on, an empty model: every start of interval 4 lands 3 times, so the earliest wins.
    QTest::newRow("equal rotations: the earliest") << TModel{} << 4 << 0;
    // Interval 5: starts 0 and 1 land 3 times, 2 to 4 twice; equal maxima, fewer squares from start 2.
    QTest::newRow("equal maxima: the smaller sum of squares") << TModel{} << 5 << 2;
    // One evaluation in SS 2027 and SS 2028: interval 2 started in WS avoids them.
    QTest::newRow("the smaller maximum first") << TModel{{Fach("A", 1, 2027, 2)}} << 2 << 1;
    // A full load in every semester: all starts tie everywhere.
    QTest::newRow("flat load") << TModel{{Fach("A", 1, 2027, 1)}} << 3 << 0;
    // Intervals above 12 land once in any of the 12 semesters: a semester without load is chosen.
    QTest::newRow("long interval: the first empty semester")
        << TModel{{Fach("A", 1, 2027, 1)}, {Fach("B", 1, 2027, 0), Fach("C", 2, 2027, 0)}} << 14 << 2;
}

void TestLoadPlan::ties()
{
    QFETCH(TModel, model);
    QFETCH(int, interval);
    QFETCH(int, start);
    TModelFixture M;
    Fill(M, model);
    const TPlanCounts Load = LoadPlan(M.Profs, 0, 2027);
    QCOMPARE(EvenestStart(Load, interval, 0, 2027), std::optional<std::size_t>(start));
    // The brute force is held to the same hand-worked start, so that it and EvenestStart cannot
    // merely share a mistake.
    QCOMPARE(BruteForceStart(model, -1, {}, interval, 0, 2027), std::optional<std::size_t>(start));
}

void TestLoadPlan::noStartAfterTheLastYear()
{
    // From SS 9999 on with 9999 as the last year: SS 9999 and WS 9999/10000 may start, SS 10000 not.
    TPlanCounts Load{};
    Load[0] = 5;
    Load[1] = 5;
    // Starts 0 and 1 both raise a 5 to 6 and tie, so the earlier wins. Without the limit start 2
    // is open as well; it lands in 2, 5, 8 and 11 and leaves the maximum at 5.
    QCOMPARE(EvenestStart(Load, 3, 0, 9999, 9999), std::optional<std::size_t>(0));
    QCOMPARE(EvenestStart(Load, 3, 0, 9999), std::optional<std::size_t>(2));
    // The first semester already lies after the last year, so no candidate is left and the result
    // is empty.
    QVERIFY(!EvenestStart(Load, 3, 1, 10000, 9999));
    // The rows alone, without a model.
    QCOMPARE(Show(DialogLoad(nullptr, std::nullopt, {Fach("A", 2, 9998, 2)}, 1, 9998)), "1 0 1 0 1 0 1 0 1 0 1 0");
}

// The tests need no window system, so a main without a GUI application is enough. The moc output
// is included below because the Q_OBJECT class is defined in this source and not in a header.
QTEST_GUILESS_MAIN(TestLoadPlan)
#include "tst_loadplan.moc"
