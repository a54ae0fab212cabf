// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/DynaArray.h"
#include "model/FachValues.h"
#include "model/ProfRec.h"
#include "model/Semester.h"
#include "schedule/DueRule.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

// The plan looks this many semesters ahead, the first one included.
constexpr std::size_t PlanLength = 12;

// A semester of the plan: SemesterIndex 0 for the summer, 1 for the winter semester. The year is wide
// enough for a plan that starts in the last years a stored year can hold.
struct TPlanSemester
{
    std::int32_t SemesterIndex;
    std::int64_t Year;

    bool operator==(const TPlanSemester &) const = default;
};

// The semester Offset places after semester SemesterIndex (0 or 1) of Year, by SemesterAfter.
TPlanSemester PlanSemester(std::int32_t SemesterIndex, std::int32_t Year, std::size_t Offset);

// How many evaluations fall due in each semester of a plan, the first semester at index 0.
using TPlanCounts = std::array<std::size_t, PlanLength>;

// The semesters of the plan that starts with semester SemesterIndex (0 or 1) of Year in which Rule falls
// due, as bits: bit k for the semester k places on. Stepped by ForEachDueNumber, so the cost depends on
// how often it falls due alone. A semester whose year lies beyond what a stored year can hold is never due.
std::uint32_t DueMask(const TDueRule &Rule, std::int32_t SemesterIndex, std::int32_t Year);
std::uint32_t DueMask(const TFachRec &Fach, std::int32_t SemesterIndex, std::int32_t Year);

// The counts of the plan for every subject of Profs (TProfRec records), in one pass by index: no walk
// position and no cursor variable moves. Each count equals CountDue for its semester.
TPlanCounts LoadPlan(const TDynaArray &Profs, std::int32_t SemesterIndex, std::int32_t Year);

// The plan with what falls due: for each semester the abbreviation of each due subject, or its name
// when it has none, professors and subjects in array order (8-bit characters as stored).
struct TLoadPlan
{
    TPlanCounts Counts{};
    std::array<std::vector<std::string>, PlanLength> Labels;
};
TLoadPlan LoadPlanWithLabels(const TDynaArray &Profs, std::int32_t SemesterIndex, std::int32_t Year);

// The load a subject being edited in the professor dialog is planned against: every subject of Profs
// except those of professor Replaced (its saved subjects, which the dialog's rows stand in for; none for
// a new professor or one no longer there), plus the subjects of Rows (the dialog's other rows). Without
// Profs, the rows alone.
TPlanCounts DialogLoad(const TDynaArray *Profs, std::optional<std::uint32_t> Replaced,
                       const std::vector<TFachValues> &Rows, std::int32_t SemesterIndex, std::int32_t Year);

// The start that evens the load out for a subject evaluated every Interval semesters, as an offset
// into the plan of Load that starts with semester SemesterIndex of Year: of the first min(Interval, 12)
// semesters, the one whose due semesters, added to Load, give the smallest largest count; ties go to
// the smallest sum of the squared counts, then to the earlier start. A start in a year after LastYear
// is not proposed. None for an Interval below 1, or when no start is left.
std::optional<std::size_t> EvenestStart(const TPlanCounts &Load, std::int32_t Interval, std::int32_t SemesterIndex,
                                        std::int32_t Year,
                                        std::int32_t LastYear = std::numeric_limits<std::int32_t>::max());
