// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QStringList>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <vector>

class QPainter;

// Everything a paint of the plan chart depends on, gathered from the widget once per paint.
struct TPlanChartState
{
    QRect Rect;                      // where to paint
    std::vector<std::size_t> Counts; // one bar each, left to right
    QStringList Labels;              // under the bars, one per count
    int Selected = -1;               // the bar that stands out, -1 for none
    bool HasFocus = false;           // the selected bar then carries a focus frame
    QFont Font;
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

// The bar chart of the plan: one bar per semester with its count written on it and its semester
// under it. Left and Right, Home and End move the selection; a click selects a bar, a double-click
// runs OnList. The Enter key is the window's (a Default button).
class TPlanChart : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TPlanChart)
public:
    explicit TPlanChart(QWidget *Parent = nullptr);
    ~TPlanChart() override;

    // Replaces the bars; the selection stays on its place, within the new number of bars. Semesters
    // names each bar's semester in full for a screen reader ("WS 2027/2028"); the labels when empty.
    void SetBars(std::vector<std::size_t> Counts, QStringList Labels, QStringList Semesters = {});
    int BarCount() const { return int(FCounts.size()); }
    // What a screen reader says of bar Index: "WS 2027/2028: 5 Evaluationen".
    QString SpokenBar(int Index) const;
    // Where bar Index stands, in the widget's coordinates.
    QRect BarRect(int Index) const;
    int Selected() const { return FSelected; }
    // Selects bar Index (brought into range) and runs OnSelect when that changed the selection.
    void SetSelected(int Index);

    // The state of a paint of the widget as it is now.
    TPlanChartState State() const;
    // The one painting function: the whole chart from State alone.
    static void Paint(QPainter &Painter, const TPlanChartState &State);

    std::function<void()> OnSelect;
    std::function<void()> OnList;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *Event) override;
    void keyPressEvent(QKeyEvent *Event) override;
    void mousePressEvent(QMouseEvent *Event) override;
    void mouseDoubleClickEvent(QMouseEvent *Event) override;
    void focusInEvent(QFocusEvent *Event) override;
    void focusOutEvent(QFocusEvent *Event) override;

private:
    int BarAt(const QPoint &Pos) const;

    std::vector<std::size_t> FCounts;
    QStringList FLabels;
    QStringList FSemesters;
    int FSelected = 0;
};
