// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/FachFUnit.h"

#include "controls/ButtonsXP.h"
#include "platform/Application.h"
#include "platform/Edit.h"
#include "platform/Layouts.h"
#include "platform/RxSpinEdit.h"
#include "schedule/DueSemesters.h"
#include "ui/FachRow.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

// Lets the user edit one subject and works out from the fields when it falls due next and which
// start would even out the load. ReadRow turns a row's text cells into field values and RowCells
// turns them back, so the caller exchanges plain strings with the dialog. A change of semester,
// year or interval runs ShowNextDue, which rewrites both result lines and FProposal, the value
// TakeBtnClick puts into the fields. ShowNextDue reads the load and plan start that TakeLoad
// stores, so TakeLoad has to run first, as it does in the constructor and in showEvent.
TFachForm *FachForm = nullptr;

namespace {

// The bounds are set before the value, so the start value is held against this field's own range.
platform::TRxSpinEdit *SpinEdit(QWidget *Parent, int Min, int Max, int Value)
{
    auto *Spin = new platform::TRxSpinEdit(Parent);
    Spin->SetMaxValue(Max);
    Spin->SetMinValue(Min);
    Spin->SetValue(Value);
    return Spin;
}

} // namespace

TFachForm::TFachForm() : platform::TForm(Qt::Dialog)
{
    platform::TBuildScope Building;
    setWindowTitle(tr("Fach bearbeiten"));
    setFixedSize(483, 243);
    SetCenterOnScreen(true);

    Label1 = new QLabel(tr("Fach:"), this);
    Edit1 = new platform::TEdit(this);
    Label2 = new QLabel(tr("Kürzel:"), this);
    Edit2 = new platform::TEdit(this);
    Label3 = new QLabel(tr("Start Semester:"), this);
    Quartal = new QComboBox(this);
    // The items must stand in the order of SemesterIndex and SemesterOfIndex, because their
    // numbers are used directly as the combo box's index.
    Quartal->addItems({QLatin1String(SemesterAbbrev(TSemester::SS)), QLatin1String(SemesterAbbrev(TSemester::WS))});
    Quartal->setEditable(false);
    Label4 = new QLabel(tr("Start Jahr:"), this);
    Jahr = SpinEdit(this, FirstYear, LastYear, 2008);
    Label5 = new QLabel(tr("Evalutionsinterval in Semestern:"), this);
    InterVal = SpinEdit(this, 1, MaxInterval, 2);
    Label1->setBuddy(Edit1);
    Label2->setBuddy(Edit2);
    Label3->setBuddy(Quartal);
    Quartal->setAccessibleName(tr("Start Semester"));
    Label4->setBuddy(Jahr);
    Label5->setBuddy(InterVal);
    Bevel1 = new QFrame(this);
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);
    OkBtn = new TBitBtnXP(this);
    OkBtn->SetKind(bkOK);
    OkBtn->setFixedSize(90, 27);
    NextDueLabel = new QLabel(this);
    ProposalLabel = new QLabel(this);
    TakeBtn = new TBitBtnXP(tr("Übernehmen"), this);
    TakeBtn->setFixedSize(100, 23);

    Edit2->setFixedWidth(160);
    Quartal->setFixedWidth(110);
    Jahr->setFixedWidth(110);
    InterVal->setFixedWidth(110);

    auto *Fields = new QHBoxLayout;
    Fields->setSpacing(16);
    Fields->addLayout(platform::LabelOver(Label3, Quartal, 2));
    Fields->addLayout(platform::LabelOver(Label4, Jahr, 2));
    Fields->addLayout(platform::LabelOver(Label5, InterVal, 2));
    Fields->addStretch(1);

    // The bottom strip of 50 pixels, topped by the bevel line, holds the OK button.
    auto *StripColumn = new QVBoxLayout;
    StripColumn->setContentsMargins(0, 0, 0, 0);
    StripColumn->setSpacing(0);
    StripColumn->addWidget(Bevel1);
    StripColumn->addStretch(1);
    StripColumn->addLayout(platform::Centred(OkBtn));
    StripColumn->addStretch(1);
    auto *StripHolder = new QWidget(this);
    StripHolder->setFixedHeight(50);
    StripHolder->setLayout(StripColumn);

    auto *Top = new QVBoxLayout;
    Top->setContentsMargins(10, 8, 10, 0);
    Top->setSpacing(8);
    Top->addLayout(platform::LabelOver(Label1, Edit1, 2));
    auto *KuerzelRow = new QHBoxLayout;
    KuerzelRow->addLayout(platform::LabelOver(Label2, Edit2, 2));
    KuerzelRow->addStretch(1);
    Top->addLayout(KuerzelRow);
    // The fields' row and the line under it stand closer than the other rows: the dialog's fixed
    // height leaves little room above the bevel.
    auto *FieldsAndNextDue = new QVBoxLayout;
    FieldsAndNextDue->setSpacing(2);
    FieldsAndNextDue->addLayout(Fields);
    FieldsAndNextDue->addWidget(NextDueLabel);
    auto *ProposalRow = new QHBoxLayout;
    ProposalRow->addWidget(ProposalLabel);
    ProposalRow->addWidget(TakeBtn);
    ProposalRow->addStretch(1);
    FieldsAndNextDue->addLayout(ProposalRow);
    Top->addLayout(FieldsAndNextDue);
    Top->addStretch(1);

    auto *Column = new QVBoxLayout(this);
    Column->setContentsMargins(0, 0, 0, 0);
    Column->setSpacing(0);
    Column->addLayout(Top, 1);
    Column->addWidget(StripHolder);

    // The semester field comes last, although it stands first in its row.
    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, Jahr);
    setTabOrder(Jahr, InterVal);
    setTabOrder(InterVal, OkBtn);
    setTabOrder(OkBtn, Quartal);
    setTabOrder(Quartal, TakeBtn);
    for (QWidget *Label : {Label1, Label2, Label3, Label4, Label5})
        Label->setFocusPolicy(Qt::NoFocus);
    StripHolder->setFocusPolicy(Qt::NoFocus);
    NextDueLabel->setFocusPolicy(Qt::NoFocus);
    ProposalLabel->setFocusPolicy(Qt::NoFocus);
    TakeBtn->OnClick = [this] { TakeBtnClick(); };

    // Connected only now, because addItems above already moves the index from -1 to 0 and would
    // have run ShowNextDue before its labels and button existed.
    connect(Quartal, &QComboBox::currentIndexChanged, this, [this] { ShowNextDue(); });
    Jahr->OnChange = [this] { ShowNextDue(); };
    InterVal->OnChange = [this] { ShowNextDue(); };
    // Load cannot have been set yet, so this stores an empty load, but also the plan's first
    // semester, which ShowNextDue needs.
    TakeLoad();
    ShowNextDue();
}

