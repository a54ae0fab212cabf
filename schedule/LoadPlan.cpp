// SPDX-License-Identifier: GPL-3.0-or-later
#include "schedule/LoadPlan.h"

#include <algorithm>
#include <limits>

// Counts how many evaluations fall due in each semester of a twelve-semester plan and finds the
// start that spreads them best. DueMask turns a subject's rule into bits, AddMask adds those bits
// to the counters, and the load functions decide which subjects are fed in. EvenestStart adds a
// trial rule's mask to a copy of such counts and compares the outcomes. Bit k, counter k and
// offset k mean the same semester, so everything combined must share one starting semester and
// year.
TPlanSemester PlanSemester(std::int32_t SemesterIndex, std::int32_t Year, std::size_t Offset)
{
    const TSemesterYear S = SemesterAfter(SemesterOfIndex(SemesterIndex), Year, std::int64_t(Offset));
    return {::SemesterIndex(S.Semester), S.Year};
}

std::uint32_t DueMask(const TDueRule &Rule, std::int32_t SemesterIndex, std::int32_t Year)
{
    const std::int64_t First = DueNumber(Rule, SemesterIndex, Year);
    // The semesters of the plan whose year still fits a stored year.
    const std::int64_t Fitting =
        2 * (std::int64_t(std::numeric_limits<std::int32_t>::max()) - Year) + 2 - SemesterIndex;
    // With Year at the int32 maximum, Fitting is 2 from a summer and 1 from a winter semester,
    // which cuts the range short. The sum needs 64 bits: twice the distance from an ordinary year
    // to that maximum overflows int32.
    const std::int64_t Last = First + std::min<std::int64_t>(std::int64_t(PlanLength), Fitting) - 1;
    std::uint32_t Mask = 0;
    ForEachDueNumber(Rule, First, Last, [&](std::int64_t Number) {
        // Counting from First puts the starting semester at bit 0 and keeps the shift at 11 or
        // less.
        Mask |= 1U << (Number - First);
        return true;
    });
    return Mask;
}

std::uint32_t DueMask(const TFachRec &Fach, std::int32_t SemesterIndex, std::int32_t Year)
{
    return DueMask(DueRuleOf(Fach), SemesterIndex, Year);
}

namespace {

void AddMask(TPlanCounts &Counts, std::uint32_t Mask)
{
    for (std::size_t K = 0; K < PlanLength; ++K)
        Counts[K] += (Mask >> K) & 1U;
}

// Visit(Fach) for every subject of Profs but those of professor Skip, by index.
template <class TVisit>
void ForEachFach(const TDynaArray &Profs, std::optional<std::uint32_t> Skip, const TVisit &Visit)
{
    for (std::uint32_t P = 0; P < Profs.Count(); ++P) {
        const TProfRec &Prof = ProfAt(Profs, P);
        // A Skip that matches no index leaves every professor in.
        if (!Prof.Faecher || (Skip && *Skip == P))
            continue;
        for (std::uint32_t F = 0; F < Prof.Faecher->Count(); ++F)
            Visit(FachAt(*Prof.Faecher, F));
    }
}

} // namespace

TPlanCounts LoadPlan(const TDynaArray &Profs, std::int32_t SemesterIndex, std::int32_t Year)
{
    TPlanCounts Counts{};
    ForEachFach(Profs, std::nullopt,
                [&](const TFachRec &Fach) { AddMask(Counts, DueMask(Fach, SemesterIndex, Year)); });
    return Counts;
}

TLoadPlan LoadPlanWithLabels(const TDynaArray &Profs, std::int32_t SemesterIndex, std::int32_t Year)
{
    TLoadPlan Plan;
    ForEachFach(Profs, std::nullopt, [&](const TFachRec &Fach) {
        const std::uint32_t Mask = DueMask(Fach, SemesterIndex, Year);
        for (std::size_t K = 0; K < PlanLength; ++K) {
            if (!((Mask >> K) & 1U))
                continue;
            // Counter and labels grow together, so Counts[K] equals the size of Labels[K].
            ++Plan.Counts[K];
            Plan.Labels[K].emplace_back(*Fach.Kuerzel ? Fach.Kuerzel : Fach.Name);
        }
    });
    return Plan;
}

TPlanCounts DialogLoad(const TDynaArray *Profs, std::optional<std::uint32_t> Replaced,
                       const std::vector<TFachValues> &Rows, std::int32_t SemesterIndex, std::int32_t Year)
{
    TPlanCounts Counts{};
    if (Profs)
        ForEachFach(*Profs, Replaced,
                    [&](const TFachRec &Fach) { AddMask(Counts, DueMask(Fach, SemesterIndex, Year)); });
    for (const TFachValues &Row : Rows) {
        AddMask(Counts, DueMask(TDueRule{Row.Semester, Row.StartJahr, Row.Interval}, SemesterIndex, Year));
    }
    return Counts;
}

std::optional<std::size_t> EvenestStart(const TPlanCounts &Load, std::int32_t Interval, std::int32_t SemesterIndex,
                                        std::int32_t Year, std::int32_t LastYear)
{
    if (Interval < 1)
        return std::nullopt;
    // A start Interval or more semesters on would only repeat an earlier candidate's rhythm with
    // its first dates left out.
    const std::size_t Candidates = std::min<std::size_t>(std::size_t(Interval), PlanLength);
    std::optional<std::size_t> Best;
    std::size_t BestMax = 0;
    std::uint64_t BestSquares = 0;
    for (std::size_t C = 0; C < Candidates; ++C) {
        const TSemesterYear Start = SemesterAfter(SemesterOfIndex(SemesterIndex), Year, std::int64_t(C));
        // Starts only get later, so no further candidate can pass either; the check also makes the
        // cast to int32 below lossless.
        if (Start.Year > LastYear)
            break;
        const TDueRule Rule{SemesterCode(Start.Semester), static_cast<std::int32_t>(Start.Year), Interval};
        TPlanCounts Counts = Load;
        AddMask(Counts, DueMask(Rule, SemesterIndex, Year));
        const std::size_t Max = *std::max_element(Counts.begin(), Counts.end());
        std::uint64_t Squares = 0;
        for (const std::size_t N : Counts)
            Squares += std::uint64_t(N) * N;
        // Strict comparisons keep the earlier start on a full tie. With Load 2, 0, 1 and then
        // zeros and Interval 2, offset 0 gives a maximum of 3 and offset 1 a maximum of 2, so 1
        // wins.
        if (!Best || Max < BestMax || (Max == BestMax && Squares < BestSquares)) {
            Best = C;
            BestMax = Max;
            BestSquares = Squares;
        }
    }
    return Best;
}
