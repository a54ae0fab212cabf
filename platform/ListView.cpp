// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ListView.h"

#include "platform/ReportView.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

namespace platform {

TListView::TListView(QWidget *Parent) : QTreeWidget(Parent)
{
    ReportList::SetUp(this);
}

TListView::~TListView() = default;

void TListView::SetColumns(const QStringList &Captions, const QList<int> &Widths)
{
    // setHeaderLabels only adds missing columns; this call also drops surplus ones when there are
    // fewer captions than before.
    setColumnCount(static_cast<int>(Captions.size()));
    setHeaderLabels(Captions);
    for (int I = 0; I < Widths.size(); ++I)
        setColumnWidth(I, Widths[I]);
}

QTreeWidgetItem *TListView::AddItem(const QString &Caption, const QStringList &SubItems)
{
    auto *Item = new QTreeWidgetItem(this);
    Item->setFlags(Item->flags() | Qt::ItemIsEditable);
    Item->setText(0, Caption);
    // Column 0 holds the caption, so SubItems[0] goes to column 1.
    for (int I = 0; I < SubItems.size(); ++I)
        Item->setText(I + 1, SubItems[I]);
    return Item;
}

int TListView::ItemIndex() const
{
    const QList<QTreeWidgetItem *> Selected = selectedItems();
    // Asks the selection, not the current item, since an item can be current without being
    // selected.
    return Selected.isEmpty() ? -1 : indexOfTopLevelItem(Selected.first());
}

void TListView::SetItemIndex(int Index)
{
    // With three items, both -1 and 3 clear the selection.
    if (Index < 0 || Index >= topLevelItemCount()) {
        clearSelection();
        return;
    }
    setCurrentItem(topLevelItem(Index));
}

void TListView::EndEdit()
{
    // Outside editing there is nothing to commit, and the current index need not have an editor.
    if (state() != EditingState)
        return;
    // Only captions are edited in place, so the editor belongs to column 0 of the current item.
    if (QWidget *Editor = indexWidget(currentIndex().siblingAtColumn(0))) {
        // The text must reach the item before the editor closes; NoHint keeps Qt from opening the
        // next item's editor.
        commitData(Editor);
        closeEditor(Editor, QAbstractItemDelegate::NoHint);
    }
}

void TListView::keyPressEvent(QKeyEvent *Event)
{
    // Qt moves first, so the call below sees the new current item and whether this key opened an
    // editor.
    QTreeWidget::keyPressEvent(Event);
    ReportList::SelectAfterMoveKey(this, Event->key(), state() == EditingState);
}

void TListView::mouseDoubleClickEvent(QMouseEvent *Event)
{
    QTreeWidget::mouseDoubleClickEvent(Event);
    ReportList::RunOnDoubleClick(Event, OnDblClick);
}

} // namespace platform
