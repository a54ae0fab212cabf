// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTreeView>

#include <functional>

namespace platform {

// A list in report style on an item model of its owner's, with the behaviour of TListView: single
// selection of whole rows, a selection that stays visible without the focus, no sorting, no tree
// decoration, captions (column 0) editable in place in a Windows-1252 field where the model allows
// it, move keys that always leave a row selected, and OnDblClick for a left double-click anywhere.
// The view shows the model's rows as they are; cells are asked for only when they are drawn.
class TReportView : public QTreeView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TReportView)
public:
    explicit TReportView(QWidget *Parent = nullptr);
    ~TReportView() override;

    // Column widths in pixels, kept when the model is reset.
    void SetColumnWidths(const QList<int> &Widths);

    // Row of the selected item, -1 when none is selected.
    int ItemIndex() const;
    // Selects row Index and makes it current; -1 clears the selection.
    void SetItemIndex(int Index);

    std::function<void()> OnDblClick;

protected:
    void keyPressEvent(QKeyEvent *Event) override;
    void mouseDoubleClickEvent(QMouseEvent *Event) override;
};

// What every list in report style shares, TListView and TReportView alike.
namespace ReportList {
// Selection, editing, header and colours of a report-style list.
void SetUp(QTreeView *View);
// After a key press: a key that moves in the list selects the current row when nothing is selected,
// since moving onto the row that is already current selects nothing by itself.
void SelectAfterMoveKey(QAbstractItemView *View, int Key, bool Editing);
// After a double-click: runs Handler for the left mouse button only.
void RunOnDoubleClick(const QMouseEvent *Event, const std::function<void()> &Handler);
} // namespace ReportList

} // namespace platform
