// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ProfFUnit.h"

#include "controls/ButtonsXP.h"
#include "controls/Pictures.h"
#include "platform/Application.h"
#include "platform/Edit.h"
#include "platform/Layouts.h"
#include "platform/ListView.h"
#include "platform/MessageBoxes.h"
#include "platform/RxSpinEdit.h"
#include "platform/UpdatesSuspended.h"
#include "ui/FachFUnit.h"
#include "ui/FachRow.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

TProfForm *ProfForm = nullptr;

namespace {

// A subject command: caption and its own picture.
TBitBtnXP *RowButton(const QString &Caption, const QString &Picture, QWidget *Parent)
{
    auto *Button = new TBitBtnXP(Caption, Parent);
    Button->SetGlyph(ResourcePicture(Picture));
    Button->setFixedHeight(27);
    Button->setMinimumWidth(std::max(130, Button->sizeHint().width() + 16));
    return Button;
}

QStringList CellsOf(const QTreeWidgetItem *Row, int Columns)
{
    QStringList Cells;
    for (int Column = 0; Column < Columns; ++Column)
        Cells << Row->text(Column);
    return Cells;
}

void WriteRow(QTreeWidgetItem *Row, const QStringList &Cells)
{
    for (int Column = 0; Column < Cells.size(); ++Column)
        Row->setText(Column, Cells[Column]);
}

} // namespace

TProfForm::TProfForm() : platform::TForm(Qt::Dialog)
{
    platform::TBuildScope Building;
    setWindowTitle(tr("Professor bearbeiten"));
    setFixedSize(478, 313);
    SetCenterOnScreen(true);

    Label1 = new QLabel(tr("Name des Professors:"), this);
    Label1->setFocusPolicy(Qt::NoFocus);
    Edit1 = new platform::TEdit(this);
    Label1->setBuddy(Edit1);

    Panel1 = new QWidget(this);
    NewBtn = RowButton(tr("Neues Fach"), QStringLiteral("NEWPROF"), Panel1);
    EditBtn = RowButton(tr("Fach bearbeiten"), QStringLiteral("EDITFACH"), Panel1);
    DelBtn = RowButton(tr("Fach löschen"), QStringLiteral("DELFACH"), Panel1);
    DelBtn->SetCancel(true);
    auto *Buttons = new QHBoxLayout(Panel1);
    Buttons->setContentsMargins(0, 0, 0, 0);
    Buttons->setSpacing(6);
    Buttons->addWidget(NewBtn);
    Buttons->addWidget(EditBtn);
    Buttons->addWidget(DelBtn);
    Buttons->addStretch(1);

    ListView1 = new platform::TListView(this);
    ListView1->SetColumns(
        {tr("Fach"), tr("Kürzel"), tr("Start Semester"), tr("Startjahr"), tr("Interval in Semestern")},
        {120, 75, 75, 75, 120});
    ListView1->setFixedHeight(184);
    ListView1->setAccessibleName(tr("Fächer des Professors"));
    // The columns keep their widths; a smaller type lets the longer headers fit them.
    QFont HeaderFont = ListView1->header()->font();
    HeaderFont.setPointSizeF(HeaderFont.pointSizeF() * 0.78);
    ListView1->header()->setFont(HeaderFont);

    // The bottom strip of 41 pixels with the OK button.
    Panel2 = new QWidget(this);
    Panel2->setFixedHeight(41);
    OkBtn = new TBitBtnXP(Panel2);
    OkBtn->SetKind(bkOK);
    OkBtn->setFixedSize(90, 27);
    platform::Centred(OkBtn, Panel2);

    auto *Top = new QVBoxLayout;
    Top->setContentsMargins(8, 8, 8, 0);
    Top->setSpacing(2);
    Top->addWidget(Label1);
    Top->addWidget(Edit1);
    Top->addSpacing(6);
    Top->addWidget(Panel1);

    auto *Column = new QVBoxLayout(this);
    Column->setContentsMargins(0, 0, 0, 0);
    Column->setSpacing(0);
    Column->addLayout(Top);
    Column->addStretch(1);
    // The five columns need 465 pixels: a narrow margin keeps them free of a horizontal scroll bar.
    auto *Table = new QHBoxLayout;
    Table->setContentsMargins(4, 0, 4, 0);
    Table->addWidget(ListView1);
    Column->addLayout(Table);
    Column->addWidget(Panel2);

    setTabOrder(Edit1, NewBtn);
    setTabOrder(NewBtn, EditBtn);
    setTabOrder(EditBtn, DelBtn);
    setTabOrder(DelBtn, OkBtn);
    setTabOrder(OkBtn, ListView1);

    NewBtn->OnClick = [this] { NewBtnClick(); };
    EditBtn->OnClick = [this] { EditBtnClick(); };
    DelBtn->OnClick = [this] { DelBtnClick(); };
    ListView1->OnDblClick = [this] { ListView1DblClick(); };
}

