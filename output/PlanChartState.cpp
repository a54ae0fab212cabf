// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/PlanChartState.h"

#include "platform/SystemColors.h"
#include "model/Semester.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>

#include <algorithm>

namespace {

constexpr int Margin = 6;
// WCAG's least contrast of text, and of a graphic's parts, to what lies behind them.
constexpr double TextContrast = 4.5;
constexpr double GraphicContrast = 3.0;
// How far the selected bar stands from the others: a step of lightness that reads without its hue.
constexpr double SelectionContrast = 1.5;

// The label band under the bars: one line of text with some air.
int LabelBand(const TPlanChartState &State)
{
    return QFontMetrics(State.Font).height() + 8;
}

// Top of the bars' area: room for a count written over a bar too low to hold it.
QRect PlotArea(const TPlanChartState &State)
{
    const int Top = QFontMetrics(State.Font).height() + Margin;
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
    return PlanChartBar(State, Index).height() >= QFontMetrics(State.Font).height() + 4;
}

QRect PlanChartCount(const TPlanChartState &State, int Index)
{
    const QRect Slot = PlanChartSlot(State, Index);
    if (Slot.isEmpty())
        return {};
    const QRect Bar = PlanChartBar(State, Index);
    const int Line = QFontMetrics(State.Font).height();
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

// The labels share one type, made smaller until the widest fits its place (in bold, as the selected
// one is written).
QFont LabelFont(const TPlanChartState &State)
{
    QFont Small = State.Font;
    if (State.Counts.empty())
        return Small;
    QFont Bold = Small;
    Bold.setBold(true);
    const int Room = PlanChartSlot(State, 0).width() - 4;
    const auto Widest = [&State](const QFont &Font) {
        int Width = 0;
        for (const QString &Label : State.Labels)
            Width = std::max(Width, QFontMetrics(Font).horizontalAdvance(Label));
        return Width;
    };
    while (Widest(Bold) > Room && Small.pointSizeF() > 5.0) {
        Small.setPointSizeF(Small.pointSizeF() - 0.5);
        Bold.setPointSizeF(Small.pointSizeF());
    }
    return Small;
}

// The semester under each bar; the selected one in bold.
void PaintLabels(QPainter &Painter, const TPlanChartState &State)
{
    const QFont Small = LabelFont(State);
    const QRect Plot = PlotArea(State);
    const int Line = QFontMetrics(State.Font).height();
    Painter.setPen(State.Text);
    for (int Index = 0; Index < int(State.Counts.size()) && Index < State.Labels.size(); ++Index) {
        QFont Font = Small;
        Font.setBold(Index == State.Selected);
        Painter.setFont(Font);
        const QRect Slot = PlanChartSlot(State, Index);
        Painter.drawText(QRect(Slot.left(), Plot.bottom() + 4, Slot.width(), Line), Qt::AlignCenter,
                         State.Labels[Index]);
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
