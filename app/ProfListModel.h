// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractTableModel>

class TDynaArray;

// The professor list as a table over the professor array: row i is professor i, with its name and
// its "Fächer" cell, the names of its subjects each followed by ", ". Cells are made only when the
// view asks for them, so a refill costs the same for ten professors as for ten thousand.
//
// Records are read in place and the cursor variables are never moved: the view asks for cells while
// a command may be waiting in a modal dialog with a professor made current.
//
// A name edited in place is not kept here: setData hands it on through NameEdited, and the list goes
// on showing the stored name until the owner of the records has changed them and called Reset.
class TProfListModel : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TProfListModel)
public:
    enum TColumn : int
    {
        colProfessor = 0,
        colFaecher = 1,
        ColumnCount = 2,
    };

    explicit TProfListModel(QObject *Parent = nullptr);
    ~TProfListModel() override;

    // Shows Profs (null shows nothing) as they are now.
    void Reset(const TDynaArray *Profs);

    int rowCount(const QModelIndex &Parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &Parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &Index, int Role = Qt::DisplayRole) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &Index) const override;
    bool setData(const QModelIndex &Index, const QVariant &Value, int Role = Qt::EditRole) override;

signals:
    // The name of the professor in Row was edited in place to Name, as typed; the model is unchanged.
    void NameEdited(int Row, const QString &Name);

private:
    QString NameOf(int Row) const;
    QString FaecherOf(int Row) const;

    const TDynaArray *FProfs = nullptr;
    int FRows = 0;
};
