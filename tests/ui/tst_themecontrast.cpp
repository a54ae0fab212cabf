// SPDX-License-Identifier: GPL-3.0-or-later
// Every window with text or a chart, on a light, a dark and a high-contrast desktop: each is painted
// offscreen with that desktop's palette, and the contrast of what it shows is measured on its pixels by
// the WCAG formula. Text must stand 4.5:1 from what lies behind it, a bar of the chart 3:1.
#include "app/MainUnit.h"
#include "platform/ReportView.h"
#include "schedule/ListSemester.h"
#include "tests/support/MainFixture.h"
#include "tests/ui/AusgabeFixture.h"
#include "tests/ui/ThemePalettes.h"
#include "ui/PlanChart.h"

#include <QtTest>

#include <QApplication>
#include <QFontMetrics>
#include <QTextEdit>

#include <optional>

namespace {

constexpr double TextMinimum = 4.5;
constexpr double GraphicMinimum = 3.0;
// The selected bar stands apart from the others by its lightness, so that it does so without its hue too.
constexpr double SelectionMinimum = 1.5;

// The application palette of a desktop for as long as this lives.
class TThemeGuard
{
public:
    explicit TThemeGuard(const QString &Theme) : FPrevious(QApplication::palette())
    {
        QApplication::setPalette(ThemePalette(Theme));
    }
    ~TThemeGuard() { QApplication::setPalette(FPrevious); }
    TThemeGuard(const TThemeGuard &) = delete;
    TThemeGuard &operator=(const TThemeGuard &) = delete;

private:
    QPalette FPrevious;
};

// One measured contrast and the least it may be.
struct TRatio
{
    QString What;
    double Value;
    double Minimum;
};

// Rows of text of a list view: the text of the unselected rows and of the selected one, each against
// its own row's background.
QList<TRatio> MeasureList(QTreeView *View)
{
    const QImage Image = View->viewport()->grab().toImage();
    double Plain = 21.0;
    double Selected = 21.0;
    const int Rows = View->model()->rowCount();
    for (int Row = 0; Row < Rows; ++Row) {
        QRect Line = View->visualRect(View->model()->index(Row, 0));
        Line.setLeft(0);
        Line.setRight(Image.width() - 1);
        const double Ratio = TextContrast(Image, Line, MostCommon(Image, Line));
        double &Kind = View->selectionModel()->isRowSelected(Row, {}) ? Selected : Plain;
        Kind = std::min(Kind, Ratio);
    }
    return {{QStringLiteral("list text"), Plain, TextMinimum}, {QStringLiteral("selected row"), Selected, TextMinimum}};
}

// The chart's bars against the background, the selected bar against the others, each count against what
// is behind it and the labels against the background. The places follow the chart's layout arithmetic.
QList<TRatio> MeasureChart(TPlanChart &Chart)
{
    const QImage Image = Chart.grab().toImage();
    const TPlanChartState S = Chart.State();
    const QRgb Background = MostCommon(Image, Image.rect());
    const int Line = QFontMetrics(Chart.font()).height();
    int PlotBottom = 0;
    for (int I = 0; I < Chart.BarCount(); ++I)
        PlotBottom = std::max(PlotBottom, PlanChartBar(S, I).bottom());

    double Bars = 21.0, Marked = 21.0, Counts = 21.0, Labels = 21.0;
    QRgb PlainColour = 0, MarkedColour = 0;
    for (int I = 0; I < Chart.BarCount(); ++I) {
        const QRect Slot = PlanChartSlot(S, I);
        const QRect Bar = PlanChartBar(S, I);
        const bool IsSelected = I == Chart.Selected();
        QRgb BarColour = Background;
        if (!Bar.isEmpty()) {
            BarColour = Image.pixel(Bar.center().x(), Bar.bottom()) | 0xff000000u;
            (IsSelected ? MarkedColour : PlainColour) = BarColour;
            double &Kind = IsSelected ? Marked : Bars;
            Kind = std::min(Kind, Wcag(BarColour, Background));
        }
        const bool Inside = Bar.height() >= Line + 4;
        const QRect Count = Inside ? QRect(Slot.left(), Bar.top() + 2, Slot.width(), Line) & Bar
                                   : QRect(Slot.left(), PlotBottom - Bar.height() - Line, Slot.width(), Line);
        Counts = std::min(Counts, TextContrast(Image, Count, Inside ? BarColour : Background));
        Labels =
            std::min(Labels, TextContrast(Image, QRect(Slot.left(), PlotBottom + 4, Slot.width(), Line), Background));
    }
    return {{QStringLiteral("bars"), Bars, GraphicMinimum},
            {QStringLiteral("selected bar"), Marked, GraphicMinimum},
            {QStringLiteral("selected bar to the others"), Wcag(PlainColour, MarkedColour), SelectionMinimum},
            {QStringLiteral("counts"), Counts, TextMinimum},
            {QStringLiteral("labels"), Labels, TextMinimum}};
}

} // namespace