TProfForm::~TProfForm() = default;

void TProfForm::FormShow()
{
    Edit1->setFocus();
}

void TProfForm::showEvent(QShowEvent *Event)
{
    platform::TForm::showEvent(Event);
    if (!Event->spontaneous())
        FormShow();
}

void TProfForm::NewBtnClick()
{
    FachForm->Edit1->clear();
    FachForm->Edit2->clear();
    FachForm->Quartal->setCurrentIndex(0);
    FachForm->Jahr->SetValue(platform::Today().Year);
    ShowFachForm(-1);
    WriteRow(ListView1->AddItem(QString()), FachForm->RowCells());
}

void TProfForm::EditBtnClick()
{
    const int Index = ListView1->ItemIndex();
    if (Index < 0)
        return;
    // A caption still being edited in place is the name the subject dialog opens with.
    ListView1->EndEdit();
    FachForm->ReadRow(CellsOf(ListView1->topLevelItem(Index), ListView1->columnCount()));
    // The subject dialog runs an event loop in which the rows may be refilled: the row is taken again
    // by its place afterwards, and one that went meanwhile comes back at the end.
    ShowFachForm(Index);
    QTreeWidgetItem *Row = ListView1->topLevelItem(Index);
    WriteRow(Row ? Row : ListView1->AddItem(QString()), FachForm->RowCells());
}

void TProfForm::ShowFachForm(int Editing)
{
    FachForm->Load = [this, Editing](std::int32_t SemesterIndex, std::int32_t Year) {
        // The rows as they stand; one that cannot be read as a subject counts for nothing.
        std::vector<TFachValues> Others;
        const QList<QStringList> Cells = Rows();
        for (int Row = 0; Row < Cells.size(); ++Row) {
            if (Row == Editing)
                continue;
            try {
                Others.push_back(FachRow::Values(Cells[Row]));
            } catch (const FachRow::ENotAnInteger &) {
            }
        }
        return Load ? Load(Others, SemesterIndex, Year)
                    : DialogLoad(nullptr, std::nullopt, Others, SemesterIndex, Year);
    };
    FachForm->ShowModal();
    FachForm->Load = nullptr;
}

void TProfForm::DelBtnClick()
{
    if (platform::AskYesNoCancel(tr("Wollen Sie das Fach wirklich löschen?"), tr("Löschen")) != platform::idYes)
        return;
    const int Index = ListView1->ItemIndex();
    if (Index >= 0)
        delete ListView1->takeTopLevelItem(Index);
    // The list would select the next row, and Escape then Enter again and again would delete one
    // subject after another.
    ListView1->SetItemIndex(-1);
}

void TProfForm::ListView1DblClick()
{
    EditBtnClick();
}

QList<QStringList> TProfForm::Rows()
{
    ListView1->EndEdit();
    QList<QStringList> Result;
    for (int Index = 0; Index < ListView1->topLevelItemCount(); ++Index)
        Result << CellsOf(ListView1->topLevelItem(Index), ListView1->columnCount());
    return Result;
}

void TProfForm::SetRows(const QList<QStringList> &Rows)
{
    const platform::TUpdatesSuspended Suspended(ListView1);
    ListView1->clear();
    for (const QStringList &Cells : Rows)
        WriteRow(ListView1->AddItem(QString()), Cells);
}
