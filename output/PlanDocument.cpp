// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/PlanDocument.h"

#include "model/Semester.h"
#include "output/ExportFile.h"
#include "output/ListOutput.h"
#include "platform/Ansi.h"
#include "schedule/ListSemester.h"
#include "schedule/LoadPlan.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPalette>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>
#include <limits>

namespace {

// Beyond this many semesters the chart's bars and labels would not read; the sections list them all.
constexpr std::size_t ChartSemesters = 24;
// The margin all round, 20 mm, in points; the layout works in points on devices of 72 dots per inch.
constexpr double PageMargin = 20 * 72 / 25.4;
// At this resolution one device unit is one point, so font metrics, item boxes and painter
// coordinates agree without scaling. Both output functions must set it before they lay out the
// pages.
constexpr int PointsPerInch = 72;
constexpr double ChartHeight = 220;
constexpr double SectionGap = 10;
constexpr double LineIndent = 14;

QString Semester(const TPlanSemester &S)
{
    return QString::fromStdString(SemesterName(SemesterOfIndex(S.SemesterIndex), S.Year));
}

QString CountText(std::size_t Count)
{
    if (Count == 0)
        return QStringLiteral("keine Evaluation fällig");
    if (Count == 1)
        return QStringLiteral("1 Evaluation fällig");
    return QStringLiteral("%1 Evaluationen fällig").arg(Count);
}

// „Prof. Jürgen Müller – Analysis (AN)“, the subject's name alone without an abbreviation.
QString EntryLine(const TDueEntry &Entry)
{
    QString Line = platform::FromAnsi(Entry.Prof) + QStringLiteral(" \u2013 ") + platform::FromAnsi(Entry.Fach);
    if (!Entry.Kuerzel.empty())
        Line += QStringLiteral(" (%1)").arg(platform::FromAnsi(Entry.Kuerzel));
    return Line;
}

// A printed page: black on white, whatever the desktop's colours.
QPalette PagePalette()
{
    // These five roles are the ones TakePlanChartColours reads; a role it came to read as well
    // would need a fixed colour here, or it would follow the desktop.
    QPalette Palette;
    Palette.setColor(QPalette::Base, Qt::white);
    Palette.setColor(QPalette::Text, Qt::black);
    Palette.setColor(QPalette::Dark, QColor(0x80, 0x80, 0x80));
    Palette.setColor(QPalette::Highlight, QColor(0x1f, 0x4e, 0x99));
    Palette.setColor(QPalette::HighlightedText, Qt::white);
    return Palette;
}

// One face in several sizes: the PDF engine embeds each face once, in an order of its own that changes
// from run to run, and a document of one face comes out as the same bytes every time.
QFont FontOf(TPlacedItem::TKind Kind)
{
    // Takes only the family of the view's font, so that its size and style do not reach the page.
    // The chart keeps to this one face too, since Selected stays -1 and no label is drawn bold.
    QFont Font(ListViewFont().family());
    switch (Kind) {
    case TPlacedItem::Title:
        Font.setPointSize(18);
        break;
    case TPlacedItem::Heading:
        Font.setPointSize(13);
        break;
    case TPlacedItem::Count:
    case TPlacedItem::Line:
        Font.setPointSize(11);
        break;
    case TPlacedItem::Made:
    case TPlacedItem::Footer:
    case TPlacedItem::Chart:
        Font.setPointSize(9);
        break;
    }
    return Font;
}

// Places the items of the pages one under the other, starting a new page when asked.
class TPageFiller
{
public:
    // The area to fill ends FooterRoom above the bottom margin, which keeps that strip free for
    // the footers. The first page is opened here because PageEmpty and Place use FPages.back().
    TPageFiller(const QSizeF &PageSize, double Margin, double FooterRoom, QPaintDevice &Device)
        : FWidth(PageSize.width() - 2 * Margin), FTop(Margin), FBottom(PageSize.height() - Margin - FooterRoom),
          FLeft(Margin), FDevice(Device)
    {
        FPages.emplace_back();
        FY = FTop;
    }

