// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/DynaArray.h"
#include "output/PlanChartState.h"
#include "output/PlanDocument.h"
#include "platform/Form.h"
#include "schedule/LoadPlan.h"

#include "schedule/PlanCalendar.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class QTreeWidget;
class QWidget;

class TBitBtnXP;
class TPlanChart;

// The plan window "Planung": the due evaluations of the 12 semesters from a chosen one on, as a bar
// chart and as a table. Not modal: it stays open beside the main window, which calls Refresh after
// every change of the model. Enter (the Default button "Auflisten") or a double-click on a bar lists
// the selected semester; Escape ("Schließen", the Cancel button) closes the window. "Drucken" and
// "Speichern unter..." make the plan for the faculty board (output/PlanDocument.h) of the semesters shown,
// "Kalender..." their calendar file (schedule/PlanCalendar.h); none of them writes the data file.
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
    TBitBtnXP *PrintBtn;
    TBitBtnXP *SaveBtn;
    TBitBtnXP *CalendarBtn;

    // What the documents need from the program, set by it: the data file's path, whose name the board's
    // document shows, and the calendar's semester days with the words for each bad setting (empty when
    // none); unset, the default days and no name.
    QString DataFile;
    std::function<TSemesterStarts(QStringList &Problems)> CalendarStarts;

    // Shows the plan of Profs from semester SemesterIndex (0 or 1) of Year on, the first one selected,
    // and brings the window to the front. Profs must outlive the window or be replaced before it goes.
    void ShowPlan(TDynaArray *Profs, std::int32_t SemesterIndex, std::int32_t Year);
    // Counts again from the model; the selection stays.
    void Refresh();
    // The semester whose bar is selected.
    TPlanSemester SelectedSemester() const;
    // "Auflisten": the evaluation list of the selected semester in the output window.
    void ListBtnClick();
    // "Drucken": the board's document as one job on the default printer.
    void PrintBtnClick();
    // "Speichern unter...": asks for a PDF file and saves the board's document in it.
    void SaveBtnClick();
    // "Kalender...": asks for an iCalendar file and saves the calendar of the semesters shown in it.
    void CalendarBtnClick();
    // The board's document of the semesters shown, and their calendar, as the buttons save them.
    void SaveDocument(const QString &FileName);
    void SaveCalendar(const QString &FileName);

private:
    // The controls after the chart, in their order of creation, then how they are laid out and wired.
    void CreateTable();
    void CreateButtons();
    void LayOutControls();
    void ConnectHandlers();
    void SelectRow();
    // The board's document of the semesters shown, made today; needs FProfs.
    TPlanDocument Document() const;

    TDynaArray *FProfs = nullptr;
    std::int32_t FSemesterIndex = 0;
    std::int32_t FYear = 0;
};

// The one instance, set by the program while it runs (null before and after).
extern TPlanForm *PlanForm;
