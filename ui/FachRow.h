// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/FachValues.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <stdexcept>
#include <vector>

// A subject row: the text form of one subject in the professor dialog's subject table, which is the
// editing buffer of a professor. The five cells are the caption (the name), the abbreviation, the
// start semester ("SS" or "WS"), the start year and the interval, both as decimal text.
namespace FachRow {

enum TColumn : int
{
    colFach = 0,
    colKuerzel = 1,
    colSemester = 2,
    colStartJahr = 3,
    colInterval = 4,
};

// Text that is not a whole number in the range of a signed 32-bit integer.
class ENotAnInteger : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// "SS" for code 1, "WS" for every other code, so a stored code other than 1 and 2 shows as "WS".
QString SemesterText(std::int32_t Semester);
// 1 for exactly "SS" (same characters, same case), 2 for any other text.
std::int32_t SemesterCode(const QString &Text);

// Decimal text: a minus sign for negative values, no leading zeros, blanks or grouping.
QString DecimalText(std::int32_t Value);
// The strict conversion back: an optional sign and digits only, within the 32-bit range; anything
// else throws ENotAnInteger.
std::int32_t StrToInt(const QString &Text);

// The five cells of a subject, in column order.
QStringList Cells(const TFachValues &Fach);
// The subject a row's cells stand for: the strings as Windows-1252 bytes, the semester by
// SemesterCode, the numbers by StrToInt. Missing cells read as empty text.
TFachValues Values(const QStringList &Cells);

// A whole table: the rows of a professor's subjects, and the subjects of rows, both in order.
QList<QStringList> Rows(const std::vector<TFachValues> &Faecher);
std::vector<TFachValues> Values(const QList<QStringList> &Rows);

} // namespace FachRow
