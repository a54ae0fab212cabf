// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ReportView.h"

#include "platform/Edit.h"
#include "platform/MessageBoxes.h"
#include "platform/SystemColors.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyledItemDelegate>

namespace platform {

namespace {

// WCAG's least contrast of text to what lies behind it.
constexpr double SelectedTextContrast = 4.5;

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

// The selection's colours from the desktop's, as the view inherits them from its parent (the
// application's for a view without one): the same with the focus and without, so that the selection is
// as visible either way, and the highlight mixed towards black or white until its text stands 4.5:1
// from it, so that the selected row reads (Fusion's white on blue stands only 3.7:1). Nothing is set
// when the view has these colours already.
void SetSelectionColours(QAbstractItemView *View)
{
    const QPalette Desktop = View->parentWidget() ? View->parentWidget()->palette() : QApplication::palette(View);
    const QColor Text = Desktop.color(QPalette::Active, QPalette::HighlightedText);
    const QColor Marked = platform::WithContrast(Desktop.color(QPalette::Active, QPalette::Highlight), Text,
                                                 platform::FarthestExtreme(Text), SelectedTextContrast);
    QPalette Colours = View->palette();
    bool Same = true;
    for (const QPalette::ColorGroup Group : {QPalette::Active, QPalette::Inactive}) {
        Same = Same && Colours.color(Group, QPalette::Highlight) == Marked &&
               Colours.color(Group, QPalette::HighlightedText) == Text;
        Colours.setColor(Group, QPalette::Highlight, Marked);
        Colours.setColor(Group, QPalette::HighlightedText, Text);
    }
    if (!Same)
        View->setPalette(Colours);
}

// The roles set on the view keep their colours when the desktop's palette changes, while the rest
// follows it: after every change of the view's palette the selection's colours are made again.
class TSelectionColours : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        if (Event->type() == QEvent::PaletteChange)
            SetSelectionColours(static_cast<QAbstractItemView *>(Watched));
        return false;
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

    SetSelectionColours(View);
    View->installEventFilter(new TSelectionColours(View));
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