    double LineHeight(TPlacedItem::TKind Kind) const { return QFontMetricsF(FontOf(Kind), &FDevice).lineSpacing(); }
    double Room() const { return FBottom - FY; }
    double PageRoom() const { return FBottom - FTop; }
    bool PageEmpty() const { return FPages.back().empty(); }

    void NewPage()
    {
        FPages.emplace_back();
        FY = FTop;
    }
    // Item Kind of Height across the page at the current place, Indent from the left.
    void Place(TPlacedItem::TKind Kind, double Height, const QString &Text, double Indent = 0)
    {
        // Does not check the room: the caller compares Height with Room() first and calls
        // NewPage() if needed. The indent is taken off the width, so the right edge stays on the
        // margin.
        FPages.back().push_back({Kind, QRectF(FLeft + Indent, FY, FWidth - Indent, Height), Text});
        FY += Height;
    }
    // May go past FBottom. Room() is then negative, and the next section starts a new page; after
    // the last section no empty page follows.
    void Skip(double Height) { FY += Height; }
    // Empties the filler, so this must be the last call on it.
    std::vector<TPlacedPage> Take() { return std::move(FPages); }

private:
    double FWidth, FTop, FBottom, FLeft, FY = 0;
    QPaintDevice &FDevice;
    std::vector<TPlacedPage> FPages;
};

// With a heading of 20 and lines of 14, a section of five lines needs 90 in all and 48 to start.
// If 60 are left, it moves to a new page, because it fits there whole. One too long for any page
// starts in those 60, as 48 fit. On a page still empty no new one is opened, which would only
// leave a blank page.
void PlaceSection(TPageFiller &Filler, const TPlanSection &Section)
{
    const double Heading = Filler.LineHeight(TPlacedItem::Heading);
    const double Line = Filler.LineHeight(TPlacedItem::Line);
    const double Whole = Heading + double(Section.Lines.size()) * Line;
    // A section with fewer than two lines asks for just those it has; one with nothing due needs
    // the heading's height alone.
    const double Start = Heading + double(std::min<qsizetype>(Section.Lines.size(), 2)) * Line;
    // A section that fits on a page is never cut; a longer one is, but never from its heading.
    if ((Whole <= Filler.PageRoom() && Whole > Filler.Room()) || Start > Filler.Room())
        if (!Filler.PageEmpty())
            Filler.NewPage();
    // The heading and the count share a line: the count is written at its right end.
    Filler.Place(TPlacedItem::Heading, 0, Section.Heading);
    // The heading was placed with height 0, so the place has not moved and this box starts at the
    // same top. Its height then moves on past both.
    Filler.Place(TPlacedItem::Count, Heading, Section.Count);
    for (const QString &Text : Section.Lines) {
        // Takes effect only in sections longer than a page; the heading is not repeated on the
        // pages that follow.
        if (Line > Filler.Room())
            Filler.NewPage();
        Filler.Place(TPlacedItem::Line, Line, Text, LineIndent);
    }
    Filler.Skip(SectionGap);
}

// Each page of Pages drawn on Device through Painter, a new page between them.
bool PaintPages(QPainter &Painter, QPagedPaintDevice &Device, const TPlanDocument &Doc,
                const std::vector<TPlacedPage> &Pages)
{
    for (std::size_t Page = 0; Page < Pages.size(); ++Page) {
        // Beginning the painter has already opened the first page, so a new one is asked for only
        // from the second on.
        if (Page > 0 && !Device.newPage())
            return false;
        for (const TPlacedItem &Item : Pages[Page]) {
            if (Item.Kind == TPlacedItem::Chart) {
                // A copy, as Doc is const and knows neither its place nor its device. With Device
                // set, the chart measures its text on the device it is drawn on.
                TPlanChartState Chart = Doc.Chart;
                Chart.Rect = Item.Box.toAlignedRect();
                Chart.Device = &Device;
                PaintPlanChart(Painter, Chart);
                continue;
            }
            Painter.setFont(FontOf(Item.Kind));
            Painter.setPen(Qt::black);
            Qt::Alignment Align = Qt::AlignLeft | Qt::AlignTop;
            if (Item.Kind == TPlacedItem::Count)
                Align = Qt::AlignRight | Qt::AlignTop;
            else if (Item.Kind == TPlacedItem::Footer)
                Align = Qt::AlignHCenter | Qt::AlignTop;
            // Headings carry a height of 0 and get a tall box to be drawn in. As the text is a
            // single line aligned to the top, the 1000 does not shift it.
            const QRectF Box =
                Item.Box.height() > 0 ? Item.Box : QRectF(Item.Box.topLeft(), QSizeF(Item.Box.width(), 1000));
            Painter.drawText(Box, int(Align) | Qt::TextSingleLine, Item.Text);
        }
    }
    return true;
}

void PreparePage(QPagedPaintDevice &Device)
{
    // The device has no margins of its own because the item boxes already include PageMargin,
    // counted from the paper's corner.
    Device.setPageSize(QPageSize(QPageSize::A4));
    Device.setPageOrientation(QPageLayout::Portrait);
    Device.setPageMargins(QMarginsF(0, 0, 0, 0));
}

QSizeF A4Points()
{
    return QPageSize(QPageSize::A4).size(QPageSize::Point);
}

} // namespace

