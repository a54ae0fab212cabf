// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ArgumentValues.h"

#include "cli/CommandFailed.h"

#include <optional>
#include <string>

using platform::Quoted;

TSemester Semester(const QString &Text)
{
    if (const std::optional<TSemester> S = ParseSemester(Text.toStdString()))
        return *S;
    // Fail does not return, so no semester is made up for a wrong text.
    Fail(exWrongUse, QStringLiteral("%1 ist kein Semester: SS oder WS.").arg(Quoted(Text)));
}

std::int32_t Number(const QString &Text, std::int32_t Min, std::int32_t Max, const QString &What)
{
    const TParsedNumber Parsed = ParseNumber(Text.toStdString(), Min, Max);
    if (Parsed.Status != TParsedNumber::Ok)
        Fail(exWrongUse, QStringLiteral("%1 ist keine gültige Angabe für %2: eine Zahl von %3 bis %4.")
                             .arg(Quoted(Text), What)
                             .arg(Min)
                             .arg(Max));
    return Parsed.Value;
}

std::int32_t Year(const QString &Text)
{
    // The bounds are part of the message, so a year out of range is answered with the years
    // allowed.
    return Number(Text, FirstYear, LastYear, QStringLiteral("JAHR"));
}

TSemesterYear SemesterAndYear(const QString &Text)
{
    // Blanks go first because the semester is taken by position: " ws 2026" becomes "ws 2026",
    // split into "ws" and " 2026". The semester is checked before the year, so with both wrong
    // only the semester is reported, and each message quotes its own part.
    const QString Trimmed = QString::fromStdString(std::string(TrimmedBlanks(Text.toStdString())));
    return {Semester(Trimmed.left(2)), Year(Trimmed.mid(2))};
}
