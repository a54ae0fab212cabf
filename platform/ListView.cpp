#include "platform/ListView.h"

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

TListView::TListView(QWidget *Parent) : QTreeWidget(Parent)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectRows);
    setAllColumnsShowFocus(true);
    setSortingEnabled(false);
    setEditTriggers(SelectedClicked | EditKeyPressed);
    setItemDelegate(new TCaptionDelegate(this));
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);

    // Keep the selection as visible without the focus as with it.
    QPalette Colours = palette();
    Colours.setColor(QPalette::Inactive, QPalette::Highlight, Colours.color(QPalette::Active, QPalette::Highlight));
    Colours.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     Colours.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(Colours);
}

TListView::~TListView() = default;

void TListView::SetColumns(const QStringList &Captions, const QList<int> &Widths)
{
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
    for (int I = 0; I < SubItems.size(); ++I)
        Item->setText(I + 1, SubItems[I]);
    return Item;
}

int TListView::ItemIndex() const
{
    const QList<QTreeWidgetItem *> Selected = selectedItems();
    return Selected.isEmpty() ? -1 : indexOfTopLevelItem(Selected.first());
}

void TListView::SetItemIndex(int Index)
{
    if (Index < 0 || Index >= topLevelItemCount()) {
        clearSelection();
        return;
    }
    setCurrentItem(topLevelItem(Index));
}

void TListView::EndEdit()
{
    if (state() != EditingState)
        return;
    // Only captions are edited in place, so the editor belongs to column 0 of the current item.
    if (QWidget *Editor = indexWidget(currentIndex().siblingAtColumn(0))) {
        commitData(Editor);
        closeEditor(Editor, QAbstractItemDelegate::NoHint);
    }
}

void TListView::keyPressEvent(QKeyEvent *Event)
{
    QTreeWidget::keyPressEvent(Event);
    static const QList<int> MoveKeys{Qt::Key_Up,  Qt::Key_Down,   Qt::Key_Home,
                                     Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageDown};
    // Moving onto the item that is already current selects nothing by itself.
    if (MoveKeys.contains(Event->key()) && state() != EditingState && selectedItems().isEmpty() && currentItem())
        currentItem()->setSelected(true);
}

void TListView::mouseDoubleClickEvent(QMouseEvent *Event)
{
    QTreeWidget::mouseDoubleClickEvent(Event);
    // The right and middle buttons open no command; their second press only selects again.
    if (Event->button() == Qt::LeftButton && OnDblClick)
        RunHandler(OnDblClick);
}

} // namespace platform
