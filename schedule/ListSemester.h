// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/DynaArray.h"
#include "model/ProfRec.h"
#include "schedule/DueRule.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Font styles of a list line, combined as bits.
enum TFontStyle : std::uint8_t
{
    fsBold = 1,
    fsItalic = 2,
    fsUnderline = 4,
    fsStrikeOut = 8,
};
using TFontStyles = std::uint8_t;

// The text attributes a line is added with.
struct TLineAttrs
{
    std::uint32_t Color; // RGB, red in the lowest byte
    TFontStyles Style;
    std::int32_t Size; // points

    bool operator==(const TLineAttrs &) const = default;
};

// One line of the evaluation list: 8-bit characters as stored in the records, no line break.
// Without Attrs the line takes whatever attributes the view has in effect.
struct TListLine
{
    std::string Text;
    std::optional<TLineAttrs> Attrs;

    bool operator==(const TListLine &) const = default;
};

// One subject due in a semester: its professor's name and the subject's name and abbreviation, 8-bit
// characters as stored in the records (the abbreviation may be empty), and when it falls due.
struct TDueEntry
{
    std::string Prof;
    std::string Fach;
    std::string Kuerzel;
    TDueRule Rule{};

    bool operator==(const TDueEntry &) const = default;
};

// The subjects due in semester SemesterIndex (0 = summer, 1 = winter) of Year, professors and subjects
// in array order: the entries ListSemester lists, so a count of them always matches the list. Records
// are read by index: no walk position and no cursor variable moves. One IsDue per subject, so the cost
// does not depend on the years between a start and Year.
std::vector<TDueEntry> DueEntries(const TDynaArray &Profs, std::int32_t SemesterIndex, std::int32_t Year);
// How many entries DueEntries would give, without copying a name.
std::size_t CountDue(const TDynaArray &Profs, std::int32_t SemesterIndex, std::int32_t Year);

// The evaluation list for one semester: four spacer lines, the header, two spacer lines, then one
// line per subject due in the selected semester, professors and subjects in array order.
// SemesterIndex is 0 for the summer and 1 for the winter semester; SemesterText is what the
// selection shows ("SS" or "WS"). Profs holds TProfRec; only the walk positions and the cursor
// variables of the arrays move.
std::vector<TListLine> ListSemester(TDynaArray &Profs, std::int32_t SemesterIndex, const std::string &SemesterText,
                                    std::int32_t Year);

// The evaluation list for one semester with the due entries it lists, in the same order: one walk
// gives both, so the entries can be handed on as values without reading the text back.
struct TSemesterList
{
    std::vector<TListLine> Lines;
    std::vector<TDueEntry> Entries;
};

// As ListSemester, with the entries the listing comes from.
TSemesterList BuildSemesterList(TDynaArray &Profs, std::int32_t SemesterIndex, const std::string &SemesterText,
                                std::int32_t Year);

// Whether Rule falls due in the semester SemesterIndex (0 = summer, 1 = winter) of Year, by the numbers of
// DueRule.h. Any index is taken: one outside 0 and 1 stands for the raw code SemesterIndex + 1, which a
// step reaches only in the start year (codes up to 2) and the stored start reaches as it is. Constant
// time, whatever the distance between the start year and Year.
bool IsDue(const TDueRule &Rule, std::int32_t SemesterIndex, std::int32_t Year);
inline bool IsDue(const TFachRec &Fach, std::int32_t SemesterIndex, std::int32_t Year)
{
    return IsDue(DueRuleOf(Fach), SemesterIndex, Year);
}
