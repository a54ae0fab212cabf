// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/DynaArray.h"
#include "output/PlanChartState.h"
#include "platform/Form.h"
#include "schedule/LoadPlan.h"

#include <QString>

#include <cstdint>

class QTreeWidget;
class QWidget;

class TBitBtnXP;
class TPlanChart;

// The plan window "Planung": the due evaluations of the 12 semesters from a chosen one on, as a bar
// chart and as a table. Not modal: it stays open beside the main window, which calls Refresh after
// every change of the model. Enter (the Default button "Auflisten") or a double-click on a bar lists
// the selected semester; Escape ("Schließen", the Cancel button) closes the window.
class TPlanForm : public platform::TForm
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TPlanForm)
public:
    TPlanForm();
    ~TPlanForm() override;

    // Controls, in their order of creation.
    TPlanChart *Chart;
    QTreeWidget *Table;
    QWidget *Panel1;
    TBitBtnXP *ListBtn;
    TBitBtnXP *CloseBtn;

    // Shows the plan of Profs from semester SemesterIndex (0 or 1) of Year on, the first one selected,
    // and brings the window to the front. Profs must outlive the window or be replaced before it goes.
    void ShowPlan(TDynaArray *Profs, std::int32_t SemesterIndex, std::int32_t Year);
    // Counts again from the model; the selection stays.
    void Refresh();
    // The semester whose bar is selected.
    TPlanSemester SelectedSemester() const;
    // "Auflisten": the evaluation list of the selected semester in the output window.
    void ListBtnClick();

private:
    // The controls after the chart, in their order of creation, then how they are laid out and wired.
    void CreateTable();
    void CreateButtons();
    void LayOutControls();
    void ConnectHandlers();
    void SelectRow();

    TDynaArray *FProfs = nullptr;
    std::int32_t FSemesterIndex = 0;
    std::int32_t FYear = 0;
};

// The one instance, set by the program while it runs (null before and after).
extern TPlanForm *PlanForm;