TFachForm::~TFachForm() = default;

void TFachForm::FormShow()
{
    Edit1->setFocus();
}

void TFachForm::ReadRow(const QStringList &Cells)
{
    // A missing cell reads as empty text. That is harmless for the names, but a row without its
    // year or interval throws, since StrToInt refuses empty text.
    const auto Cell = [&Cells](int Column) { return Column < Cells.size() ? Cells[Column] : QString(); };
    // Both conversions stand ahead of the first setText: if one throws, the dialog still shows the
    // former subject whole and not a mixture of two.
    const std::int32_t StartJahr = FachRow::StrToInt(Cell(FachRow::colStartJahr));
    const std::int32_t Interval = FachRow::StrToInt(Cell(FachRow::colInterval));
    Edit1->setText(Cell(FachRow::colFach));
    Edit2->setText(Cell(FachRow::colKuerzel));
    Quartal->setCurrentIndex(SemesterIndex(SemesterOfCode(FachRow::SemesterCode(Cell(FachRow::colSemester)))));
    Jahr->SetValue(StartJahr);
    InterVal->SetValue(Interval);
}

QStringList TFachForm::RowCells() const
{
    // The cells must keep the column order of FachRow::TColumn. The semester goes the way of
    // ReadRow backwards, from index to semester to code to text.
    return {Edit1->text(), Edit2->text(), FachRow::SemesterText(SemesterCode(SemesterOfIndex(Quartal->currentIndex()))),
            FachRow::DecimalText(Jahr->Value()), FachRow::DecimalText(InterVal->Value())};
}

