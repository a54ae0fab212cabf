// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "schedule/LoadPlan.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QStringList>

#include <cstddef>
#include <vector>

class QPaintDevice;
class QPainter;
class QPalette;

// Everything a paint of the plan chart depends on, gathered from the widget once per paint.
struct TPlanChartState
{
    QRect Rect;                      // where to paint
    std::vector<std::size_t> Counts; // one bar each, left to right
    QStringList Labels;              // under the bars, one per count
    int Selected = -1;               // the bar that stands out, -1 for none
    bool HasFocus = false;           // the selected bar then carries a focus frame
    QFont Font;
    // What the text is measured for: a page at 72 dots per inch measures a point smaller than the
    // screen does. None for the screen.
    const QPaintDevice *Device = nullptr;
    // Labels too wide for one line in 0.8 of the type go on two, as a narrow printed chart needs;
    // otherwise they shrink until they fit.
    bool WrapLabels = false;
    QColor Background;
    QColor Bar;
    QColor SelectedBar;
    QColor Text;         // the labels, the base line, the focus frame and a count over its bar
    QColor SelectedText; // the count written on the selected bar
    QColor BarText;      // the count written on any other bar
};

// The chart's colours from Palette, each mixed until it reads on what lies behind it
// (platform::WithContrast): the text 4.5:1 from the base; the selected bar, in the highlight colour, 3:1
// from the base; the other bars 4.5:1 from the base, so that a count in the base colour reads on them,
// and 1.5:1 from the selected bar, so that it stands apart by its lightness, not by its hue alone; each
// count on a bar 4.5:1 from that bar.
void TakePlanChartColours(TPlanChartState &State, const QPalette &Palette);

// The layout arithmetic of a paint, so tests know where to look: the place of bar Index (its whole
// column, the label band included) and the bar itself, empty for a count of 0. The tallest bar
// fills the height between the top margin and the label band.
QRect PlanChartSlot(const TPlanChartState &State, int Index);
QRect PlanChartBar(const TPlanChartState &State, int Index);
// Where the count of bar Index is written: inside the top of its bar when that holds a line of text
// (PlanChartCountInside), else just over it.
QRect PlanChartCount(const TPlanChartState &State, int Index);
bool PlanChartCountInside(const TPlanChartState &State, int Index);

// How the labels are written: on one line, or on two ("WS" over "2026/27") when the chart wraps them
// and is too narrow for one line in at least 0.8 of its type; and their type, made smaller until the
// widest fits under its bar.
int PlanChartLabelLines(const TPlanChartState &State);
QFont PlanChartLabelFont(const TPlanChartState &State);

// The one painting function of the chart: the whole chart from State alone, into any painter (the
// widget, an image, a printed page).
void PaintPlanChart(QPainter &Painter, const TPlanChartState &State);

// How the chart names a semester under its bar: "SS 2027", "WS 2027/28".
QString ShortSemesterName(const TPlanSemester &Semester);
