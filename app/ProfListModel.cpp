// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ProfListModel.h"

#include "model/ProfRec.h"
#include "platform/Ansi.h"

#include <string>

TProfListModel::TProfListModel(QObject *Parent) : QAbstractTableModel(Parent) {}

TProfListModel::~TProfListModel() = default;

void TProfListModel::Reset(const TDynaArray *Profs)
{
    beginResetModel();
    FProfs = Profs;
    // The count is frozen here, so the view is told the same number of rows until the next Reset
    // even if the array changes meanwhile; data checks a row against both this and the live count.
    FRows = Profs ? static_cast<int>(Profs->Count()) : 0;
    endResetModel();
}

int TProfListModel::rowCount(const QModelIndex &Parent) const
{
    // A table has no children, so any valid parent gets zero rows; only the invisible root has
    // them.
    return Parent.isValid() ? 0 : FRows;
}

int TProfListModel::columnCount(const QModelIndex &Parent) const
{
    return Parent.isValid() ? 0 : ColumnCount;
}

QString TProfListModel::NameOf(int Row) const
{
    return platform::FromAnsi(ProfAt(*FProfs, static_cast<std::uint32_t>(Row)).Name);
}

// Joins the names as ANSI bytes and converts once at the end. Subjects A and B give "A, B, "; a
// professor without subjects gives an empty cell.
QString TProfListModel::FaecherOf(int Row) const
{
    const TDynaArray &Faecher = *ProfAt(*FProfs, static_cast<std::uint32_t>(Row)).Faecher;
    std::string Text;
    for (std::uint32_t I = 0; I < Faecher.Count(); ++I) {
        Text += FachAt(Faecher, I).Name;
        Text += ", ";
    }
    return platform::FromAnsi(Text);
}

QVariant TProfListModel::data(const QModelIndex &Index, int Role) const
{
    // A row beyond the array can only be asked for between a change of the model and its refill.
    if (!Index.isValid() || !FProfs || Index.row() >= FRows ||
        static_cast<std::uint32_t>(Index.row()) >= FProfs->Count())
        return {};
    // The edit role gets the same text as the display role, so the editor opens with the stored
    // name.
    if (Role != Qt::DisplayRole && Role != Qt::EditRole)
        return {};
    return Index.column() == colProfessor ? NameOf(Index.row()) : FaecherOf(Index.row());
}

QVariant TProfListModel::headerData(int Section, Qt::Orientation Orientation, int Role) const
{
    if (Orientation != Qt::Horizontal || Role != Qt::DisplayRole)
        return {};
    return Section == colProfessor ? tr("Professor") : tr("Fächer");
}

Qt::ItemFlags TProfListModel::flags(const QModelIndex &Index) const
{
    Qt::ItemFlags Flags = QAbstractTableModel::flags(Index);
    if (Index.isValid() && Index.column() == colProfessor)
        Flags |= Qt::ItemIsEditable;
    return Flags;
}

bool TProfListModel::setData(const QModelIndex &Index, const QVariant &Value, int Role)
{
    if (!Index.isValid() || Index.column() != colProfessor || Role != Qt::EditRole || Index.row() >= FRows)
        return false;
    emit NameEdited(Index.row(), Value.toString());
    // True means the edit was handed on, not that it was stored; dataChanged is not emitted,
    // because the model itself has changed nothing.
    return true;
}