TPlanDocument MakePlanDocument(const TDynaArray &Profs, std::int32_t SemesterIndex, std::int32_t Year,
                               std::size_t Count, const QString &DataFile, const QDate &Made)
{
    TPlanDocument Doc;
    // The offset of the last semester taken, not a number of semesters: four semesters give 3. It
    // stays 0 for one semester, and for a Count of 0, where the title still names the first
    // semester though there are no sections.
    std::size_t Shown = 0;
    for (std::size_t Offset = 0; Offset < Count; ++Offset) {
        const TPlanSemester S = PlanSemester(SemesterIndex, Year, Offset);
        // Nothing falls due past the last year a subject's start can hold.
        if (S.Year > std::numeric_limits<std::int32_t>::max())
            break;
        // The cast keeps the year's value, as the check above has ended the loop for larger ones.
        const std::vector<TDueEntry> Due = DueEntries(Profs, S.SemesterIndex, static_cast<std::int32_t>(S.Year));
        TPlanSection Section{Semester(S), CountText(Due.size()), {}};
        for (const TDueEntry &Entry : Due)
            Section.Lines << EntryLine(Entry);
        Doc.Sections.push_back(std::move(Section));
        // For 30 semesters the document has 30 sections but 24 bars. Counts and Labels grow
        // together, so each bar has its label.
        if (Offset < ChartSemesters) {
            Doc.Chart.Counts.push_back(Due.size());
            Doc.Chart.Labels << ShortSemesterName(S);
        }
        Shown = Offset;
    }
    const QString First = Semester(PlanSemester(SemesterIndex, Year, 0));
    const QString Last = Semester(PlanSemester(SemesterIndex, Year, Shown));
    Doc.Title = Shown == 0 ? QStringLiteral("Evaluationsplan %1").arg(First)
                           : QStringLiteral("Evaluationsplan %1 bis %2").arg(First, Last);
    Doc.Made = QStringLiteral("Erstellt am %1 aus der Datendatei %2")
                   .arg(Made.toString(QStringLiteral("dd.MM.yyyy")), QFileInfo(DataFile).fileName());
    Doc.Chart.Font = FontOf(TPlacedItem::Chart);
    // On A4 the chart is 483 points wide, which leaves a label (483 - 12) / 24 - 4 = 15 points
    // with 24 bars. Labels wider than their room at 7.2 points, 0.8 of the chart's 9, are split at
    // the space.
    Doc.Chart.WrapLabels = true;
    TakePlanChartColours(Doc.Chart, PagePalette());
    return Doc;
}

