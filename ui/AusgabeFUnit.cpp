#include "ui/AusgabeFUnit.h"

#include "controls/ButtonsXP.h"
#include "controls/Pictures.h"
#include "platform/Ansi.h"
#include "platform/Printing.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cerrno>
#include <cstdio>
#include <cstring>

TAusgabeForm *AusgabeForm = nullptr;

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

TSaveFileNameHook SaveFileNameHook;

QString AskSaveFileName(QWidget *Parent, const QString &Caption, const QString &Proposed, const QString &Filter)
{
    if (SaveFileNameHook)
        return SaveFileNameHook(Caption, Proposed, Filter);
    return QFileDialog::getSaveFileName(Parent, Caption, Proposed, Filter);
}

[[noreturn]] void ThrowSaveError(const QString &FileName, const QString &Cause)
{
    throw ESaveError(Utf8(QStringLiteral("Die Datei \"%1\" kann nicht gespeichert werden: %2").arg(FileName, Cause)));
}

// A field as spreadsheets read it: quoted, with its quotes doubled, when it holds the separator, a
// quote or a line break.
QByteArray CsvField(const std::string &Ansi)
{
    QByteArray Field = platform::FromAnsi(Ansi).toUtf8();
    if (Field.contains(';') || Field.contains('"') || Field.contains('\n') || Field.contains('\r'))
        Field = '"' + Field.replace("\"", "\"\"") + '"';
    return Field;
}

} // namespace

TAusgabeForm::TAusgabeForm() : platform::TForm(Qt::Window)
{
    platform::TBuildScope Building;
    setObjectName(QStringLiteral("AusgabeForm"));
    setWindowTitle(QStringLiteral("Ausgabe"));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    // Client size; the frame adds the rest of the 870 x 600 outer size.
    resize(854, 564);
    move(203, 122);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(41);

    BitBtn1 = new TBitBtnXP(Panel1);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(8, 8, 75, 25);
    BitBtn1->SetKind(bkOK);

    BitBtn2 = new TBitBtnXP(QStringLiteral("Drucken"), Panel1);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(88, 8, 113, 25);
    BitBtn2->SetGlyph(ResourcePicture(QStringLiteral("PRINTER")));
    BitBtn2->OnClick = [this] { BitBtn2Click(); };

    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setLineWrapMode(QTextEdit::WidgetWidth);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RichEdit1->setFrameStyle(QFrame::Box | QFrame::Plain);
    RichEdit1->setLineWidth(1);
    // Tab goes on to the next control, as everywhere else in the window; the list needs no tabs.
    RichEdit1->setTabChangesFocus(true);

    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    Layout->addWidget(Panel1);
    Layout->addWidget(RichEdit1, 1);

    // Made after the view, so that it comes after every other control in creation and tab order.
    SaveBtn = new TBitBtnXP(QStringLiteral("Speichern unter..."), Panel1);
    SaveBtn->setObjectName(QStringLiteral("SaveBtn"));
    SaveBtn->setGeometry(206, 8, 113, 25);
    SaveBtn->OnClick = [this] { SaveBtnClick(); };

    setTabOrder(BitBtn1, BitBtn2);
    setTabOrder(BitBtn2, RichEdit1);
    setTabOrder(RichEdit1, SaveBtn);
}

TSaveFileNameHook SetSaveFileNameHook(TSaveFileNameHook Hook)
{
    TSaveFileNameHook Previous = std::move(SaveFileNameHook);
    SaveFileNameHook = std::move(Hook);
    return Previous;
}

TAusgabeForm::~TAusgabeForm() = default;

void TAusgabeForm::ShowList(const std::vector<TListLine> &Lines, const std::vector<TDueEntry> &Entries,
                            const std::string &SemesterName)
{
    FEntries = Entries;
    FSemesterName = SemesterName;
    ShowModalWith(Lines);
}

void TAusgabeForm::ShowList(const std::vector<TListLine> &Lines)
{
    FEntries.clear();
    FSemesterName.clear();
    ShowModalWith(Lines);
}

void TAusgabeForm::ShowModalWith(const std::vector<TListLine> &Lines)
{
    RichEdit1->clear();
    // The insertion attributes as the view has them now; a line with attributes changes them
    // for itself and every later line without.
    QTextCharFormat Current = RichEdit1->currentCharFormat();
    QTextCursor Cursor(RichEdit1->document());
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
    RichEdit1->moveCursor(QTextCursor::Start);
    ShowModal();
}

