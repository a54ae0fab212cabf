// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/FachValues.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Reading a plan file: one row per subject,
//     Professor;Fach;Kürzel;Start Semester;Startjahr;Intervall;Professor-Nr
// a professor without subjects as one row with the subject columns empty (PlanCsvCells.h has the cells).

// What is wrong in an import file, or unusual in it. Each kind has its values in TCsvError::Values, in
// this order.
enum class TCsvProblem
{
    NoHeader,         // no line that is not empty
    MissingColumn,    // the column's name
    UnclosedQuote,    // a quote opened on the line is never closed
    NoName,           // the professor's name is empty
    NoValue,          // a semester, year or interval cell is empty
    NotSemester,      // the cell
    NotNumber,        // the cell
    OutOfRange,       // the cell, the smallest and the largest number allowed (or usual, for a warning)
    ControlCharacter, // the character as "U+0007"
    Unstorable,       // the character, and it as "U+0100"
    NotUtf8,          // the byte in hex ("E9"), and where on its line it stands, from 1
    NotUtf16,         // which byte of the file, from 1, starts what is not UTF-16
    TooFewCells,      // how many cells the row has, how many the header's plan columns need
    DuplicateColumn,  // the column's name, its first and its second place in the header, from 1
    NumberRenamed,    // the professor's number, the name it had first, the line of that name
    UnusualSemester,  // the stored code, a number other than 1 (SS) and 2 (WS)
    TooLong,          // how long the text is, and the longest the data file holds
    TooMany,          // what ("Professoren" or the professor's name), how many, the most the data file holds
};

// One error of an import file: the line (of the file, from 1) where the row starts, the column's
// name, and what is wrong, with the values the user sees in its message (UTF-8). The words are the
// faces' (output/ImportTexts.h), so that each says them in its language.
struct TCsvError
{
    std::size_t Line = 0; // 0 for what the merge as a whole finds
    std::string Column;   // empty for an error of the whole row or file
    TCsvProblem Problem = TCsvProblem::NoHeader;
    std::vector<std::string> Values;

    bool operator==(const TCsvError &) const = default;
};

// At most this many errors, and as many warnings, are kept; the others are only counted. A file of a
// million faulty rows would otherwise take far more memory for its messages than for itself.
constexpr std::size_t KeptCsvErrors = 1000;

// What an import file holds: its professors in the order of their first row, each with its rows'
// subjects in order; strings in Windows-1252, as the model keeps them. Every row is checked: with any
// error, Errors lists them (the first KeptCsvErrors) in line order, and MoreErrors counts the rest.
// Warnings say what is taken as it is but merely unusual: a year outside 1900 to 9999, an interval
// below 1, a stored semester code, a control character, an empty name.
struct TPlanImport
{
    std::vector<TProfValues> Profs;
    std::vector<TCsvError> Errors;
    std::size_t MoreErrors = 0;
    std::vector<TCsvError> Warnings;
    std::size_t MoreWarnings = 0;
    // The file has the column "Professor-Nr", as the export writes it: the rows of one number are one
    // professor, and each professor's subjects are taken as the rows give them, a repeated one too.
    // Without it the rows of one name are one professor, and a repeated subject is one subject.
    bool Numbered = false;
    // The reading was stopped by its progress function; nothing else holds.
    bool Cancelled = false;
};

// Told, now and then, how many of the text's bytes are read (Done of Total); returns false to stop.
using TCsvProgress = std::function<bool(std::size_t Done, std::size_t Total)>;

// Reads a plan file as this program writes it, or as spreadsheet programs write a sheet as CSV or as
// text: UTF-8 with or without a byte-order mark, UTF-16 with one, otherwise Windows-1252
// (PlanCsvText.h); ";", "," or Tab as the separator, found from the header line; CRLF, LF or CR alone;
// quoted fields with doubled quotes (also over several lines); the header's names in any case and
// order, other columns ignored; empty lines skipped.
//
// Checked per row: it has a cell for each plan column; the professor's name is not empty (in a file
// without numbers); the semester is SS or WS in either case, or a stored code; the year and interval
// are whole numbers the data file holds; no zero character, and only characters that Windows-1252
// holds; no text longer than the data file holds.
TPlanImport ReadPlanCsv(std::string_view Bytes, const TCsvProgress &Progress = {});
