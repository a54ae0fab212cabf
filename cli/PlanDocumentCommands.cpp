// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/PlanDocumentCommands.h"

#include "cli/CalendarSettings.h"
#include "output/ExportFile.h"
#include "output/PlanDocument.h"
#include "platform/Application.h"
#include "schedule/PlanCalendar.h"

#include <QDate>

#include <ctime>

void WritePlanDocument(const TDynaArray &Profs, const TPlanRange &Range, const std::string &DataPath,
                       const QString &Pdf, const TStandardOutput &ToStandardOutput)
{
    const platform::TDate Today = platform::Today();
    const TPlanDocument Doc = MakePlanDocument(Profs, Range.SemesterIndex, Range.Year, std::size_t(Range.Count),
                                               platform::QtPath(DataPath), QDate(Today.Year, Today.Month, Today.Day));
    if (Pdf.isNull())
        PrintPlanDocument(Doc);
    else if (Pdf == QLatin1String("-"))
        ToStandardOutput(PlanDocumentPdf(Doc));
    else
        SavePlanDocumentPdf(Pdf, Doc);
}

void WriteCalendar(const TDynaArray &Profs, const TPlanRange &Range, const QString &FileName,
                   const TStandardOutput &ToStandardOutput, const std::function<void(const QString &)> &Warn)
{
    const TCalendarSettings Settings = ReadCalendarSettings();
    for (const QString &Problem : Settings.ProblemTexts())
        Warn(Problem);
    const std::string Calendar = PlanCalendar(Profs, Range.SemesterIndex, Range.Year, std::size_t(Range.Count),
                                              Settings.Starts, std::time(nullptr));
    if (FileName == QLatin1String("-"))
        ToStandardOutput(Calendar);
    else
        SaveFileSafely(FileName, Calendar);
}