void TFachForm::ShowNextDue()
{
    const TDueRule Rule{SemesterCode(SemesterOfIndex(Quartal->currentIndex())), Jahr->Value(), InterVal->Value()};
    const TSemesterYear Now = platform::CurrentSemester();
    QStringList Names;
    // Three semesters are asked for and the late ones dropped afterwards, so near the last year
    // the line may name two, one or "keine".
    for (const TSemesterYear &Due : NextDueSemesters(Rule, Now.Semester, Now.Year, 3))
        if (Due.Year <= LastYear)
            Names << QString::fromStdString(SemesterName(Due));
    NextDueLabel->setText(tr("Nächste Evaluationen: ") +
                          (Names.isEmpty() ? tr("keine") : Names.join(QStringLiteral(", "))));

    // The result is a distance in semesters from the plan's first one, not a date: 3 counted from
    // WS 2026/2027 is SS 2028. The start fields do not enter into it.
    const std::optional<std::size_t> Start = EvenestStart(FLoad, InterVal->Value(), FPlanIndex, FPlanYear, LastYear);
    // Cleared first, so that an interval without a proposal does not leave the former one behind
    // for the button to take.
    FProposal.reset();
    if (Start)
        FProposal = SemesterAfter(SemesterOfIndex(FPlanIndex), FPlanYear, std::int64_t(*Start));
    ProposalLabel->setText(tr("Gleichmäßigster Beginn: ") +
                           (FProposal ? QString::fromStdString(SemesterName(*FProposal)) : tr("keiner")));
    TakeBtn->setEnabled(FProposal.has_value());
}

void TFachForm::TakeLoad()
{
    // Plan start and load are stored together because the counts in FLoad are counted from this
    // very semester. Both stay as they are until the next showing, even if the date changes
    // meanwhile.
    const TSemesterYear Now = platform::CurrentSemester();
    FPlanIndex = SemesterIndex(Now.Semester);
    FPlanYear = static_cast<std::int32_t>(Now.Year);
    FLoad = Load ? Load(FPlanIndex, FPlanYear) : TPlanCounts{};
}

void TFachForm::TakeBtnClick()
{
    if (!FProposal)
        return;
    // A changed index runs ShowNextDue at once, which clears FProposal and computes it anew before
    // the next line reads it. That holds because the proposal depends on the interval, the load
    // and the plan start, none of which changes here.
    Quartal->setCurrentIndex(SemesterIndex(FProposal->Semester));
    Jahr->SetValue(static_cast<std::int32_t>(FProposal->Year));
}

void TFachForm::showEvent(QShowEvent *Event)
{
    // The date may have moved on since the dialog was last shown, and the load with it.
    TakeLoad();
    ShowNextDue();
    platform::TForm::showEvent(Event);
    // A spontaneous event comes from the window system, for example when a minimized window is
    // restored. The focus then stays where the user left it.
    if (!Event->spontaneous())
        FormShow();
}

// Closing the dialog counts as leaving the field: a number typed out of range and confirmed with
// Enter straight from its spin edit is brought to the nearest bound, so the row never receives it.
void TFachForm::hideEvent(QHideEvent *Event)
{
    // Writing the field's own value back sends it through the range check: a typed 12000 becomes
    // 9999.
    Jahr->SetValue(Jahr->Value());
    InterVal->SetValue(InterVal->Value());
    platform::TForm::hideEvent(Event);
}