std::vector<TPlacedPage> LayOutPlanDocument(const TPlanDocument &Doc, const QSizeF &PageSize, double Margin,
                                            QPaintDevice &Device)
{
    const double Footer = QFontMetricsF(FontOf(TPlacedItem::Footer), &Device).lineSpacing();
    // Two footer lines are kept free: the footer fills the lower one, the upper one separates it
    // from the text.
    TPageFiller Filler(PageSize, Margin, 2 * Footer, Device);
    Filler.Place(TPlacedItem::Title, Filler.LineHeight(TPlacedItem::Title), Doc.Title);
    Filler.Place(TPlacedItem::Made, Filler.LineHeight(TPlacedItem::Made), Doc.Made);
    Filler.Skip(SectionGap);
    // Title, date and chart are placed without a check for room, so PageSize must hold them on the
    // first page.
    Filler.Place(TPlacedItem::Chart, ChartHeight, QString());
    Filler.Skip(2 * SectionGap);
    for (const TPlanSection &Section : Doc.Sections)
        PlaceSection(Filler, Section);
    std::vector<TPlacedPage> Pages = Filler.Take();
    // The footers come last because the total in "Seite N von M" is known only once all sections
    // are placed.
    for (std::size_t Page = 0; Page < Pages.size(); ++Page)
        Pages[Page].push_back(
            {TPlacedItem::Footer,
             QRectF(Margin, PageSize.height() - Margin - Footer, PageSize.width() - 2 * Margin, Footer),
             QStringLiteral("Seite %1 von %2").arg(Page + 1).arg(Pages.size())});
    return Pages;
}

std::string PlanDocumentPdf(const TPlanDocument &Doc)
{
    QBuffer Buffer;
    Buffer.open(QIODevice::WriteOnly);
    {
        // The inner block destroys the painter and then the writer before the buffer is read.
        QPdfWriter Writer(&Buffer);
        Writer.setResolution(PointsPerInch);
        Writer.setTitle(Doc.Title);
        Writer.setCreator(QStringLiteral("Semtaro"));
        PreparePage(Writer);
        const std::vector<TPlacedPage> Pages = LayOutPlanDocument(Doc, A4Points(), PageMargin, Writer);
        QPainter Painter;
        // Ending the painter finishes the file, so a failure there counts like one while drawing.
        if (!Painter.begin(&Writer) || !PaintPages(Painter, Writer, Doc, Pages) || !Painter.end())
            throw EPdfError(
                QCoreApplication::translate("ListOutput", "Die PDF-Datei kann nicht erzeugt werden").toStdString());
    }
    return Buffer.data().toStdString();
}

void SavePlanDocumentPdf(const QString &FileName, const TPlanDocument &Doc)
{
    // The PDF is made in memory first, so a failing engine throws before SaveFileSafely is called
    // for FileName.
    std::string Pdf;
    try {
        Pdf = PlanDocumentPdf(Doc);
    } catch (const EPdfError &E) {
        ThrowSaveError(FileName, QString::fromUtf8(E.what()));
    }
    SaveFileSafely(FileName, Pdf);
}

void PrintPlanDocument(const TPlanDocument &Doc)
{
    const QPrinterInfo Info = DefaultPrinter();
    QPrinter Printer(Info, QPrinter::ScreenResolution);
    Printer.setResolution(PointsPerInch);
    Printer.setDocName(Doc.Title);
    // Moves the origin to the paper's corner, from which the layout counts, instead of the corner
    // of the printable area.
    Printer.setFullPage(true);
    PreparePage(Printer);
    const std::vector<TPlacedPage> Pages = LayOutPlanDocument(Doc, A4Points(), PageMargin, Printer);
    platform::TPrintResult Result;
    QPainter Painter;
    if (!Painter.begin(&Printer)) {
        Result = {platform::TPrintResult::NotStarted, {}};
    } else if (!PaintPages(Painter, Printer, Doc, Pages)) {
        // Abort comes before end, since ending the painter would hand the incomplete job to the
        // system.
        Printer.abort();
        Painter.end();
        Result = {platform::TPrintResult::Failed, {}};
    } else if (!Painter.end() || Printer.printerState() == QPrinter::Error) {
        Result = {platform::TPrintResult::Failed, {}};
    } else if (QString Refusal = platform::CupsJobRefusal(); !Refusal.isEmpty()) {
        // The refusal is asked for only after the painter has ended without error, when the job
        // has been handed over.
        Result = {platform::TPrintResult::Refused, std::move(Refusal)};
    }
    ThrowUnlessPrinted(Result, Info.printerName());
}
