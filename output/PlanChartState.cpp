// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/PlanChartState.h"

#include "model/Semester.h"
#include "platform/SystemColors.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>

#include <algorithm>

namespace {

// Font as the chart's device measures it.
QFontMetrics Metrics(const TPlanChartState &State, const QFont &Font)
{
    return State.Device ? QFontMetrics(Font, State.Device) : QFontMetrics(Font);
}

constexpr int Margin = 6;
// WCAG's least contrast of text, and of a graphic's parts, to what lies behind them.
constexpr double TextContrast = 4.5;
constexpr double GraphicContrast = 3.0;
// How far the selected bar stands from the others: a step of lightness that reads without its hue.
constexpr double SelectionContrast = 1.5;

// The labels of a chart that wraps them go on two lines, "WS" over "2026/27", rather than shrink
// below this share of the chart's type.
constexpr double LeastLabelShare = 0.8;

// The room for a label under its bar: the width of a slot, which does not depend on the label band.
int LabelRoom(const TPlanChartState &State)
{
    const int Bars = std::max(1, int(State.Counts.size()));
    return (State.Rect.width() - 2 * Margin) / Bars - 4;
}

QStringList LabelLines(const QString &Label, bool TwoLines)
{
    return TwoLines ? Label.split(QLatin1Char(' '), Qt::SkipEmptyParts) : QStringList{Label};
}

// The widest line of the labels in Font, the selected one's bold type taken for all.
int WidestLabel(const TPlanChartState &State, QFont Font, bool TwoLines)
{
    Font.setBold(true);
    int Width = 0;
    for (const QString &Label : State.Labels)
        for (const QString &Line : LabelLines(Label, TwoLines))
            Width = std::max(Width, Metrics(State, Font).horizontalAdvance(Line));
    return Width;
}

bool LabelsOnTwoLines(const TPlanChartState &State)
{
    QFont Least = State.Font;
    Least.setPointSizeF(State.Font.pointSizeF() * LeastLabelShare);
    return State.WrapLabels && !State.Labels.isEmpty() && WidestLabel(State, Least, false) > LabelRoom(State);
}

// The label band under the bars: its lines of text with some air.
int LabelBand(const TPlanChartState &State)
{
    return (LabelsOnTwoLines(State) ? 2 : 1) * Metrics(State, State.Font).height() + 8;
}

// Top of the bars' area: room for a count written over a bar too low to hold it.
QRect PlotArea(const TPlanChartState &State)
{
    const int Top = Metrics(State, State.Font).height() + Margin;
    return State.Rect.adjusted(Margin, Top, -Margin, -LabelBand(State));
}

} // namespace

QRect PlanChartSlot(const TPlanChartState &State, int Index)
{
    const int Bars = int(State.Counts.size());
    if (Index < 0 || Index >= Bars)
        return {};
    const QRect Plot = PlotArea(State);
    const int Left = Plot.left() + Plot.width() * Index / Bars;
    const int Right = Plot.left() + Plot.width() * (Index + 1) / Bars;
    return QRect(Left, State.Rect.top(), Right - Left, State.Rect.height());
}

QRect PlanChartBar(const TPlanChartState &State, int Index)
{
    const QRect Slot = PlanChartSlot(State, Index);
    if (Slot.isEmpty())
        return {};
    const std::size_t Tallest = *std::max_element(State.Counts.begin(), State.Counts.end());
    const std::size_t Count = State.Counts[std::size_t(Index)];
    if (Count == 0)
        return {};
    const QRect Plot = PlotArea(State);
    const int Height = int((double(Plot.height()) * double(Count) / double(Tallest)) + 0.5);
    const int Width = std::max(4, Slot.width() * 3 / 5);
    return QRect(Slot.left() + (Slot.width() - Width) / 2, Plot.bottom() + 1 - Height, Width, Height);
}

bool PlanChartCountInside(const TPlanChartState &State, int Index)
{
    return PlanChartBar(State, Index).height() >= Metrics(State, State.Font).height() + 4;
}

QRect PlanChartCount(const TPlanChartState &State, int Index)
{
    const QRect Slot = PlanChartSlot(State, Index);
    if (Slot.isEmpty())
        return {};
    const QRect Bar = PlanChartBar(State, Index);
    const int Line = Metrics(State, State.Font).height();
    const int Top = PlanChartCountInside(State, Index) ? Bar.top() + 2 : PlotArea(State).bottom() - Bar.height() - Line;
    return QRect(Slot.left(), Top, Slot.width(), Line);
}

