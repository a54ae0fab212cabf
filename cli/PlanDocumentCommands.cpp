// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/PlanDocumentCommands.h"

#include "cli/CalendarSettings.h"
#include "cli/CommandContext.h"
#include "output/ExportFile.h"
#include "output/PlanDocument.h"
#include "platform/Application.h"
#include "schedule/PlanCalendar.h"

#include <QDate>

#include <ctime>

// Writes a range of the plan as the board's document or as an iCalendar file. Both functions get
// the professors already read, make the content first and only then choose where it goes: the
// standard output, a file or, for the document alone, the printer.
void WritePlanDocument(TCommandContext &Context, const TDynaArray &Profs, const TPlanRange &Range, const QString &Pdf)
{
    const platform::TDate Today = platform::Today();
    const TPlanDocument Doc =
        MakePlanDocument(Profs, Range.SemesterIndex, Range.Year, std::size_t(Range.Count),
                         platform::QtPath(Context.DataPath), QDate(Today.Year, Today.Month, Today.Day));
    // Tested with isNull, not isEmpty: an empty name still counts as a file name and does not
    // print.
    if (Pdf.isNull())
        PrintPlanDocument(Doc);
    else if (IsStandardOutput(Pdf))
        Context.WriteStandardOutput(PlanDocumentPdf(Doc));
    else
        SavePlanDocumentPdf(Pdf, Doc);
}

void WriteCalendar(TCommandContext &Context, const TDynaArray &Profs, const TPlanRange &Range, const QString &FileName)
{
    const TCalendarSettings Settings = ReadCalendarSettings();
    // These go to the standard error, so that a calendar written to the standard output is not
    // mixed with them.
    for (const QString &Problem : Settings.ProblemTexts())
        Context.PrintError(Problem + '\n');
    const std::string Calendar = PlanCalendar(Profs, Range.SemesterIndex, Range.Year, std::size_t(Range.Count),
                                              Settings.Starts, std::time(nullptr));
    if (IsStandardOutput(FileName))
        Context.WriteStandardOutput(Calendar);
    else
        SaveFileSafely(FileName, Calendar);
}
