#include "platform/ReportView.h"

#include "platform/Edit.h"
#include "platform/MessageBoxes.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyledItemDelegate>

namespace platform {

namespace {

class TCaptionDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *Parent, const QStyleOptionViewItem &, const QModelIndex &Index) const override
    {
        if (Index.column() != 0)
            return nullptr;
        auto *Editor = new TEdit(Parent);
        Editor->setFrame(false);
        return Editor;
    }

    // A little air above and below the text, so that accents and umlauts of capitals are not cut.
    QSize sizeHint(const QStyleOptionViewItem &Option, const QModelIndex &Index) const override
    {
        return QStyledItemDelegate::sizeHint(Option, Index) + QSize(0, 4);
    }
};

} // namespace

namespace ReportList {

void SetUp(QTreeView *View)
{
    View->setRootIsDecorated(false);
    View->setItemsExpandable(false);
    // Rows of one height: the view never asks every row for its size, whatever the row count.
    View->setUniformRowHeights(true);
    View->setSelectionMode(QAbstractItemView::SingleSelection);
    View->setSelectionBehavior(QAbstractItemView::SelectRows);
    View->setAllColumnsShowFocus(true);
    View->setSortingEnabled(false);
    View->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    View->setItemDelegate(new TCaptionDelegate(View));
    View->header()->setStretchLastSection(false);
    View->header()->setSectionsMovable(false);

    // Keep the selection as visible without the focus as with it.
    QPalette Colours = View->palette();
    Colours.setColor(QPalette::Inactive, QPalette::Highlight, Colours.color(QPalette::Active, QPalette::Highlight));
    Colours.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     Colours.color(QPalette::Active, QPalette::HighlightedText));
    View->setPalette(Colours);
}

void SelectAfterMoveKey(QAbstractItemView *View, int Key, bool Editing)
{
    static const QList<int> MoveKeys{Qt::Key_Up,  Qt::Key_Down,   Qt::Key_Home,
                                     Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageDown};
    QItemSelectionModel *Selection = View->selectionModel();
    if (MoveKeys.contains(Key) && !Editing && Selection && !Selection->hasSelection() && View->currentIndex().isValid())
        Selection->select(View->currentIndex(), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void RunOnDoubleClick(const QMouseEvent *Event, const std::function<void()> &Handler)
{
    // The right and middle buttons open no command; their second press only selects again.
    if (Event->button() == Qt::LeftButton && Handler)
        RunHandler(Handler);
}

} // namespace ReportList

TReportView::TReportView(QWidget *Parent) : QTreeView(Parent)
{
    ReportList::SetUp(this);
}

TReportView::~TReportView() = default;

void TReportView::SetColumnWidths(const QList<int> &Widths)
{
    header()->setSectionResizeMode(QHeaderView::Interactive);
    for (int I = 0; I < Widths.size(); ++I)
        setColumnWidth(I, Widths[I]);
}

int TReportView::ItemIndex() const
{
    const QModelIndexList Rows = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    return Rows.isEmpty() ? -1 : Rows.first().row();
}

void TReportView::SetItemIndex(int Index)
{
    if (!model() || Index < 0 || Index >= model()->rowCount()) {
        clearSelection();
        return;
    }
    setCurrentIndex(model()->index(Index, 0));
}

void TReportView::keyPressEvent(QKeyEvent *Event)
{
    QTreeView::keyPressEvent(Event);
    ReportList::SelectAfterMoveKey(this, Event->key(), state() == EditingState);
}

void TReportView::mouseDoubleClickEvent(QMouseEvent *Event)
{
    QTreeView::mouseDoubleClickEvent(Event);
    ReportList::RunOnDoubleClick(Event, OnDblClick);
}

} // namespace platform
