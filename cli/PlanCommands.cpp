// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/PlanCommands.h"

#include "cli/ArgumentValues.h"
#include "cli/Command.h"
#include "cli/CommandContext.h"
#include "cli/CommandFailed.h"
#include "cli/DataFileAccess.h"
#include "cli/PlanDocumentCommands.h"
#include "model/ProfModel.h"
#include "platform/Application.h"
#include "schedule/DueSemesters.h"
#include "schedule/LoadPlan.h"

#include <optional>

using platform::Quoted;

namespace {

// "WS 2026/2027": the name of the semester Offset semesters after the one of Index in Year.
QString PlanSemesterName(std::int32_t Index, std::int32_t Year, std::size_t Offset)
{
    // Offset counts from the fixed start, so callers pass Index and Year unchanged and leave the
    // step over a year's end to PlanSemester.
    const TPlanSemester S = PlanSemester(Index, Year, Offset);
    return QString::fromStdString(SemesterName(SemesterOfIndex(S.SemesterIndex), S.Year));
}

// The semester "vorschlag" plans from: "INTERVALL SEMESTER JAHR", "--ab WS2026" (or "--ab 'WS 2026'"),
// the older "--ab WS 2026" with the year as the last argument, or else today's semester.
TSemesterYear ProposalStart(const TCommand &C)
{
    // The first argument is INTERVALL. One argument alone means today's semester, two mean a
    // semester without its year, three give both.
    if (!C.IsSet("ab")) {
        if (C.Count() == 2)
            Fail(exWrongUse, QStringLiteral("Es fehlen Angaben."));
        if (C.Count() == 3)
            return {Semester(C.At(1)), Year(C.At(2))};
        return platform::CurrentSemester();
    }
    const QString From = C.Value("ab");
    // "--ab WS 2026" arrives as the option value "WS" and a second argument "2026". In the other
    // forms the value holds the year itself, so a second argument is one too many.
    if (ParseSemester(From.toStdString()) && C.Count() == 2)
        return {Semester(From), Year(C.At(1))};
    if (C.Count() > 1)
        Fail(exWrongUse, QStringLiteral("Zu viele Angaben: %1.").arg(Quoted(C.At(1))));
    return SemesterAndYear(From);
}

// "SEMESTER JAHR [ANZAHL]" from argument First on; 12 semesters without ANZAHL.
TPlanRange PlanRange(const TCommand &C, qsizetype First)
{
    const std::int32_t Index = SemesterIndex(Semester(C.At(First)));
    const std::int32_t Y = Year(C.At(First + 1));
    // ANZAHL stands two places after First: for "kalender", where First is 1, it is argument 3 and
    // is there only when Count() is at least 4.
    const std::int32_t Count =
        C.Count() > First + 2 ? Number(C.At(First + 2), 1, 10000, QStringLiteral("ANZAHL")) : std::int32_t(PlanLength);
    return {Index, Y, Count};
}

} // namespace

int PlanCommand(const TCommand &C, TCommandContext &Context)
{
    // Refused before the data file is read, as are bad values in the range below.
    if (C.IsSet("pdf") && C.IsSet("drucken"))
        Fail(exWrongUse, QStringLiteral("Nur eine von --pdf und --drucken."));
    const TPlanRange Range = PlanRange(C, 0);
    const std::int32_t Index = Range.SemesterIndex;
    const std::int32_t Y = Range.Year;
    const std::int32_t Count = Range.Count;
    TProfModel Model;
    ReadModel(Context, Model);
    if (C.IsSet("pdf") || C.IsSet("drucken")) {
        // A null QString, as opposed to a file name, is what asks WritePlanDocument for a print
        // job.
        WritePlanDocument(Context, Model.Profs, Range, C.IsSet("pdf") ? C.Value("pdf") : QString());
        return exDone;
    }
    QString Out;
    // One LoadPlan result serves PlanLength semesters, so a longer range is made in blocks. With
    // 12 a block, 30 semesters start blocks at 0, 12 and 24, and the inner loop leaves the last
    // one after 6 lines, when Offset + K reaches 30.
    for (std::int32_t Offset = 0; Offset < Count; Offset += std::int32_t(PlanLength)) {
        const TPlanSemester First = PlanSemester(Index, Y, std::size_t(Offset));
        const TPlanCounts Counts = LoadPlan(Model.Profs, First.SemesterIndex, static_cast<std::int32_t>(First.Year));
        for (std::int32_t K = 0; K < std::int32_t(PlanLength) && Offset + K < Count; ++K)
            Out += PlanSemesterName(Index, Y, std::size_t(Offset + K)) + ';' + QString::number(Counts[std::size_t(K)]) +
                   '\n';
    }
    Context.Print(Out);
    return exDone;
}

int CalendarCommand(const TCommand &C, TCommandContext &Context)
{
    // Argument 0 is the file, so two arguments mean a semester without its year. One alone takes
    // today's semester and PlanLength semesters from there.
    if (C.Count() == 2)
        Fail(exWrongUse, QStringLiteral("Es fehlen Angaben."));
    const TSemesterYear Today = platform::CurrentSemester();
    const TPlanRange Range = C.Count() > 1
                                 ? PlanRange(C, 1)
                                 : TPlanRange{SemesterIndex(Today.Semester), static_cast<std::int32_t>(Today.Year),
                                              std::int32_t(PlanLength)};
    TProfModel Model;
    ReadModel(Context, Model);
    WriteCalendar(Context, Model.Profs, Range, C.At(0));
    return exDone;
}

int ProposalCommand(const TCommand &C, TCommandContext &Context)
{
    const std::int32_t Interval = Number(C.At(0), 1, MaxInterval, QStringLiteral("INTERVALL"));
    const TSemesterYear From = ProposalStart(C);
    const std::int32_t Index = SemesterIndex(From.Semester);
    const auto Y = static_cast<std::int32_t>(From.Year);
    TProfModel Model;
    ReadModel(Context, Model);
    // The result is an offset from the semester of Index and Y, not a semester, so it is named
    // through PlanSemesterName with the same start. Finding none is an answer too: "keiner" is
    // printed and the command still ends with exDone.
    const std::optional<std::size_t> Start =
        EvenestStart(LoadPlan(Model.Profs, Index, Y), Interval, Index, Y, LastYear);
    Context.Print(Start ? PlanSemesterName(Index, Y, *Start) + '\n' : QStringLiteral("keiner\n"));
    return exDone;
}
