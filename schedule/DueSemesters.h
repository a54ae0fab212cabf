// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/ProfRec.h"
#include "model/Semester.h"
#include "schedule/DueRule.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The first Count semesters in which Rule falls due, from Semester of Year on (that semester included),
// in their order; fewer when the years run past what a 32-bit year holds. The due numbers are stepped
// directly (DueRule.h), so the cost depends on Count alone, not on the years between the start, the
// given semester and the answers.
std::vector<TSemesterYear> NextDueSemesters(const TDueRule &Rule, TSemester Semester, std::int64_t Year,
                                            std::size_t Count);

// A semester of a year: SemesterIndex 0 for the summer, 1 for the winter semester.
struct TDueSemester
{
    std::int32_t SemesterIndex;
    std::int32_t Year;

    bool operator==(const TDueSemester &) const = default;
};

// As above for a stored subject from semester SemesterIndex (0 or 1) of Year.
std::vector<TDueSemester> NextDueSemesters(const TFachRec &Fach, std::int32_t SemesterIndex, std::int32_t Year,
                                           std::size_t Count);
