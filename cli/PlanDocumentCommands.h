// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/DynaArray.h"

#include <QString>

#include <cstdint>

class TCommandContext;

// What the commands "plan ... --pdf/--drucken" and "kalender" make once the command line has read their
// arguments and the plan: the board's document and the department's calendar. Failures throw, with the
// words the user sees (ESaveError, EPrinterError), and end the command with exit code 4.

// The semesters a command covers: Count of them from semester SemesterIndex (0 or 1) of Year on.
struct TPlanRange
{
    std::int32_t SemesterIndex;
    std::int32_t Year;
    std::int32_t Count;
};

// The board's document of Profs, read from the command's data file: as a PDF file Pdf ("-" for the
// standard output), or with a null Pdf as one print job on the default printer.
void WritePlanDocument(TCommandContext &Context, const TDynaArray &Profs, const TPlanRange &Range, const QString &Pdf);

// The calendar of Profs as the iCalendar file FileName ("-" for the standard output), its semesters'
// first days from the settings; each bad setting is said on the standard error and ignored.
void WriteCalendar(TCommandContext &Context, const TDynaArray &Profs, const TPlanRange &Range, const QString &FileName);
