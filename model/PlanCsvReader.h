// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/FachValues.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Reading a plan file: one row per subject,
//     Professor;Fach;Kürzel;Start Semester;Startjahr;Intervall
// a professor without subjects as one row with the subject columns empty (PlanCsvCells.h has the cells).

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
// name, and what is wrong, with the values the user sees in its message (UTF-8). The words are the
// faces' (output/ImportTexts.h), so that each says them in its language.
struct TCsvError
{
    std::size_t Line = 0;
    std::string Column; // empty for an error of the whole row or file
    TCsvProblem Problem = TCsvProblem::NoHeader;
    std::vector<std::string> Values;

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
