#pragma once

#include "model/ProfRec.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A semester of a year: SemesterIndex 0 for the summer, 1 for the winter semester.
struct TDueSemester
{
    std::int32_t SemesterIndex;
    std::int32_t Year;

    bool operator==(const TDueSemester &) const = default;
};

// The first Count semesters in which Fach falls due by IsDue, from semester SemesterIndex of Year on
// (that semester included), in their order; fewer when the years run past what a 32-bit year holds.
// The due positions are worked out directly, so the cost depends on Count alone, not on the years
// between the start, the given semester and the answers.
std::vector<TDueSemester> NextDueSemesters(const TFachRec &Fach, std::int32_t SemesterIndex, std::int32_t Year,
                                           std::size_t Count);

// How a semester is named: "SS 2027" for a summer, "WS 2026/2027" for a winter semester.
std::string SemesterName(std::int32_t SemesterIndex, std::int64_t Year);
