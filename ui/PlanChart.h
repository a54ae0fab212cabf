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

#include "output/PlanChartState.h"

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
