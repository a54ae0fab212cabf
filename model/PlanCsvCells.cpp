// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/PlanCsvCells.h"

#include "model/Semester.h"
#include "system/Windows1252.h"

const char *const PlanColumns[PlanColumnCount] = {"Professor", "Fach",      "Kürzel",      "Start Semester",
                                                  "Startjahr", "Intervall", "Professor-Nr"};

namespace {

bool NeedsQuotes(std::string_view Text)
{
    return Text.find_first_of(";\"\r\n") != std::string_view::npos || (!Text.empty() && TrimmedBlanks(Text).empty());
}

// The one writer of a text cell; FromAnsi says Text is Windows-1252 and is written as UTF-8. Quotes and
// separators are ASCII, the same byte in both encodings, so the cell is judged on the bytes as given.
template <bool FromAnsi> void AppendCell(std::string &Out, std::string_view Text)
{
    const bool Quote = NeedsQuotes(Text);
    if (Quote)
        Out += '"';
    if (StartsLikeFormula(Text))
        Out += '\'';
    for (const char C : Text) {
        if (C == '"')
            Out += '"';
        if (!FromAnsi || static_cast<unsigned char>(C) < 0x80)
            Out += C;
        else
            Out += sys::EncodeUtf8(sys::Windows1252ToUnicode(static_cast<unsigned char>(C)));
    }
    if (Quote)
        Out += '"';
}

} // namespace

bool StartsLikeFormula(std::string_view Text)
{
    return !Text.empty() && std::string_view("=+-@'").find(Text.front()) != std::string_view::npos;
}

std::string CsvTextCell(std::string_view Text)
{
    std::string Cell;
    AppendCell<false>(Cell, Text);
    return Cell;
}

void AppendAnsiCsvTextCell(std::string &Out, std::string_view Bytes)
{
    AppendCell<true>(Out, Bytes);
}

std::string_view UnguardedCell(std::string_view Cell)
{
    if (Cell.size() > 1 && Cell.front() == '\'' && StartsLikeFormula(Cell.substr(1)))
        Cell.remove_prefix(1);
    return Cell;
}
