#include "schedule/DueSemesters.h"

#include "schedule/ListSemester.h"

#include <algorithm>
#include <limits>

// Semesters are numbered from the subject's start year on: s = 2 * (year - StartJahr) + code, code 1 for
// the summer and 2 for the winter semester, so the summer of the start year is 1. IsDue then says: s is
// due when it is the stored start (s == Semester, when that is 1 or 2), or when s = Semester + k * Interval
// for some k >= 1 with s >= 1 (no semester before the start year is ever due). All in 64 bits: no step
// below wraps for any stored value.
std::vector<TDueSemester> NextDueSemesters(const TFachRec &Fach, std::int32_t SemesterIndex, std::int32_t Year,
                                           std::size_t Count)
{
    std::vector<TDueSemester> Result;
    const std::int64_t Semester = Fach.Semester;
    const std::int64_t StartJahr = Fach.StartJahr;
    const std::int64_t Interval = Fach.Interval;
    const std::int64_t From = std::max<std::int64_t>(2 * (std::int64_t(Year) - StartJahr) + SemesterIndex + 1, 1);

    // Adds the semester numbered S; false once its year no longer fits.
    const auto Add = [&](std::int64_t S) {
        const std::int64_t Jahr = StartJahr + (S - 1) / 2;
        if (Jahr > std::numeric_limits<std::int32_t>::max())
            return false;
        const auto Index = static_cast<std::int32_t>(S - 2 * (Jahr - StartJahr) - 1);
        // Only what IsDue confirms is handed out, so this stays the list's rule.
        if (IsDue(Fach, Index, static_cast<std::int32_t>(Jahr)))
            Result.push_back({Index, static_cast<std::int32_t>(Jahr)});
        return true;
    };

    if (Count == 0)
        return Result;
    // The stored start comes before every step from it.
    if ((Semester == 1 || Semester == 2) && Semester >= From && !Add(Semester))
        return Result;
    if (Interval < 1)
        return Result;
    // The first step k >= 1 that reaches From.
    std::int64_t K = 1;
    if (Semester + Interval < From)
        K = (From - Semester + Interval - 1) / Interval;
    for (std::int64_t S = Semester + K * Interval; Result.size() < Count; S += Interval)
        if (!Add(S))
            break;
    return Result;
}

std::string SemesterName(std::int32_t SemesterIndex, std::int64_t Year)
{
    if (SemesterIndex == 0)
        return "SS " + std::to_string(Year);
    return "WS " + std::to_string(Year) + "/" + std::to_string(Year + 1);
}
