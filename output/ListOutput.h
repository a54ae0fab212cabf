// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Printing.h"
#include "schedule/ListSemester.h"

#include <QFont>
#include <QPrinterInfo>
#include <QString>
#include <QTextCharFormat>

#include <stdexcept>
#include <string>
#include <vector>

class QTextDocument;

// The evaluation list as the output window makes it, for the window and the command line alike: its
// document, its print job, its PDF and CSV files.

// A print job that could not be started or handed to the system. Its message goes to the standard
// error box unchanged.
class EPrinterError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The list's PDF could not be made: the engine failed, or its file came out cut short. The message is
// the cause alone; the caller says where the PDF was going.
class EPdfError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The font of the output window's view, which the document takes as its own.
QFont ListViewFont();

// Appends Lines to Doc, one paragraph each, starting from the insertion attributes Start: a line with
// attributes makes them the insertion attributes first, a line without takes those in effect. Each
// line ends its paragraph, so an empty paragraph follows the last one.
void FillListDocument(QTextDocument &Doc, const std::vector<TListLine> &Lines, QTextCharFormat Start);

// The system's default printer; throws EPrinterError when none is chosen.
QPrinterInfo DefaultPrinter();
// Throws EPrinterError in the words for what became of a job on PrinterName, unless it was printed.
void ThrowUnlessPrinted(const platform::TPrintResult &Result, const QString &PrinterName);

// Prints Doc as one job titled "Evalutions-Liste" on the system's default printer, without a dialog;
// ScreenDpi is that of the view. Throws EPrinterError when there is no default printer or the job
// cannot be made.
void PrintList(const QTextDocument &Doc, int ScreenDpi);

// The due entries as CSV: "Professor;Fach;Kürzel;Semester", one row per entry, UTF-8 with a byte-order
// mark, CRLF; a name a spreadsheet would take for a formula gets a leading apostrophe.
std::string ListCsv(const std::vector<TDueEntry> &Entries, const std::string &SemesterName);

// The bytes of Doc as a PDF file, page for page as PrintList prints it: what SaveListPdf saves. Throws
// EPdfError.
std::string ListPdf(const QTextDocument &Doc, int ScreenDpi);

// Saves ListPdf in FileName through the program's one safe writer; throws ESaveError (output/ExportFile.h),
// also for an EPdfError, with its cause.
void SaveListPdf(const QString &FileName, const QTextDocument &Doc, int ScreenDpi);
// Saves ListCsv in FileName as SaveListPdf does.
void SaveListCsv(const QString &FileName, const std::vector<TDueEntry> &Entries, const std::string &SemesterName);
// Saves the list in FileName: a name ending in ".csv" (in any case) as CSV, any other as PDF.
void SaveList(const QString &FileName, const QTextDocument &Doc, int ScreenDpi, const std::vector<TDueEntry> &Entries,
              const std::string &SemesterName);
