// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The cells of this program's CSV files, the plan file and the due list alike: UTF-8 with a byte-order
// mark, ";" between cells, quoted by RFC 4180.
//
// A text cell that a spreadsheet would take for a formula (it starts with "=", "+", "-" or "@") is
// written with a leading apostrophe, and so is one that starts with an apostrophe itself; reading
// removes that one apostrophe again, so a round trip gives back every text exactly.

// The byte-order mark a CSV file of this program starts with.
constexpr std::string_view CsvBom = "\xEF\xBB\xBF";

// The column names of the plan file, in the order the export writes them. The last, the professor's
// place in the plan, keeps professors of one name apart; a file without it is read by names.
constexpr std::size_t PlanColumnCount = 7;
constexpr std::size_t RequiredPlanColumns = 6;
extern const char *const PlanColumns[PlanColumnCount];

// Whether a spreadsheet would take Text for a formula, or Text starts with the guard's apostrophe.
bool StartsLikeFormula(std::string_view Text);

// One cell of a CSV row from UTF-8 Text: guarded against formulas, quoted when it holds the separator
// ";", a quote or a line break, or nothing but blanks (which a reader would take for an empty cell).
std::string CsvTextCell(std::string_view Text);
// The same cell from Bytes in Windows-1252, as the model keeps its strings, appended to Out as UTF-8.
void AppendAnsiCsvTextCell(std::string &Out, std::string_view Bytes);

// A text cell as read, without the apostrophe that guards it against formulas.
std::string_view UnguardedCell(std::string_view Cell);
