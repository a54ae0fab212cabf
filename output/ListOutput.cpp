// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/ListOutput.h"

#include "model/PlanCsvCells.h"
#include "output/ExportFile.h"
#include "platform/Ansi.h"
#include "platform/Printing.h"
#include "system/FileError.h"
#include "system/Windows1252.h"

#include <QCoreApplication>
#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

#include <string_view>

namespace {

const char *const JobTitle = "Evalutions-Liste";

// The colour, style and size of Attrs laid over Format; the font family stays.
QTextCharFormat WithAttrs(QTextCharFormat Format, const TLineAttrs &Attrs)
{
    // Red is the lowest byte of the stored colour.
    Format.setForeground(
        QColor(int(Attrs.Color & 0xFF), int((Attrs.Color >> 8) & 0xFF), int((Attrs.Color >> 16) & 0xFF)));
    Format.setFontWeight((Attrs.Style & fsBold) ? QFont::Bold : QFont::Normal);
    Format.setFontItalic((Attrs.Style & fsItalic) != 0);
    Format.setFontUnderline((Attrs.Style & fsUnderline) != 0);
    Format.setFontStrikeOut((Attrs.Style & fsStrikeOut) != 0);
    Format.setFontPointSize(Attrs.Size);
    return Format;
}

std::string Utf8(const QString &Text)
{
    return Text.toUtf8().toStdString();
}

[[noreturn]] void ThrowPdfError(const QString &Cause)
{
    throw EPdfError(Utf8(Cause));
}

} // namespace

// The PDF engine writes a file of its own, in a private folder; its result is taken only when the engine
// reported success and the file ends as a whole PDF does.
std::string ListPdf(const QTextDocument &Doc, int ScreenDpi)
{
    const QTemporaryDir Scratch;
    if (!Scratch.isValid())
        ThrowPdfError(Scratch.errorString());
    const QString PdfPath = Scratch.filePath(QStringLiteral("list.pdf"));
    {
        QPrinter Printer(QPrinter::HighResolution);
        Printer.setOutputFormat(QPrinter::PdfFormat);
        // The page of the default printer, so the file is paged as "Drucken" would page it.
        if (const QPrinterInfo Info = QPrinterInfo::defaultPrinter(); !Info.isNull())
            Printer.setPageSize(Info.defaultPageSize());
        Printer.setOutputFileName(PdfPath);
        const platform::TPrintResult Result =
            platform::PrintDocument(Printer, Doc, QString::fromLatin1(JobTitle), ScreenDpi);
        if (Result.Outcome != platform::TPrintResult::Printed)
            ThrowPdfError(QCoreApplication::translate("ListOutput", "Die PDF-Datei kann nicht erzeugt werden"));
    }
    std::string Bytes;
    try {
        Bytes = ReadFileBytes(PdfPath);
    } catch (const sys::EFileError &E) {
        ThrowPdfError(QString::fromLocal8Bit(E.what()));
    }
    // A PDF ends with its trailer's "%%EOF"; a file cut short (a full disk under the engine) does not.
    // Blanks after it are allowed; a file of blanks alone is empty (npos + 1 is 0).
    const std::string_view Trimmed = std::string_view(Bytes).substr(0, Bytes.find_last_not_of(" \t\n\v\f\r") + 1);
    if (!Trimmed.ends_with("%%EOF"))
        ThrowPdfError(QCoreApplication::translate("ListOutput", "Die PDF-Datei ist unvollständig geblieben"));
    return Bytes;
}

QFont ListViewFont()
{
    return QFont(QStringLiteral("MS Sans Serif"), 8);
}

void FillListDocument(QTextDocument &Doc, const std::vector<TListLine> &Lines, QTextCharFormat Start)
{
    QTextCharFormat Current = std::move(Start);
    QTextCursor Cursor(&Doc);
    Cursor.movePosition(QTextCursor::End);
    // Every line ends its paragraph, so what the user types behind the list starts a line of its
    // own, in the attributes of the last line.
    for (const TListLine &Line : Lines) {
        if (Line.Attrs)
            Current = WithAttrs(Current, *Line.Attrs);
        Cursor.setBlockCharFormat(Current);
        Cursor.insertText(platform::FromAnsi(Line.Text), Current);
        Cursor.insertBlock(Cursor.blockFormat(), Current);
    }
}

QPrinterInfo DefaultPrinter()
{
    const QPrinterInfo Info = QPrinterInfo::defaultPrinter();
    if (Info.isNull())
        throw EPrinterError(
            Utf8(QCoreApplication::translate("ListOutput", "Zur Zeit ist kein Standard-Drucker gewählt")));
    return Info;
}

void ThrowUnlessPrinted(const platform::TPrintResult &Result, const QString &PrinterName)
{
    switch (Result.Outcome) {
    case platform::TPrintResult::Printed:
        return;
    case platform::TPrintResult::NotStarted:
        throw EPrinterError(
            Utf8(QCoreApplication::translate("ListOutput", "Der Druckauftrag für „%1“ kann nicht begonnen werden")
                     .arg(PrinterName)));
    case platform::TPrintResult::Failed:
        throw EPrinterError(
            Utf8(QCoreApplication::translate("ListOutput", "Der Druckauftrag für „%1“ ist fehlgeschlagen")
                     .arg(PrinterName)));
    case platform::TPrintResult::Refused:
        throw EPrinterError(
            Utf8(QCoreApplication::translate("ListOutput", "Der Drucker „%1“ hat den Druckauftrag abgelehnt: %2")
                     .arg(PrinterName, Result.Reason)));
    }
}

void PrintList(const QTextDocument &Doc, int ScreenDpi)
{
    const QPrinterInfo Info = DefaultPrinter();
    QPrinter Printer(Info, QPrinter::HighResolution);
    ThrowUnlessPrinted(platform::PrintDocument(Printer, Doc, QString::fromLatin1(JobTitle), ScreenDpi),
                       Info.printerName());
}

std::string ListCsv(const std::vector<TDueEntry> &Entries, const std::string &SemesterName)
{
    std::string Bytes(CsvBom);
    Bytes += "Professor;Fach;Kürzel;Semester\r\n";
    for (const TDueEntry &Due : Entries) {
        AppendAnsiCsvTextCell(Bytes, Due.Prof);
        Bytes += ';';
        AppendAnsiCsvTextCell(Bytes, Due.Fach);
        Bytes += ';';
        AppendAnsiCsvTextCell(Bytes, Due.Kuerzel);
        Bytes += ';' + CsvTextCell(SemesterName) + "\r\n";
    }
    return Bytes;
}

void SaveListPdf(const QString &FileName, const QTextDocument &Doc, int ScreenDpi)
{
    std::string Pdf;
    try {
        Pdf = ListPdf(Doc, ScreenDpi);
    } catch (const EPdfError &E) {
        ThrowSaveError(FileName, QString::fromUtf8(E.what()));
    }
    SaveFileSafely(FileName, Pdf);
}

void SaveListCsv(const QString &FileName, const std::vector<TDueEntry> &Entries, const std::string &SemesterName)
{
    SaveFileSafely(FileName, ListCsv(Entries, SemesterName));
}

void SaveList(const QString &FileName, const QTextDocument &Doc, int ScreenDpi, const std::vector<TDueEntry> &Entries,
              const std::string &SemesterName)
{
    if (FileName.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
        SaveListCsv(FileName, Entries, SemesterName);
    else
        SaveListPdf(FileName, Doc, ScreenDpi);
}
