// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTreeWidget>

#include <functional>

namespace platform {

// A list in report style: columns with headers, single selection of whole rows, a selection that
// stays visible when the list loses the focus, no sorting (items stay in the order they were added)
// and no tree decoration. An item's caption (column 0) can be edited in place (F2 or a click on the
// selected item) in a field that refuses what Windows-1252 cannot hold; the other columns cannot.
// A key that moves in the list always leaves an item selected: focus that enters the list marks
// the first item as current without selecting it, and Home or Up on that item selects it.
// A double-click of the left mouse button anywhere in the list, also where there is no item, runs
// OnDblClick.
class TListView : public QTreeWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TListView)
public:
    explicit TListView(QWidget *Parent = nullptr);
    ~TListView() override;

    // Sets the column headers and widths in pixels.
    void SetColumns(const QStringList &Captions, const QList<int> &Widths);

    // Appends an item with its caption and sub-items (columns 1, 2, ...).
    QTreeWidgetItem *AddItem(const QString &Caption, const QStringList &SubItems = {});

    // Index of the selected item, -1 when none is selected.
    int ItemIndex() const;
    // Selects item Index and makes it current; -1 clears the selection.
    void SetItemIndex(int Index);

    // Ends an in-place edit that is still open and takes its text over, as leaving the editor would.
    // A window that reads the captions as soon as it closes calls this first.
    void EndEdit();

    std::function<void()> OnDblClick;

protected:
    void keyPressEvent(QKeyEvent *Event) override;
    void mouseDoubleClickEvent(QMouseEvent *Event) override;
};

} // namespace platform
