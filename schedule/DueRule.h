// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/ProfRec.h"
#include "model/Semester.h"

#include <algorithm>
#include <cstdint>
#include <limits>

// When a subject falls due: at its stored start, code Semester (1 summer, 2 winter) of StartJahr, and
// then every Interval semesters from there. Any stored values are taken: odd codes, any years, any
// interval; one below 1 never moves on, so such a subject is due at its stored start alone.
struct TDueRule
{
    std::int32_t Semester;
    std::int32_t StartJahr;
    std::int32_t Interval;

    bool operator==(const TDueRule &) const = default;
};

inline TDueRule DueRuleOf(const TFachRec &Fach)
{
    return {Fach.Semester, Fach.StartJahr, Fach.Interval};
}

// Semesters are numbered from the rule's start year on: the summer of the start year is 1, its winter 2,
// the next summer 3, and so on; semesters before the start year have numbers below 1. Stepping k times
// from the start gives the raw code Semester + k * Interval, and carrying codes above 2 into the year
// lands on the semester of exactly that number. So the rule falls due in number N when N is the stored
// start (a code of 1 or 2) or N = Semester + k * Interval for a k >= 1, and never before the start year.
// Every number here is 64 bits wide: no sum or difference of stored values wraps.
inline std::int64_t DueNumber(const TDueRule &Rule, std::int32_t SemesterIndex, std::int64_t Year)
{
    return 2 * (Year - Rule.StartJahr) + SemesterIndex + 1;
}
inline std::int64_t DueNumber(const TDueRule &Rule, TSemester Semester, std::int64_t Year)
{
    return DueNumber(Rule, SemesterIndex(Semester), Year);
}

// The semester numbered Number (see DueNumber); Number is at least 1.
inline TSemesterYear SemesterOfDueNumber(const TDueRule &Rule, std::int64_t Number)
{
    return SemesterAfter(TSemester::SS, Rule.StartJahr, Number - 1);
}

// What FirstDueNumber gives when no step is left: a number beyond every semester's.
constexpr std::int64_t NoDueNumber = std::numeric_limits<std::int64_t>::max();

// The first number at or after From at which Rule stands: the stored start when its code is at most 2 (a
// code above 2 names a later year only once a step carried it), or a step k >= 1 from it; NoDueNumber
// when no step is left (an interval below 1). From may be any number: a caller that asks about the
// semesters of its years starts at 1 at the earliest.
inline std::int64_t FirstDueNumber(const TDueRule &Rule, std::int64_t From)
{
    const std::int64_t Semester = Rule.Semester;
    if (Semester <= 2 && Semester >= From)
        return Semester;
    if (Rule.Interval < 1)
        return NoDueNumber;
    const std::int64_t Interval = Rule.Interval;
    const std::int64_t Lowest = std::max(From, Semester + 1);
    return Semester + (Lowest - Semester + Interval - 1) / Interval * Interval;
}

// Visit(N) for each number N from max(From, 1) to Last at which Rule falls due, in order, while Visit
// returns true. The cost depends on how often the rule falls due there, not on the distance to its start.
template <class TVisit>
void ForEachDueNumber(const TDueRule &Rule, std::int64_t From, std::int64_t Last, const TVisit &Visit)
{
    // Without a step, one beyond every number ends the loop after the stored start; no sum of it wraps.
    const std::int64_t Step = Rule.Interval >= 1 ? Rule.Interval : std::int64_t(1) << 62;
    for (std::int64_t N = FirstDueNumber(Rule, std::max<std::int64_t>(From, 1)); N <= Last; N += Step)
        if (!Visit(N))
            return;
}
