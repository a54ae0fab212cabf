// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ListCommands.h"

#include "cli/ArgumentValues.h"
#include "cli/Command.h"
#include "cli/CommandContext.h"
#include "cli/CommandFailed.h"
#include "cli/DataFileAccess.h"
#include "model/ProfModel.h"
#include "output/ListOutput.h"
#include "schedule/ListSemester.h"
#include "system/Windows1252.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTextDocument>

#include <string>

namespace {

// Gives one semester's evaluation list as lines of text, a CSV file, a PDF or a print job.
// ListCommand checks the options and arguments before it reads the data file, builds the list once
// from the model and hands it to WriteList, which picks the writer. CSV is made from the list's
// Entries; text, PDF and print job are made from its Lines. The PDF and the print job share one
// text document and one resolution.
int ScreenDpi()
{
    const QScreen *Screen = QGuiApplication::primaryScreen();
    // Without a primary screen there is nothing to ask, so 96 is used.
    return Screen ? qRound(Screen->logicalDotsPerInchY()) : 96;
}

void WriteCsv(const TCommand &C, TCommandContext &Context, const TSemesterList &List, const std::string &SemesterText)
{
    const QString FileName = C.Value("csv");
    if (IsStandardOutput(FileName))
        Context.WriteStandardOutput(ListCsv(List.Entries, SemesterText));
    else
        SaveListCsv(FileName, List.Entries, SemesterText);
}

// Only the way to the standard output words a PDF's failure here: SaveListPdf words the same errors
// for its file.
void WritePdfToStandardOutput(TCommandContext &Context, const QTextDocument &Doc)
{
    OrFailWorded<EPdfError>(
        exOutputFailed, [&] { Context.WriteStandardOutput(ListPdf(Doc, ScreenDpi())); },
        [](const EPdfError &E) { return OutputFailedText(QString::fromUtf8(E.what())); });
}

void WriteDocument(const TCommand &C, TCommandContext &Context, const TSemesterList &List)
{
    // The document the output window shows: its font, and the attributes of a fresh view.
    QTextDocument Doc;
    Doc.setDefaultFont(ListViewFont());
    FillListDocument(Doc, List.Lines, QTextCharFormat());
    // Called only with --pdf or --drucken set, so no --pdf here means the print job.
    if (!C.IsSet("pdf"))
        PrintList(Doc, ScreenDpi());
    else if (IsStandardOutput(C.Value("pdf")))
        WritePdfToStandardOutput(Context, Doc);
    else
        SaveListPdf(C.Value("pdf"), Doc, ScreenDpi());
}

void PrintLines(TCommandContext &Context, const TSemesterList &List)
{
    // The lines hold Windows-1252 text, while fromStdString reads UTF-8: without the conversion
    // umlauts would be garbled.
    for (const TListLine &Line : List.Lines)
        Context.Print(QString::fromStdString(sys::Utf8FromWindows1252(Line.Text)) + '\n');
}

// The list on the standard output, in a PDF or CSV file, or as a print job.
void WriteList(const TCommand &C, TCommandContext &Context, const TSemesterList &List, const std::string &SemesterText)
{
    OrFail<std::runtime_error>(exOutputFailed, [&] {
        if (C.IsSet("csv"))
            WriteCsv(C, Context, List, SemesterText);
        else if (C.IsSet("pdf") || C.IsSet("drucken"))
            WriteDocument(C, Context, List);
        else
            PrintLines(Context, List);
    });
}

} // namespace

int ListCommand(const TCommand &C, TCommandContext &Context)
{
    // Each set option counts 1: --pdf with --csv gives 2 and is refused, while 0 leaves plain
    // text.
    if (int(C.IsSet("pdf")) + int(C.IsSet("csv")) + int(C.IsSet("drucken")) > 1)
        Fail(exWrongUse, QStringLiteral("Nur eine von --pdf, --csv und --drucken."));
    const TSemester S = Semester(C.At(0));
    const std::int32_t Y = Year(C.At(1));
    TProfModel Model;
    ReadModel(Context, Model);
    const TSemesterList List = BuildSemesterList(Model.Profs, SemesterIndex(S), SemesterAbbrev(S), Y);
    WriteList(C, Context, List, SemesterName(S, Y));
    return exDone;
}
