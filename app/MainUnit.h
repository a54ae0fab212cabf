// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/DataFileState.h"
#include "model/DynaArray.h"
#include "model/ProfRec.h"
#include "model/Versions.h"
#include "platform/Form.h"

#include <memory>
#include <string>

class TBitBtnXP;
class TProfListModel;
class TProfStep;
class TVersionenForm;
struct TStepModel;

class QCloseEvent;
class QComboBox;
class QLabel;
class QStatusBar;
class QTimer;
class QUndoStack;
class QWidget;

namespace platform {
class TReportView;
class TRxSpinEdit;
} // namespace platform

// The main window. It owns the whole model: the professor array Profs, the cursor variables
// CurProf and CurFach, and the program directory ProgDir. It shows the professors, holds the
// semester and year of the evaluation list, and offers every command. Closing it ends the program.
class TMainForm : public platform::TForm
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TMainForm)
public:
    // Builds the controls and runs FormCreate, which loads the data file from Folder (ending in "/");
    // without one, from the folder app/DataPlace.h chooses for the executable.
    explicit TMainForm(std::string Folder = {});
    // Runs FormDestroy, which releases the model.
    ~TMainForm() override;

    // Controls, in their order of creation.
    QStatusBar *StatusBar1;
    QWidget *Panel1;
    TBitBtnXP *NewBtn;
    TBitBtnXP *EditBtn;
    TBitBtnXP *DelBtn;
    // In the second bar after "Professor löschen", last in the tab order.
    TBitBtnXP *ImportBtn;
    TBitBtnXP *ExportBtn;
    platform::TReportView *ListView1;
    QWidget *Panel2;
    TBitBtnXP *ListBtn;
    QLabel *Label3;
    QComboBox *Quartal;
    QLabel *Label4;
    platform::TRxSpinEdit *Jahr;
    TBitBtnXP *EndeBtn;
    TBitBtnXP *AboutBtn;
    // "Planung...", in the top bar's middle, last in the tab order.
    TBitBtnXP *PlanBtn;
    // "Frühere Stände...", in the second bar after "Exportieren...", last in the tab order.
    TBitBtnXP *VersionenBtn;

    // The model. CurFach is the cursor of every professor's subject array, CurProf that of Profs.
    TFachRec *CurFach = nullptr;
    TProfRec *CurProf = nullptr;
    TDynaArray *Profs = nullptr;
    // The data file's folder, ending in "/": the executable's own, or the user's data folder when
    // the program is installed (app/DataPlace.h).
    std::string ProgDir;
    // What was last read or written of the data file, for the loads and saves of this model only.
    TDataFileState DataFile;

    void FormCreate();
    void FormDestroy();
    void ListBtnClick();
    void EndeBtnClick();
    void AboutBtnClick();
    void NewBtnClick();
    void EditBtnClick();
    void DelBtnClick();
    void ListView1DblClick();
    // "Importieren...": asks for a plan file (CSV), shows what merging it would add and change, or its
    // errors, and on "Übernehmen" merges it as one change that undo takes back whole.
    void ImportBtnClick();
    // "Exportieren...": asks for a file and writes the whole plan there as CSV.
    void ExportBtnClick();
    // "Planung...": the plan window for the selected semester and year, kept up to date through
    // ModelChanged while it is open.
    void PlanBtnClick();
    // "Frühere Stände...": the earlier versions of the data file; the one chosen there is restored as one
    // change that undo takes back, the plan it replaces kept as a version first.
    void VersionenBtnClick();
    // Whether the plan may be changed in this window; the versions can be restored only then.
    bool MayChangePlan() const;
    // The window of earlier versions, made at its first use.
    TVersionenForm *VersionenForm();

    // Ctrl+Z and Ctrl+Y (also Ctrl+Shift+Z): take the last change of the model back, or make it again.
    // Each ends as every change does, with ListProfs and SaveAll; the professor the step touched is
    // selected, and the status bar names the step for a few seconds.
    void UndoStep();
    void RedoStep();
    // Whether the last change could not be saved; the status bar says so until a save succeeds.
    bool Unsaved() const { return FUnsaved; }

    // Loads the data file into Profs and refills the list. The list is refilled also when the
    // load fails, so it shows what was read; the error then goes to the caller.
    void OpenAll();
    // Rewrites the data file from Profs; throws EInOutError when it cannot, and refuses when the
    // load could neither read the file nor keep a copy of it. Marks the model unsaved or saved. Cause
    // tells the save which earlier version to keep (model/Versions.h).
    void SaveAll(TSaveCause Cause = TSaveCause::Change);
    // Refills the professor list from Profs: item i is professor i, its "Fächer" cell the names of
    // its subjects, each followed by ", ". One reset of the list's model, redrawn once, whatever
    // the number of professors. The status bar then shows the load of the selected semester.
    void ListProfs();

signals:
    // The model may have changed: emitted at the end of every ListProfs, which follows every change,
    // undo, redo and load.
    void ModelChanged();

protected:
    // While a change is unsaved, asks whether to try the save again, to discard it or to stay.
    void closeEvent(QCloseEvent *Event) override;

private:
    // The controls, in their order of creation: the bars and the list, then how they are laid out,
    // reached by Tab and wired to their handlers.
    void CreateControls();
    void CreateProfBar();
    void CreateProfList();
    void CreateSemesterBar();
    void CreateSemesterChoice();
    void LayOutControls();
    void SetTabOrder();
    void ConnectHandlers();
    void CreateUndo();
    // The model as the undo steps reach it: the three fields above.
    TStepModel StepModel();
    // Makes the change of Step, keeps Step for undo, and ends as every change does.
    void Commit(TProfStep *Step);
    // What follows an undo or a redo of the step that ran (none when there was nothing to take back or
    // make again): the list, the save, the selection and the status bar's word.
    void AfterStep(const QString &What);
    void SetUnsaved(bool Unsaved);
    // The question before ending with an unsaved change; true when the program may end.
    bool MayEndUnsaved();
    // Shows in the status bar how many evaluations fall due in the selected semester and year, as
    // the evaluation list counts them, e.g. "WS 2026/2027: 12 Evaluationen fällig".
    void ShowLoad();

    // What ListView1 shows: Profs, cell by cell as the list draws them.
    TProfListModel *ProfList = nullptr;
    // The changes of the model that can be taken back, for as long as the program runs.
    QUndoStack *Undo = nullptr;
    // In the status bar while the last change could not be saved.
    QLabel *UnsavedLabel = nullptr;
    bool FUnsaved = false;
    // Ends the status bar's word about an undo or redo: the due count comes back.
    QTimer *StepMessageEnd = nullptr;
    // The step that the last undo or redo ran, as its OnRan told, until AfterStep takes it.
    TProfStep *StepRan = nullptr;

    // The window of earlier versions and the professor list it shows, from the first use on.
    std::unique_ptr<TVersionenForm> FVersionenForm;

    // Set when the data file could not be read and its bytes could not be kept aside: a save
    // would then replace what was never read.
    bool DataFileNotPreserved = false;
};

// The one instance, set by the program while it runs (null before and after).
extern TMainForm *MainForm;