namespace {

// The base line under the bars.
void PaintAxis(QPainter &Painter, const TPlanChartState &State)
{
    const QRect Plot = PlotArea(State);
    Painter.setPen(State.Text);
    Painter.drawLine(Plot.left(), Plot.bottom() + 1, Plot.right(), Plot.bottom() + 1);
}

void PaintBars(QPainter &Painter, const TPlanChartState &State)
{
    for (int Index = 0; Index < int(State.Counts.size()); ++Index) {
        const QRect Bar = PlanChartBar(State, Index);
        if (!Bar.isEmpty())
            Painter.fillRect(Bar, Index == State.Selected ? State.SelectedBar : State.Bar);
    }
}

// Each count inside the top of its bar, or just over it when the bar is too low (or empty); inside, in
// the colour made to read on that bar.
void PaintCounts(QPainter &Painter, const TPlanChartState &State)
{
    Painter.setFont(State.Font);
    for (int Index = 0; Index < int(State.Counts.size()); ++Index) {
        const bool Inside = PlanChartCountInside(State, Index);
        const QColor OnBar = Index == State.Selected ? State.SelectedText : State.BarText;
        Painter.setPen(Inside ? OnBar : State.Text);
        Painter.drawText(PlanChartCount(State, Index), Qt::AlignCenter,
                         QString::number(State.Counts[std::size_t(Index)]));
    }
}

// The semester under each bar; the selected one in bold.
void PaintLabels(QPainter &Painter, const TPlanChartState &State)
{
    const bool TwoLines = LabelsOnTwoLines(State);
    const QFont Small = PlanChartLabelFont(State);
    const QRect Plot = PlotArea(State);
    const int Line = Metrics(State, State.Font).height();
    Painter.setPen(State.Text);
    for (int Index = 0; Index < int(State.Counts.size()) && Index < State.Labels.size(); ++Index) {
        QFont Font = Small;
        Font.setBold(Index == State.Selected);
        Painter.setFont(Font);
        const QRect Slot = PlanChartSlot(State, Index);
        const QStringList Lines = LabelLines(State.Labels[Index], TwoLines);
        for (int L = 0; L < Lines.size(); ++L)
            Painter.drawText(QRect(Slot.left(), Plot.bottom() + 4 + L * Line, Slot.width(), Line), Qt::AlignCenter,
                             Lines[L]);
    }
}

// The focus frame around the selected bar's column.
void PaintFocus(QPainter &Painter, const TPlanChartState &State)
{
    if (!State.HasFocus || State.Selected < 0)
        return;
    Painter.setPen(QPen(State.Text, 1, Qt::DotLine));
    Painter.setBrush(Qt::NoBrush);
    Painter.drawRect(PlanChartSlot(State, State.Selected).adjusted(1, 1, -2, -2));
}

} // namespace

void TakePlanChartColours(TPlanChartState &State, const QPalette &Palette)
{
    using platform::FarthestExtreme;
    using platform::WithContrast;
    State.Background = Palette.color(QPalette::Base);
    State.Text =
        WithContrast(Palette.color(QPalette::Text), State.Background, FarthestExtreme(State.Background), TextContrast);
    State.SelectedBar = WithContrast(Palette.color(QPalette::Highlight), State.Background, State.Text, GraphicContrast);
    State.Bar = WithContrast(Palette.color(QPalette::Dark),
                             {{State.Background, TextContrast}, {State.SelectedBar, SelectionContrast}}, State.Text);
    State.BarText = WithContrast(State.Background, State.Bar, FarthestExtreme(State.Bar), TextContrast);
    State.SelectedText = WithContrast(Palette.color(QPalette::HighlightedText), State.SelectedBar,
                                      FarthestExtreme(State.SelectedBar), TextContrast);
}

void PaintPlanChart(QPainter &Painter, const TPlanChartState &State)
{
    Painter.save();
    Painter.fillRect(State.Rect, State.Background);
    PaintAxis(Painter, State);
    PaintBars(Painter, State);
    PaintCounts(Painter, State);
    PaintLabels(Painter, State);
    PaintFocus(Painter, State);
    Painter.restore();
}

QString ShortSemesterName(const TPlanSemester &Semester)
{
    const QString Abbrev = QLatin1String(SemesterAbbrev(SemesterOfIndex(Semester.SemesterIndex)));
    if (SemesterOfIndex(Semester.SemesterIndex) == TSemester::SS)
        return QStringLiteral("%1 %2").arg(Abbrev).arg(Semester.Year);
    return QStringLiteral("%1 %2/%3")
        .arg(Abbrev)
        .arg(Semester.Year)
        .arg((Semester.Year + 1) % 100, 2, 10, QLatin1Char('0'));
}

int PlanChartLabelLines(const TPlanChartState &State)
{
    return LabelsOnTwoLines(State) ? 2 : 1;
}

// In bold, as the selected one is written, the widest must fit.
QFont PlanChartLabelFont(const TPlanChartState &State)
{
    const bool TwoLines = LabelsOnTwoLines(State);
    QFont Small = State.Font;
    while (WidestLabel(State, Small, TwoLines) > LabelRoom(State) && Small.pointSizeF() > 5.0)
        Small.setPointSizeF(Small.pointSizeF() - 0.5);
    return Small;
}
