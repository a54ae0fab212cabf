#include "ui/AusgabeFUnit.h"

#include "platform/Ansi.h"
#include "platform/Button.h"
#include "platform/Printing.h"

#include <QFont>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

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

} // namespace

TAusgabeForm::TAusgabeForm() : platform::TForm(Qt::Window)
{
    setObjectName(QStringLiteral("AusgabeForm"));
    setWindowTitle(QStringLiteral("Ausgabe"));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    // Client size; the frame adds the rest of the 870 x 600 outer size.
    resize(854, 564);
    move(203, 122);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(41);

    BitBtn1 = new platform::TButton(QStringLiteral("OK"), Panel1);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(8, 8, 75, 25);
    BitBtn1->SetDefault(true);
    BitBtn1->SetModalResult(platform::mrOk);

    BitBtn2 = new platform::TButton(QStringLiteral("Drucken"), Panel1);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(88, 8, 113, 25);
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

    setTabOrder(BitBtn1, BitBtn2);
    setTabOrder(BitBtn2, RichEdit1);
}

TAusgabeForm::~TAusgabeForm() = default;

void TAusgabeForm::ShowList(const std::vector<TListLine> &Lines)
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
