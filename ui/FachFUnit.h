// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/Semester.h"
#include "platform/Form.h"
#include "schedule/LoadPlan.h"

#include <QStringList>

#include <cstdint>
#include <functional>

class QComboBox;
class QFrame;
class QLabel;

class TBitBtnXP;

namespace platform {
class TEdit;
class TRxSpinEdit;
} // namespace platform

// The subject dialog: name, abbreviation, start semester and year, interval. Created once at
// start-up and reused for every subject of every professor, so a field keeps its value from one use
// to the next unless a command sets it. It has no Cancel button: however it is closed, the command
// that showed it takes over what it shows.
class TFachForm : public platform::TForm
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFachForm)
public:
    TFachForm();
    ~TFachForm() override;

    // Controls, in their order of creation.
    QLabel *Label1;
    platform::TEdit *Edit1;
    QLabel *Label2;
    platform::TEdit *Edit2;
    QLabel *Label3;
    QComboBox *Quartal;
    QLabel *Label4;
    platform::TRxSpinEdit *Jahr;
    QLabel *Label5;
    platform::TRxSpinEdit *InterVal;
    QFrame *Bevel1;
    TBitBtnXP *OkBtn;
    // The next three semesters in which the subject the fields stand for falls due, counted from
    // today's semester. A label, so it takes no focus and the tab order stays as it is.
    QLabel *NextDueLabel;
    // The start that evens the load out ("Gleichmäßigster Beginn: WS 2027/2028"), and the button that
    // puts it into the semester and year fields: neither Default nor Cancel, last in the tab order.
    QLabel *ProposalLabel;
    TBitBtnXP *TakeBtn;

    // The load the subject is planned against, for the 12 semesters from semester SemesterIndex of
    // Year on: set by the command that shows the dialog, empty for none (then the subject alone counts).
    // Asked each time the dialog is shown.
    std::function<TPlanCounts(std::int32_t SemesterIndex, std::int32_t Year)> Load;

    // Each time the dialog is shown, the focus goes to the name field.
    void FormShow();

    // Fills all five fields from a subject row's cells: the semester "SS" only for exactly "SS", the
    // numbers converted strictly and brought into the fields' ranges. Throws FachRow::ENotAnInteger
    // for a number cell that is not one, before any field is changed.
    void ReadRow(const QStringList &Cells);
    // The subject row the fields stand for.
    QStringList RowCells() const;
    // Sets NextDueLabel from the semester, year and interval fields and today's date, e.g.
    // "Nächste Evaluationen: WS 2026/2027, SS 2028, WS 2029/2030". Runs whenever one of them changes.
    // Semesters after the year 9999, which the year field cannot hold, are left out. Also sets
    // ProposalLabel from the interval field and the load.
    void ShowNextDue();
    // "Übernehmen": the proposed start into the semester and year fields.
    void TakeBtnClick();

private:
    // Takes today's semester as the plan's first and asks Load for the load.
    void TakeLoad();

    // The load of the last showing, and the plan's first semester.
    TPlanCounts FLoad{};
    std::int32_t FPlanIndex = 0;
    std::int32_t FPlanYear = 0;
    std::optional<TSemesterYear> FProposal;

protected:
    void showEvent(QShowEvent *Event) override;
    void hideEvent(QHideEvent *Event) override;
};

// The one instance, set by the program while it runs (null before and after).
extern TFachForm *FachForm;
