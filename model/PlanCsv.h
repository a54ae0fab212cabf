#pragma once

#include "model/DynaArray.h"
#include "model/FachValues.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The whole plan as a spreadsheet file (CSV): one row per subject,
//     Professor;Fach;Kürzel;Start Semester;Startjahr;Intervall
// a professor without subjects as one row with the subject columns empty. The semester is "SS" or "WS",
// numbers are decimal. Written as UTF-8 with a byte-order mark and CRLF line ends, quoted by RFC 4180.
//
// A text cell that a spreadsheet would take for a formula (it starts with "=", "+", "-" or "@") is
// written with a leading apostrophe, and so is one that starts with an apostrophe itself; reading
// removes that one apostrophe again, so a round trip gives back every name exactly.

// The plan of Profs as CSV. Records are read by index; no cursor variable moves.
std::string PlanToCsv(const TDynaArray &Profs);

// One cell of a CSV row from UTF-8 Text: guarded against formulas when it is text, quoted when it holds
// the separator ";", a quote or a line break.
std::string CsvTextCell(std::string_view Text);

// The column names of the plan file, in the order the export writes them.
extern const char *const PlanColumns[6];

// What is wrong in an import file. Each kind has its values in TCsvError::Values, in this order.
enum class TCsvProblem
{
    NoHeader,         // no line that is not empty
    MissingColumn,    // the column's name
    UnclosedQuote,    // a quote opened on the line is never closed
    NoName,           // the professor's name is empty
    NoValue,          // a semester, year or interval cell is empty
    NotSemester,      // the cell
    NotNumber,        // the cell
    OutOfRange,       // the cell, the smallest and the largest number allowed
    ControlCharacter, // the character as "U+0007"
    Unstorable,       // the character, and it as "U+0100"
};

// One error of an import file: the line (of the file, from 1) where the row starts, the column's
// name, and what is wrong, with the values the user sees in its message (UTF-8).
struct TCsvError
{
    std::size_t Line = 0;
    std::string Column; // empty for an error of the whole row or file
    TCsvProblem Problem = TCsvProblem::NoHeader;
    std::vector<std::string> Values;

    // The reason in German words: "„20x6“ ist keine Zahl".
    std::string Reason() const;
    // "Zeile 14, Startjahr: „20x6“ ist keine Zahl", UTF-8.
    std::string Text() const;
    bool operator==(const TCsvError &) const = default;
};

// What an import file holds: its professors in the order of their first row, each with its rows'
// subjects in order; strings in Windows-1252, as the model keeps them. Every row is checked: with any
// error, Errors lists them all, in line order.
struct TPlanImport
{
    std::vector<TProfValues> Profs;
    std::vector<TCsvError> Errors;
};

// Reads a plan file as this program writes it, or as spreadsheet programs write a sheet as CSV: UTF-8
// with or without a byte-order mark, otherwise Windows-1252; ";", "," or Tab as the separator, found
// from the header line; CRLF or LF; quoted fields with doubled quotes (also over several lines); the
// header's names in any case and order, other columns ignored; empty lines skipped.
//
// Checked per row: the professor's name is not empty; the semester is SS or WS in either case; the
// year lies in 1900 to 9999 and the interval in 1 to 9999; no control characters; only characters that
// Windows-1252 holds.
TPlanImport ReadPlanCsv(std::string_view Bytes);

// What an import changes in the model: the professors whose subjects change, by row, with their new
// values, and the professors it adds at the end, in the file's order. Nothing is ever removed.
struct TPlanMerge
{
    struct TChanged
    {
        std::uint32_t Row;
        TProfValues After;
    };
    std::vector<TChanged> Changed;
    std::vector<TProfValues> Added;

    std::size_t AddedProfs = 0;
    std::size_t AddedFaecher = 0;
    std::size_t ChangedFaecher = 0;

    bool Empty() const { return Changed.empty() && Added.empty(); }
};

// Merges Import into Profs on paper: a professor is matched by exact name (the first of that name), an
// unknown one is added; a subject is matched within its professor by name and abbreviation and then
// takes the file's semester, year and interval, an unknown one is appended to its professor's subjects.
// Records are read by index; nothing of Profs changes.
TPlanMerge PlanMerge(const TDynaArray &Profs, std::vector<TProfValues> Import);

// The values that the professors Merge changes have now, in the order of Merge.Changed: what takes the
// merge back.
std::vector<TProfValues> ValuesBeforeMerge(TDynaArray &Profs, TFachRec *&CurFach, const TPlanMerge &Merge);
// Makes the changes of Merge in Profs: the professors it changes take their new values, the new ones
// are appended. All or nothing: when memory runs out, Profs is as it was and EOutOfMemory is thrown.
void ApplyPlanMerge(TDynaArray &Profs, TProfRec *&CurProf, TFachRec *&CurFach, const TPlanMerge &Merge);
// Takes back ApplyPlanMerge, with Before from ValuesBeforeMerge: removes the professors it appended,
// the last ones of Profs, and gives the changed ones their values again.
void UndoPlanMerge(TDynaArray &Profs, TProfRec *&CurProf, TFachRec *&CurFach, const TPlanMerge &Merge,
                   const std::vector<TProfValues> &Before);

// What a merge does, in words: "fügt 2 Professoren und 5 Fächer hinzu und ändert 1 Fach" (UTF-8).
std::string DescribeMerge(const TPlanMerge &Merge);