void TAusgabeForm::BitBtn2Click()
{
    const QPrinterInfo Info = QPrinterInfo::defaultPrinter();
    if (Info.isNull())
        throw EPrinterError("Zur Zeit ist kein Standard-Drucker gewählt");

    QPrinter Printer(Info, QPrinter::HighResolution);
    // The view's own document: what the user sees, typed changes included.
    const platform::TPrintResult Result = platform::PrintDocument(
        Printer, *RichEdit1->document(), QString::fromLatin1(JobTitle), RichEdit1->logicalDpiY());
    switch (Result.Outcome) {
    case platform::TPrintResult::Printed:
        return;
    case platform::TPrintResult::NotStarted:
        throw EPrinterError(
            Utf8(QStringLiteral("Der Druckauftrag für \"%1\" kann nicht begonnen werden").arg(Info.printerName())));
    case platform::TPrintResult::Failed:
        throw EPrinterError(
            Utf8(QStringLiteral("Der Druckauftrag für \"%1\" ist fehlgeschlagen").arg(Info.printerName())));
    case platform::TPrintResult::Refused:
        throw EPrinterError(Utf8(QStringLiteral("Der Drucker \"%1\" hat den Druckauftrag abgelehnt: %2")
                                     .arg(Info.printerName(), Result.Reason)));
    }
}

void TAusgabeForm::SaveBtnClick()
{
    QString Name = QStringLiteral("Evalutions-Liste");
    if (!FSemesterName.empty())
        Name += QLatin1Char(' ') + QString::fromStdString(FSemesterName).replace(QLatin1Char('/'), QLatin1Char('-'));
    const QString Proposed =
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(Name + ".pdf");
    const QString FileName = AskSaveFileName(this, QStringLiteral("Speichern unter"), Proposed,
                                             QStringLiteral("PDF-Dateien (*.pdf);;CSV-Dateien (*.csv)"));
    if (!FileName.isEmpty())
        SaveAs(FileName);
}

void TAusgabeForm::SaveAs(const QString &FileName)
{
    if (FileName.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
        SaveCsv(FileName);
    else
        SavePdf(FileName);
}

void TAusgabeForm::SaveCsv(const QString &FileName)
{
    QSaveFile File(FileName);
    if (!File.open(QIODevice::WriteOnly))
        ThrowSaveError(FileName, File.errorString());
    QByteArray Bytes("\xEF\xBB\xBF");
    Bytes += "Professor;Fach;" + QStringLiteral("Kürzel").toUtf8() + ";Semester\r\n";
    for (const TDueEntry &Due : FEntries)
        Bytes += CsvField(Due.Prof) + ';' + CsvField(Due.Fach) + ';' + CsvField(Due.Kuerzel) + ';' +
                 CsvField(FSemesterName) + "\r\n";
    if (File.write(Bytes) != Bytes.size() || !File.commit())
        ThrowSaveError(FileName, File.errorString());
}

void TAusgabeForm::SavePdf(const QString &FileName)
{
    // The PDF goes to a temporary file beside the target first; it is removed unless renamed.
    QTemporaryFile Temporary(QFileInfo(FileName).absolutePath() + QStringLiteral("/.Evalutions-Liste-XXXXXX.pdf"));
    if (!Temporary.open())
        ThrowSaveError(FileName, Temporary.errorString());
    Temporary.close();

    QPrinter Printer(QPrinter::HighResolution);
    Printer.setOutputFormat(QPrinter::PdfFormat);
    // The page of the default printer, so the file is paged as "Drucken" would page it.
    if (const QPrinterInfo Info = QPrinterInfo::defaultPrinter(); !Info.isNull())
        Printer.setPageSize(Info.defaultPageSize());
    Printer.setOutputFileName(Temporary.fileName());
    const platform::TPrintResult Result = platform::PrintDocument(
        Printer, *RichEdit1->document(), QString::fromLatin1(JobTitle), RichEdit1->logicalDpiY());
    if (Result.Outcome != platform::TPrintResult::Printed)
        ThrowSaveError(FileName, QStringLiteral("Die PDF-Datei kann nicht erzeugt werden"));

    // rename() replaces an existing file in one step; QFile::rename would refuse it.
    if (std::rename(QFile::encodeName(Temporary.fileName()).constData(), QFile::encodeName(FileName).constData()) != 0)
        ThrowSaveError(FileName, QString::fromLocal8Bit(std::strerror(errno)));
    Temporary.setAutoRemove(false);
}
