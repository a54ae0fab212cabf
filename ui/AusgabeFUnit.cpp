#include "ui/AusgabeFUnit.h"

#include "platform/Ansi.h"
#include "platform/Button.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

#include <memory>

#if defined(__linux__)
#include <dlfcn.h>
#endif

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

// Qt hands the finished job to CUPS but drops the answer, so a queue that refuses the job would
// look like a success. The CUPS library keeps the status of its last request per thread; read it
// from the library Qt's print support has loaded. Empty when the job was taken or when CUPS is
// not in use.
QString CupsRefusal()
{
#if defined(__linux__)
    void *Lib = dlopen("libcups.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (!Lib)
        return {};
    using TLastError = int (*)();
    using TLastErrorString = const char *(*)();
    const auto LastError = reinterpret_cast<TLastError>(dlsym(Lib, "cupsLastError"));
    const auto LastErrorString = reinterpret_cast<TLastErrorString>(dlsym(Lib, "cupsLastErrorString"));
    QString Result;
    // Status codes from 0x0400 on are client and server errors (and CUPS's own internal ones).
    if (LastError && LastError() >= 0x0400) {
        const char *Text = LastErrorString ? LastErrorString() : nullptr;
        Result = Text && *Text ? QString::fromUtf8(Text) : QStringLiteral("Fehler %1").arg(LastError(), 0, 16);
    }
    dlclose(Lib);
    return Result;
#else
    return {};
#endif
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
    bool First = true;
    for (const TListLine &Line : Lines) {
        if (Line.Attrs)
            Current = WithAttrs(Current, *Line.Attrs);
        if (First)
            Cursor.setBlockCharFormat(Current);
        else
            Cursor.insertBlock(Cursor.blockFormat(), Current);
        Cursor.insertText(platform::FromAnsi(Line.Text), Current);
        First = false;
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
    Printer.setDocName(QString::fromLatin1(JobTitle));
    // No margins of our own: the text area is the printable area, so the margins are the unprintable
    // edges the printer reports (Qt would refuse smaller ones and keep its defaults), and painter
    // coordinates start at the printable area's top left corner.
    Printer.setFullPage(false);
    const QPageLayout Layout = Printer.pageLayout();
    Printer.setPageMargins(Layout.minimumMargins(), Layout.units());

    // Laid out afresh for the printer's resolution and page, so the view stays as it is.
    const std::unique_ptr<QTextDocument> Doc(RichEdit1->document()->clone());
    Doc->documentLayout()->setPaintDevice(&Printer);
    Doc->setDocumentMargin(0);
    QFont DefaultFont = Doc->defaultFont();
    if (DefaultFont.pixelSize() > 0) {
        // A size in screen pixels would shrink to nothing at the printer's resolution.
        DefaultFont.setPointSizeF(DefaultFont.pixelSize() * 72.0 / RichEdit1->logicalDpiY());
        Doc->setDefaultFont(DefaultFont);
    }
    const QRectF Body = Printer.pageRect(QPrinter::DevicePixel);
    const QSizeF PageSize(Body.width(), Body.height());
    Doc->setPageSize(PageSize);

    QPainter Painter;
    if (!Painter.begin(&Printer))
        throw EPrinterError(
            Utf8(QStringLiteral("Der Druckauftrag für \"%1\" kann nicht begonnen werden").arg(Info.printerName())));
    QAbstractTextDocumentLayout::PaintContext Context;
    Context.palette.setColor(QPalette::Text, Qt::black);
    const int Pages = Doc->pageCount();
    for (int Page = 0; Page < Pages; ++Page) {
        if (Page > 0 && !Printer.newPage()) {
            Printer.abort();
            Painter.end();
            throw EPrinterError(
                Utf8(QStringLiteral("Der Druckauftrag für \"%1\" ist fehlgeschlagen").arg(Info.printerName())));
        }
        const QRectF View(0, Page * PageSize.height(), PageSize.width(), PageSize.height());
        Painter.save();
        Painter.translate(0, -View.top());
        Painter.setClipRect(View);
        Context.clip = View;
        Doc->documentLayout()->draw(&Painter, Context);
        Painter.restore();
    }
    if (!Painter.end() || Printer.printerState() == QPrinter::Error)
        throw EPrinterError(
            Utf8(QStringLiteral("Der Druckauftrag für \"%1\" ist fehlgeschlagen").arg(Info.printerName())));
    if (const QString Refusal = CupsRefusal(); !Refusal.isEmpty())
        throw EPrinterError(Utf8(
            QStringLiteral("Der Drucker \"%1\" hat den Druckauftrag abgelehnt: %2").arg(Info.printerName(), Refusal)));
}
