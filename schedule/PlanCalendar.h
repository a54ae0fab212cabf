// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/DynaArray.h"
#include "model/Semester.h"
#include "schedule/ListSemester.h"

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

// The department's calendar: the evaluations due in a run of semesters as an iCalendar file (RFC 5545),
// one all-day event per due evaluation on its semester's first day, for any calendar program to import.

// A day of the year, "MM-DD" in the settings.
struct TMonthDay
{
    std::int32_t Month; // 1 to 12
    std::int32_t Day;   // 1 to the month's last day
};

// Where each semester's events stand: its first day, by default the first of April and of October.
struct TSemesterStarts
{
    TMonthDay Summer{4, 1};
    TMonthDay Winter{10, 1};
};

// "MM-DD" (also "M-D"), blanks around it allowed; nothing for any other text and for a day that not
// every year has (the 29th of February, the 31st of a shorter month).
std::optional<TMonthDay> ParseMonthDay(std::string_view Text);

// The calendar of Profs (TProfRec) for Count semesters from semester SemesterIndex (0 or 1) of Year on:
// the semesters in order, each one's evaluations in the order of its evaluation list (DueEntries).
// Stamp is the moment the file is made (its DTSTAMP, in UTC). UTF-8 with CRLF, lines folded at 75 octets.
std::string PlanCalendar(const TDynaArray &Profs, std::int32_t SemesterIndex, std::int32_t Year, std::size_t Count,
                         const TSemesterStarts &Starts, std::time_t Stamp);

// One content line as the file holds it: folded so that no line exceeds 75 octets (continuations start
// with a blank), never inside a UTF-8 sequence, each ending in CRLF.
std::string FoldedLine(std::string_view Line);

// Text as an iCalendar TEXT value: "\", ";", "," and line ends escaped; other control characters, which
// the value may not hold, become blanks.
std::string EscapedText(std::string_view Utf8);

// The UID of the evaluation of Entry in Semester, the Occurrence-th (from 0) of the same professor's
// name, subject and abbreviation there: a hex digest of these and a fixed domain. The same evaluation
// keeps its UID in every later export, whatever else the plan holds.
std::string EvaluationUid(const TDueEntry &Entry, TSemesterYear Semester, std::size_t Occurrence);
