// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The two semesters of a year, and the one place that says how each is written:
//   - the index, 0 for the summer and 1 for the winter semester, as the semester fields list them;
//   - the stored code of a subject's first evaluation, 1 for the summer and 2 for the winter;
//   - the short name, "SS" or "WS", in lists, files and on the command line.
// Both faces of the program read a semester or a number the user typed with the functions below, so a
// text one of them takes, the other takes too.
enum class TSemester : std::int32_t
{
    SS = 0,
    WS = 1,
};

// A semester of a year. The year is wide enough to step past what a stored year can hold.
struct TSemesterYear
{
    TSemester Semester;
    std::int64_t Year;

    bool operator==(const TSemesterYear &) const = default;
};

constexpr std::int32_t SemesterIndex(TSemester Semester)
{
    return static_cast<std::int32_t>(Semester);
}
// 0 is the summer, every other index the winter semester.
constexpr TSemester SemesterOfIndex(std::int32_t Index)
{
    return Index == 0 ? TSemester::SS : TSemester::WS;
}
constexpr std::int32_t SemesterCode(TSemester Semester)
{
    return Semester == TSemester::SS ? 1 : 2;
}
// 1 is the summer, every other code the winter semester: stored codes are never checked, and a code
// other than 1 and 2 shows as "WS".
constexpr TSemester SemesterOfCode(std::int32_t Code)
{
    return Code == 1 ? TSemester::SS : TSemester::WS;
}
// "SS" or "WS".
constexpr const char *SemesterAbbrev(TSemester Semester)
{
    return Semester == TSemester::SS ? "SS" : "WS";
}

// How a semester is named: "SS 2027" for a summer, "WS 2026/2027" for a winter semester.
std::string SemesterName(TSemester Semester, std::int64_t Year);
inline std::string SemesterName(TSemesterYear S)
{
    return SemesterName(S.Semester, S.Year);
}

// The semester Offset places after Semester of Year: the summer follows the winter of the year before.
TSemesterYear SemesterAfter(TSemester Semester, std::int64_t Year, std::int64_t Offset);

// The semester a date falls in: from July on the winter semester of that year, before it the summer.
// "Today's semester" everywhere in the program is this of today's date.
TSemesterYear SemesterOfDate(std::int32_t Year, std::int32_t Month);

// Text as the user typed it, blanks (spaces and tabs) around it dropped.
std::string_view TrimmedBlanks(std::string_view Text);

// "SS" or "WS" in any case, with blanks around it; nothing for any other text.
std::optional<TSemester> ParseSemester(std::string_view Text);

// A whole number typed by the user: decimal digits, a leading "-" allowed, no "+", blanks around it
// dropped. Empty, NotNumber and OutOfRange say what is wrong; Value holds the number only when Ok.
struct TParsedNumber
{
    enum TStatus
    {
        Ok,
        Empty,
        NotNumber,
        OutOfRange,
    };
    TStatus Status = Empty;
    std::int32_t Value = 0;
};
TParsedNumber ParseNumber(std::string_view Text, std::int32_t Min, std::int32_t Max);

// The years a subject's start may have, the interval's range, and the same for every year typed.
constexpr std::int32_t FirstYear = 1900;
constexpr std::int32_t LastYear = 9999;
constexpr std::int32_t MaxInterval = 9999;
inline TParsedNumber ParseYear(std::string_view Text)
{
    return ParseNumber(Text, FirstYear, LastYear);
}
