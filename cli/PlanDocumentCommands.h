// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/DynaArray.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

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

// Takes bytes meant for the standard output ("-" as the file), all of them or throws.
using TStandardOutput = std::function<void(std::string_view)>;

// The board's document of Profs, read from the data file DataPath: as a PDF file Pdf ("-" for the
// standard output), or with a null Pdf as one print job on the default printer.
void WritePlanDocument(const TDynaArray &Profs, const TPlanRange &Range, const std::string &DataPath,
                       const QString &Pdf, const TStandardOutput &ToStandardOutput);

// The calendar of Profs as the iCalendar file FileName ("-" for the standard output), its semesters'
// first days from the settings; each bad setting is handed to Warn in German and ignored.
void WriteCalendar(const TDynaArray &Profs, const TPlanRange &Range, const QString &FileName,
                   const TStandardOutput &ToStandardOutput, const std::function<void(const QString &)> &Warn);
