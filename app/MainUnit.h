// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datafile/DataFilePath.h"
#include "datafile/DataFileSession.h"
#include "model/DataFileState.h"
#include "model/DynaArray.h"
#include "model/ProfModel.h"
#include "model/ProfRec.h"
#include "model/Versions.h"
#include "platform/Form.h"

#include <QString>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

class TBitBtnXP;
class TDataFileLock;
class TFileFollower;
class TLockLease;
class TProfListModel;
class TProfStep;
class TVersionenForm;
struct TStepModel;

class QAction;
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

// What the main window is told of its data file when it is made.
struct TMainStart
{
    // The data file; none for the usual one, "options.dat" in the folder datafile/DataPlace.h chooses
    // for the executable.
    std::optional<TDataFilePath> DataFile;
    // Set when another copy holds the file's lock: the window then only looks at the file, and this
    // is the host that copy runs on, for the status bar.
    std::optional<QString> LookingAt;
};

// The main window. It owns the whole model (Plan: the professor array Profs with the cursor variables
// CurProf and CurFach) and the data file's path. It shows the professors, holds the semester and
// year of the evaluation list, and offers every command. Closing it ends the program.
class TMainForm : public platform::TForm
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TMainForm)
public:
    // Builds the controls and runs FormCreate, which loads the data file Start names, without one the
    // usual one (datafile/DataPlace.h); the window only looks when Start says another copy holds it.
    explicit TMainForm(TMainStart Start = {});
    // Runs FormDestroy, which empties the model.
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

    // The model, from the window's making to its end; released with the window.
    TProfModel Plan;
    // The model's fields by the names the commands and the undo steps use. CurFach is the cursor of every
    // professor's subject array, CurProf that of Profs.
    TDynaArray *const Profs = &Plan.Profs;
    TProfRec *&CurProf = Plan.CurProf;
    TFachRec *&CurFach = Plan.CurFach;
    // What was last read or written of the data file, for the loads and saves of this model only.
    TDataFileState DataFile;
    // The data file's path: the one the start chose, or "options.dat" in the executable's own folder,
    // or in the user's data folder when the program is installed (datafile/DataPlace.h).
    const std::string &DataPath() const { return FDataPath.Path(); }

    // The lock of the data file, which this window keeps from now on: taken at the start, or by
    // taking over from the look-only state. Null while looking only, or when no lock could be made.
    // A held lock is renewed by a lease while the window runs (datafile/LockLease.h); a lease found lost,
    // at a renewal or before a save, turns the window look-only (LeaseLost).
    void HoldLock(std::unique_ptr<TDataFileLock> Lock);
    // The lease of the held lock, for tests that check it now; null without a held lock.
    TLockLease *Lease() const { return FLease.get(); }
    // Whether the window only looks at the file another copy edits: every command that changes the
    // plan is disabled, the file is never written, and the window follows the file's changes.
    bool LookOnly() const { return FSession.LooksOnly(); }
    // What the window may do with its data file, and whether the model holds a change the file did not take.
    const TDataFileSession &Session() const { return FSession; }
    // The status bar's labels of the shared file: the data file when it is not the usual one, and who
    // edits the file the window looks at. Null when not shown.
    QLabel *PlaceLabel = nullptr;
    QLabel *LookOnlyLabel = nullptr;
    // Looks at the file now rather than at the follower's next tick: reloads what changed, and offers
    // to take over a lock that was freed (once).
    void FollowNow();
    // How often a window that only looks looks at its file: a change shows within two ticks.
    static constexpr std::chrono::milliseconds DefaultFollowInterval{1500};
    void SetFollowInterval(std::chrono::milliseconds Interval);
    // How long the status bar names a step that was taken back or made again.
    static constexpr std::chrono::milliseconds DefaultStepMessageTime{4000};
    void SetStepMessageTime(std::chrono::milliseconds Time);

    void FormCreate();
    void FormDestroy();
    void ListBtnClick();
    void EndeBtnClick();
    void AboutBtnClick();
    void NewBtnClick();
    void EditBtnClick();
    void DelBtnClick();
    void ListView1DblClick();
    // A name edited in place in the list (F2, or a click on the selected professor) for the professor
    // in Row: renamed as one change that undo takes back, and saved. An emptied name, the same name,
    // or a window that may not change the plan leaves everything as it was, the stored name shown.
    void ListView1Edited(int Row, const QString &Name);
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
    bool Unsaved() const { return FSession.Unsaved(); }
    // Whether the data file is too big for this machine and was not opened for changes.
    bool TooBig() const { return FSession.Editing() == TEditing::TooBig; }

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
    // Empties the model, the list first, so that it never draws from released records.
    void ClearPlan();
    // Throws the session's problem when the data file was too big to be opened for changes.
    void RefuseChangesIfTooBig() const;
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
    // Ends the status bar's word about an undo or redo: the due count comes back.
    QTimer *StepMessageEnd = nullptr;
    std::chrono::milliseconds StepMessageTime = DefaultStepMessageTime;
    // The step that the last undo or redo ran, as its OnRan told, until AfterStep takes it.
    TProfStep *StepRan = nullptr;

    // The shared data file (MainShared.cpp): the place label, the look-only state and following.
    void CreateShareLabels();
    void ShowPlace();
    void EnterLookOnly(const QString &Holder);
    void LeaveLookOnly();
    void EnableChanges(bool Enabled);
    // Reads the file as it stands into the model, keeping the selected professor where it can; the
    // model stays as it was when the file cannot be read. Nothing is locked, copied aside or written.
    void LoadLookingOnly();
    // The file was freed: asks once whether to take over editing, and does.
    void OfferTakeOver();
    // Whether this window may write the data file now: false after its lease was lost (the change
    // stays in the model, marked unsaved, and a copy is offered); throws while it only looks.
    bool MayWrite();
    // Another copy took the lock over while this one did not renew it: the window turns look-only.
    // A change not saved in the file is kept, and offered to be saved as a copy.
    void LeaseLost();
    // Asks for a file and writes the model there, whole, as a data file; true when it was written.
    bool SaveCopy();
    // Offers to save the change that the file did not take as a copy; true when it was saved.
    bool OfferCopy(const QString &Why);
    // The question at the end while a change is only in this window, looking; true: may end.
    bool MayEndLooking();

    // The follower of the data file, made with the first look-only state.
    TFileFollower &FileFollower();
    std::chrono::milliseconds FollowInterval = DefaultFollowInterval;
    // The follower's tick found the file changed: reloads it, unless a dialog is open.
    void FileChanged();

    // Undo and redo as the window's keys reach them; disabled while looking only.
    QAction *UndoAction = nullptr;
    QAction *RedoAction = nullptr;
    TDataFilePath FDataPath;
    std::unique_ptr<TDataFileLock> Lock;
    std::unique_ptr<TLockLease> FLease;
    TFileFollower *Follower = nullptr;
    // Set while a save checks the lease: LeaseLost then leaves the telling to the save. It stays out of
    // the session: it says who tells the user of a lost lease, not what the user may do.
    bool CheckingLease = false;
    // How the list lets a name be edited in place, when that is allowed.
    int ListEditTriggers = 0;
    // The window of earlier versions and the professor list it shows, from the first use on.
    std::unique_ptr<TVersionenForm> FVersionenForm;

    // Whether the plan may change and the file be written: a file not preserved is never saved over, a
    // file too big (sys::ModelMemoryLimit) makes every command that changes the plan refuse, a window
    // that looks only neither changes nor writes. Set at the start, the load, a lost lease and a take-over.
    TDataFileSession FSession;
};

// The one instance, set by the program while it runs (null before and after).
extern TMainForm *MainForm;