class TstThemeContrast : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void window_data();
    void window();
};

void TstThemeContrast::initTestCase()
{
    QApplication::setStyle(QStringLiteral("Fusion"));
}

void TstThemeContrast::window_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("from"); // the desktop the window is made on, when the colours change later
    const QStringList Windows{QStringLiteral("main window's list"), QStringLiteral("plan chart"),
                              QStringLiteral("output window")};
    for (const QString &Theme : Themes)
        for (const QString &Window : Windows)
            QTest::newRow(qPrintable(Theme + QStringLiteral(", ") + Window)) << Theme << Window << QString();
    // The desktop's colours change while the window is up.
    const QList<std::pair<QString, QString>> Changes{{Themes[0], Themes[1]}, {Themes[1], Themes[2]}};
    for (const auto &[From, To] : Changes)
        for (const QString &Window : Windows)
            QTest::newRow(qPrintable(From + QStringLiteral(" changed to ") + To + QStringLiteral(", ") + Window))
                << To << Window << From;
}

void TstThemeContrast::window()
{
    QFETCH(QString, theme);
    QFETCH(QString, window);
    QFETCH(QString, from);
    const bool changed = !from.isEmpty();
    const TThemeGuard Guard(changed ? from : theme);
    // With a change, the window is made on the first desktop and measured after the change has reached
    // it, through the event loop, as a change of the desktop's colours does.
    const auto Arrive = [&] {
        if (!changed)
            return;
        QApplication::setPalette(ThemePalette(theme));
        QTest::qWait(50);
    };
    QList<TRatio> Ratios;
    std::optional<QColor> Page; // the output window's page
    if (window == QLatin1String("main window's list")) {
        TMainFixture F;
        QVERIFY(F.WriteData(DataFileBytes(ThreeProfs())));
        TMainForm *Form = F.Create();
        QVERIFY(F.ShowActive());
        Form->ListView1->SetItemIndex(1);
        Arrive();
        Ratios = MeasureList(Form->ListView1);
    } else if (window == QLatin1String("plan chart")) {
        TPlanChart Chart;
        Chart.resize(Chart.sizeHint());
        QStringList Labels;
        for (int I = 0; I < 12; ++I)
            Labels << QStringLiteral("WS %1").arg(31 + I);
        // Tall bars carry their counts, low and empty ones have them above.
        Chart.SetBars({8, 0, 1, 6, 9, 2, 0, 7, 9, 3, 1, 5}, Labels);
        Chart.SetSelected(4);
        Chart.show();
        Arrive();
        Ratios = MeasureChart(Chart);
    } else {
        TAusgabeForm Form;
        TModelFixture Model;
        FillWs2011(Model);
        QImage Shown;
        QVERIFY(ShowListWhile(Form, ListSemester(Model.Profs, 1, "WS", 2011), [&] {
            Arrive();
            Shown = Form.RichEdit1->viewport()->grab().toImage();
        }));
        const QRgb Paper = MostCommon(Shown, Shown.rect());
        Ratios = {{QStringLiteral("list text"), TextContrast(Shown, Shown.rect(), Paper), TextMinimum}};
        Page = QColor(Paper);
    }
    for (const TRatio &R : Ratios)
        qInfo("contrast %s | %s | %s: %.2f", qPrintable(theme), qPrintable(window), qPrintable(R.What), R.Value);
    // A document looks as it is printed, on white paper, on any desktop.
    if (Page)
        QCOMPARE(*Page, QColor(Qt::white));
    for (const TRatio &R : Ratios)
        QVERIFY2(R.Value >= R.Minimum,
                 qPrintable(QStringLiteral("%1: %2, below %3").arg(R.What).arg(R.Value).arg(R.Minimum)));
}

QTEST_MAIN(TstThemeContrast)
#include "tst_themecontrast.moc"
