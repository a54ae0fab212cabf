// SPDX-License-Identifier: GPL-3.0-or-later
#include "schedule/DueSemesters.h"

#include <limits>

// Turns a rule's due numbers back into semesters, stopping at Count or at the last year 32 bits
// hold; the overload for stored subjects converts its arguments and results around this one.
std::vector<TSemesterYear> NextDueSemesters(const TDueRule &Rule, TSemester Semester, std::int64_t Year,
                                            std::size_t Count)
{
    std::vector<TSemesterYear> Result;
    // The visitor adds before it compares, so a count of 0 would still yield one semester.
    if (Count == 0)
        return Result;
    // The winter of the last year a stored year holds is the last semester handed out.
    const std::int64_t Last = DueNumber(Rule, TSemester::WS, std::numeric_limits<std::int32_t>::max());
    ForEachDueNumber(Rule, DueNumber(Rule, Semester, Year), Last, [&](std::int64_t Number) {
        Result.push_back(SemesterOfDueNumber(Rule, Number));
        return Result.size() < Count;
    });
    return Result;
}

std::vector<TDueSemester> NextDueSemesters(const TFachRec &Fach, std::int32_t SemesterIndex, std::int32_t Year,
                                           std::size_t Count)
{
    std::vector<TDueSemester> Result;
    // The cast loses nothing: no year precedes StartJahr or passes the 32-bit maximum.
    for (const TSemesterYear &Due : NextDueSemesters(DueRuleOf(Fach), SemesterOfIndex(SemesterIndex), Year, Count))
        Result.push_back({::SemesterIndex(Due.Semester), static_cast<std::int32_t>(Due.Year)});
    return Result;
}
