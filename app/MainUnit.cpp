// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MainUnit.h"
#include "cli/CalendarSettings.h"

#include "app/ProfListModel.h"
#include "app/ProfSteps.h"
#include "app/RestoreStep.h"

#include "controls/ButtonsXP.h"
#include "controls/Pictures.h"
#include "datafile/DataFileLock.h"
#include "datafile/DataPlace.h"
#include "datafile/FileFollower.h"
#include "datafile/LockLease.h"

#include "model/DataFile.h"
#include "model/Errors.h"
#include "model/FachValues.h"
#include "model/PlanCsv.h"
#include "model/Semester.h"
#include "output/ExportFile.h"
#include "output/ImportFile.h"
#include "output/ImportTexts.h"
#include "platform/Ansi.h"
#include "platform/Application.h"
#include "platform/Edit.h"
#include "platform/ErrorText.h"
#include "platform/FileDialogs.h"
#include "platform/Layouts.h"
#include "platform/MessageBoxes.h"
#include "platform/ReportView.h"
#include "platform/RxSpinEdit.h"
#include "platform/UpdatesSuspended.h"
#include "schedule/DueSemesters.h"
#include "schedule/ListSemester.h"
#include "ui/AboutBoxUnit.h"
#include "ui/AusgabeFUnit.h"
#include "ui/FachRow.h"
#include "ui/PlanFUnit.h"
#include "ui/ProfFUnit.h"
#include "ui/VersionenFUnit.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <QUndoStack>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

TMainForm *MainForm = nullptr;

namespace {

constexpr int BarHeight = 41;

QHBoxLayout *BarLayout(QWidget *Bar)
{
    Bar->setFixedHeight(BarHeight);
    auto *Row = new QHBoxLayout(Bar);
    Row->setContentsMargins(8, 2, 8, 2);
    Row->setSpacing(6);
    return Row;
}

// A bar button with the picture of its kind, or with its own picture for bkCustom. MinWidth keeps the
// buttons of a bar alike; the commands without a picture take less, so that the window can still be
// made as narrow as before they came.
TBitBtnXP *BarButton(const QString &Caption, TBitBtnXPKind Kind, QWidget *Bar, const QString &Picture = {},
                     int MinWidth = 120)
{
    auto *Button = new TBitBtnXP(Caption, Bar);
    Button->SetKind(Kind);
    if (!Picture.isEmpty())
        Button->SetGlyph(ResourcePicture(Picture));
    Button->setFixedHeight(27);
    Button->setMinimumWidth(std::max(MinWidth, Button->sizeHint().width() + 16));
    return Button;
}

// Whether a name, as typed, is empty or of blanks only: the list would show nothing for it.
bool NoName(std::string_view Name)
{
    return TrimmedBlanks(Name).empty();
}

QString DocumentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString PlanFilters()
{
    return TMainForm::tr("CSV-Dateien (*.csv)");
}

// How many of an import file's errors the error box lists.
constexpr std::size_t ShownImportErrors = 15;

// How long an import may take before it shows its progress.
constexpr int ImportQuietMs = 500;

// An import file read, checked and merged on paper.
struct TPreparedImport
{
    TImportFile File;
    TPlanMerge Merge;
    QString LimitError; // what the data file could not take of the merge
};

// Reads, checks and merges the plan file FileName into Profs on a thread of its own, so that the window
// keeps painting; after ImportQuietMs a progress dialog shows how far it is and offers to cancel.
// Nothing is returned when cancelled; nothing changes either way. Profs must stay as it is meanwhile:
// for the first ImportQuietMs the window takes no input (it comes when the work is done, or goes to
// the dialog, which is modal for the whole program).
std::optional<TPreparedImport> PrepareImport(QWidget *Window, const QString &FileName, const TDynaArray &Profs)
{
    std::atomic<bool> Stop{false};
    std::atomic<int> Permille{0};
    TPreparedImport Result;
    std::exception_ptr Failure;
    const std::unique_ptr<QThread> Thread(QThread::create([&] {
        try {
            Result.File = ReadImportFile(FileName, ShownImportErrors, [&](std::size_t Done, std::size_t Total) {
                // The reading is most of the work; the merge takes the last tenth.
                Permille = static_cast<int>(Done * 900 / std::max<std::size_t>(Total, 1));
                return !Stop;
            });
            if (Result.File.Cancelled || !Result.File.Error.isEmpty())
                return;
            Permille = 900;
            Result.Merge = PlanMerge(Profs, std::move(Result.File.Profs), Result.File.Numbered);
            Result.LimitError = MergeLimitText(FileName, Profs, Result.Merge, ShownImportErrors);
        } catch (...) {
            Failure = std::current_exception();
        }
    }));
    bool Finished = false;
    QEventLoop Loop;
    QObject::connect(Thread.get(), &QThread::finished, &Loop, [&] {
        Finished = true;
        Loop.quit();
    });
    Thread->start();
    QTimer::singleShot(ImportQuietMs, &Loop, &QEventLoop::quit);
    Loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!Finished) {
        QProgressDialog Progress(TMainForm::tr("Die Datei wird gelesen und geprüft …"), TMainForm::tr("Abbrechen"), 0,
                                 1000, Window);
        Progress.setWindowTitle(TMainForm::tr("Importieren"));
        Progress.setWindowModality(Qt::ApplicationModal);
        Progress.setAutoReset(false);
        Progress.setAutoClose(false);
        Progress.setMinimumDuration(0);
        QObject::connect(&Progress, &QProgressDialog::canceled, &Loop, [&] { Stop = true; });
        QTimer Tick;
        QObject::connect(&Tick, &QTimer::timeout, &Progress, [&] { Progress.setValue(Permille); });
        Tick.start(100);
        Progress.setValue(Permille);
        if (!Finished)
            Loop.exec();
    }
    Thread->wait();
    if (Failure)
        std::rethrow_exception(Failure);
    if (Stop || Result.File.Cancelled)
        return std::nullopt;
    return Result;
}

} // namespace

TMainForm::TMainForm(TMainStart Start)
    : platform::TForm(Qt::Window), FDataPath(Start.DataFile ? std::move(*Start.DataFile) : UsualDataFile()),
      FSession(Start.LookingAt.has_value())
{
    CreateControls();
    platform::RunHandler([this] { FormCreate(); });
    if (Start.LookingAt)
        EnterLookOnly(*Start.LookingAt);
    ShowPlace();
}

TMainForm::~TMainForm()
{
    FormDestroy();
}

void TMainForm::CreateControls()
{
    platform::TBuildScope Building;
    setWindowTitle(QStringLiteral("Brenwick Semtaro ") + platform::ApplicationVersion());
    // 870 by 600 pixels including the frame of a usual desktop.
    resize(854, 564);
    SetCenterOnScreen(true);

    StatusBar1 = new QStatusBar(this);
    CreateProfBar();
    CreateProfList();
    CreateSemesterBar();
    LayOutControls();
    SetTabOrder();
    ConnectHandlers();
    CreateUndo();
    CreateShareLabels();
}

// The second bar from the top: the commands on professors.
void TMainForm::CreateProfBar()
{
    Panel1 = new QWidget(this);
    QHBoxLayout *Row1 = BarLayout(Panel1);
    NewBtn = BarButton(tr("Neuer Professor"), bkCustom, Panel1, QStringLiteral("NEWPROF"));
    EditBtn = BarButton(tr("Professor bearbeiten"), bkRetry, Panel1);
    // Escape presses the first enabled Cancel button in creation order. The second bar is created
    // before the top bar, so Escape asks to delete a professor and does not end the program.
    DelBtn = BarButton(tr("Professor löschen"), bkCancel, Panel1);
    // Plain commands with no kind of their own, so that no Escape or Enter role moves; last in the tab order.
    ImportBtn = BarButton(tr("Importieren..."), bkCustom, Panel1, QStringLiteral("IMPORT"), 0);
    ExportBtn = BarButton(tr("Exportieren..."), bkCustom, Panel1, QStringLiteral("EXPORT"), 0);
    // Its picture alone, with the words as its tip and its name: the bar has no room for another caption
    // unless the window opens wider than it always has.
    VersionenBtn = BarButton(QString(), bkCustom, Panel1, QStringLiteral("VERSIONEN"), 0);
    VersionenBtn->setFixedWidth(34);
    VersionenBtn->setToolTip(tr("Frühere Stände..."));
    VersionenBtn->setAccessibleName(tr("Frühere Stände..."));
    Row1->addWidget(NewBtn);
    Row1->addWidget(EditBtn);
    Row1->addWidget(DelBtn);
    Row1->addWidget(ImportBtn);
    Row1->addWidget(ExportBtn);
    Row1->addWidget(VersionenBtn);
    Row1->addStretch(1);
}

void TMainForm::CreateProfList()
{
    ListView1 = new platform::TReportView(this);
    ProfList = new TProfListModel(this);
    ListView1->setModel(ProfList);
    ListView1->SetColumnWidths({200, 500});
    ListView1->setAccessibleName(tr("Professoren und ihre Fächer"));
}

// The top bar: the evaluation list of a semester, the semester and year it is for, the plan, the end
// and the about box.
void TMainForm::CreateSemesterBar()
{
    Panel2 = new QWidget(this);
    QHBoxLayout *Row2 = BarLayout(Panel2);
    ListBtn = BarButton(tr("Semester auflisten"), bkAll, Panel2);
    CreateSemesterChoice();
    // A Cancel button too, but behind "Professor löschen" in creation order, which is never disabled.
    EndeBtn = BarButton(tr("Beenden"), bkCancel, Panel2);
    // No control carries a help context, so the Help kind runs its click handler.
    AboutBtn = BarButton(tr("Über das Programm..."), bkHelp, Panel2);
    // In the free middle of the top bar, beside the semester it plans from; neither Default nor Cancel,
    // so Escape stays with "Professor löschen"; last in the tab order.
    PlanBtn = BarButton(tr("Planung..."), bkCustom, Panel2, QStringLiteral("PLANUNG"), 0);
    Row2->addWidget(ListBtn);
    Row2->addSpacing(8);
    Row2->addLayout(platform::LabelOver(Label3, Quartal));
    Row2->addLayout(platform::LabelOver(Label4, Jahr));
    Row2->addStretch(1);
    Row2->addWidget(PlanBtn);
    Row2->addStretch(1);
    Row2->addWidget(EndeBtn);
    Row2->addWidget(AboutBtn);
}

// The semester and the year of the evaluation list, each under its small label, in the top bar.
void TMainForm::CreateSemesterChoice()
{
    Label3 = new QLabel(tr("Semester"), Panel2);
    Quartal = new QComboBox(Panel2);
    Quartal->addItems({QLatin1String(SemesterAbbrev(TSemester::SS)), QLatin1String(SemesterAbbrev(TSemester::WS))});
    Quartal->setEditable(false);
    Quartal->setFixedWidth(64);
    Label4 = new QLabel(tr(" Jahr:"), Panel2);
    Jahr = new platform::TRxSpinEdit(Panel2);
    Jahr->SetMaxValue(9999);
    Jahr->SetMinValue(1900);
    Jahr->SetValue(2008);
    Jahr->setFixedWidth(80);
    Label3->setBuddy(Quartal);
    Label4->setBuddy(Jahr);
    Jahr->setAccessibleName(tr("Jahr"));
    // A combo box speaks its value; its name is what it chooses.
    Quartal->setAccessibleName(tr("Semester"));
    for (QLabel *Label : {Label3, Label4}) {
        QFont Small = Label->font();
        Small.setPointSizeF(Small.pointSizeF() * 0.85);
        Label->setFont(Small);
    }
    Quartal->setFixedHeight(21);
    Jahr->setFixedHeight(21);
}

// From top to bottom, whatever the order of creation.
void TMainForm::LayOutControls()
{
    auto *Column = new QVBoxLayout(this);
    Column->setContentsMargins(0, 0, 0, 0);
    Column->setSpacing(0);
    Column->addWidget(Panel2);
    Column->addWidget(Panel1);
    Column->addWidget(ListView1, 1);
    Column->addWidget(StatusBar1);
}

// The bars' controls in the order the window's users know, the commands added later at the end; the
// focus starts on "Neuer Professor".
void TMainForm::SetTabOrder()
{
    setTabOrder(NewBtn, EditBtn);
    setTabOrder(EditBtn, DelBtn);
    setTabOrder(DelBtn, ListView1);
    setTabOrder(ListView1, ListBtn);
    setTabOrder(ListBtn, Jahr);
    setTabOrder(Jahr, EndeBtn);
    setTabOrder(EndeBtn, AboutBtn);
    setTabOrder(AboutBtn, Quartal);
    setTabOrder(Quartal, ImportBtn);
    setTabOrder(ImportBtn, ExportBtn);
    setTabOrder(ExportBtn, PlanBtn);
    setTabOrder(PlanBtn, VersionenBtn);
    NewBtn->setFocus();
}

void TMainForm::ConnectHandlers()
{
    NewBtn->OnClick = [this] { NewBtnClick(); };
    EditBtn->OnClick = [this] { EditBtnClick(); };
    DelBtn->OnClick = [this] { DelBtnClick(); };
    PlanBtn->OnClick = [this] { PlanBtnClick(); };
    ListBtn->OnClick = [this] { ListBtnClick(); };
    EndeBtn->OnClick = [this] { EndeBtnClick(); };
    AboutBtn->OnClick = [this] { AboutBtnClick(); };
    ImportBtn->OnClick = [this] { ImportBtnClick(); };
    ExportBtn->OnClick = [this] { ExportBtnClick(); };
    VersionenBtn->OnClick = [this] { VersionenBtnClick(); };
    ListView1->OnDblClick = [this] { ListView1DblClick(); };
    // Queued, so that the list has closed its editor and taken the focus back before the change refills
    // it; a refill while the list still commits the editor would hide the focused editor under it.
    connect(
        ProfList, &TProfListModel::NameEdited, this,
        [this](int Row, const QString &Name) {
            platform::RunHandler([this, Row, Name] { ListView1Edited(Row, Name); });
        },
        Qt::QueuedConnection);
    connect(Quartal, &QComboBox::currentIndexChanged, this, [this] { ShowLoad(); });
    Jahr->OnChange = [this] { ShowLoad(); };
}

void TMainForm::CreateUndo()
{
    UnsavedLabel = new QLabel(tr("Die letzten Änderungen sind nicht gespeichert"), StatusBar1);
    StatusBar1->addPermanentWidget(UnsavedLabel);
    UnsavedLabel->hide();
    StepMessageEnd = new QTimer(this);
    StepMessageEnd->setSingleShot(true);
    StepMessageEnd->setInterval(StepMessageTime);
    connect(StepMessageEnd, &QTimer::timeout, this, [this] { ShowLoad(); });

    // The keys act in the whole window, but a text field that has the focus (the name being edited in
    // place) takes its own Ctrl+Z first.
    Undo = new QUndoStack(this);
    UndoAction = new QAction(this);
    UndoAction->setShortcut(QKeySequence::Undo);
    RedoAction = new QAction(this);
    RedoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    addAction(UndoAction);
    addAction(RedoAction);
    connect(UndoAction, &QAction::triggered, this, [this] { platform::RunHandler([this] { UndoStep(); }); });
    connect(RedoAction, &QAction::triggered, this, [this] { platform::RunHandler([this] { RedoStep(); }); });
}

void TMainForm::FormCreate()
{
    // From here on no output may replace the data file or one of its own files.
    SetGuardedDataFile(DataPath());

    // Today's semester is chosen while the model is still empty: each choice counts the subjects due,
    // and a large plan is counted once, by the load's refill, instead of three times.
    const TSemesterYear Today = platform::CurrentSemester();
    Jahr->SetValue(static_cast<int>(Today.Year));
    Quartal->setCurrentIndex(SemesterIndex(Today.Semester));

    // A damaged file must not keep the window from opening: show why and go on with what was read.
    try {
        OpenAll();
    } catch (const std::exception &E) {
        platform::ShowException(E);
    }
}

void TMainForm::FormDestroy()
{
    SetGuardedDataFile({});
    ClearPlan();
}

void TMainForm::ClearPlan()
{
    ProfList->Reset(nullptr);
    ReleaseProfs(Plan.Profs, Plan.CurProf, Plan.CurFach);
    Plan.Profs.Clear();
}

void TMainForm::OpenAll()
{
    if (FSession.LooksOnly()) {
        LoadLookingOnly();
        return;
    }
    try {
        LoadDataFileAt(DataPath(), DataFile, Plan);
    } catch (const EDataFileTooBig &E) {
        // Nothing of it was read: the commands that change the plan are off, Delete (the button
        // Escape presses) refuses instead, so that Escape still never ends the program.
        FSession.LoadedTooBig(E.Problem);
        for (TBitBtnXP *Button : {NewBtn, EditBtn, ImportBtn})
            Button->setEnabled(false);
        ListProfs();
        throw;
    } catch (const EDataFileNotPreserved &) {
        FSession.LoadedNotPreserved();
        ListProfs();
        throw;
    } catch (...) {
        ListProfs();
        throw;
    }
    ListProfs();
}

void TMainForm::SaveAll(TSaveCause Cause)
{
    if (!MayWrite())
        return;
    // Nothing of a file too big was opened, so nothing is left unsaved either.
    RefuseChangesIfTooBig();
    TSaveResult Saved;
    try {
        // Past the look-only, lease and too-big refusals, a session that may not write holds a file not
        // preserved.
        if (!FSession.MayWrite())
            throw EInOutError(tr("Änderungen werden nicht gespeichert: %1 konnte beim Start nicht gelesen "
                                 "werden, und keine Kopie davon konnte angelegt werden. Verschieben Sie die Datei und "
                                 "starten Sie das Programm neu")
                                  .arg(platform::Quoted(platform::QtPath(DataPath())))
                                  .toStdString());
        Saved = SaveDataFileAt(DataPath(), DataFile, Plan, Cause);
    } catch (...) {
        SetUnsaved(true);
        throw;
    }
    SetUnsaved(false);
    // Saved; the message only says where the other version went.
    if (!Saved.KeptAside.empty())
        platform::ShowErrorBox(platform::KeptAsideOnSaveText(DataPath(), Saved.KeptAside));
}

void TMainForm::RefuseChangesIfTooBig() const
{
    if (TooBig())
        throw EDataFileTooBig(FSession.TooBigProblem());
}

void TMainForm::SetUnsaved(bool Unsaved)
{
    FSession.SetUnsaved(Unsaved);
    UnsavedLabel->setVisible(Unsaved);
}

void TMainForm::ListProfs()
{
    const platform::TUpdatesSuspended Suspended(ListView1);
    ProfList->Reset(Profs);
    ShowLoad();
    emit ModelChanged();
}

void TMainForm::ShowLoad()
{
    const int SemesterIndex = Quartal->currentIndex();
    const int Year = Jahr->Value();
    const std::size_t Count = CountDue(*Profs, SemesterIndex, Year);

    const QString Semester = QString::fromStdString(SemesterName(SemesterOfIndex(SemesterIndex), Year));
    const QString Due = tr("%1: %n Evaluationen fällig", nullptr, int(Count)).arg(Semester);
    StatusBar1->showMessage(Due);
    // A screen reader announces the count when the status bar's name changes.
    if (StatusBar1->accessibleName() != Due)
        StatusBar1->setAccessibleName(Due);
}

void TMainForm::ListBtnClick()
{
    ShowSemesterList(*Profs, Quartal->currentIndex(), Jahr->Value());
}

void TMainForm::PlanBtnClick()
{
    connect(this, &TMainForm::ModelChanged, PlanForm, &TPlanForm::Refresh, Qt::UniqueConnection);
    PlanForm->DataFile = platform::QtPath(DataPath());
    // Read at each save, so that a setting mended meanwhile counts.
    PlanForm->CalendarStarts = [](QStringList &Problems) {
        const TCalendarSettings Settings = ReadCalendarSettings();
        Problems = Settings.ProblemTexts();
        return Settings.Starts;
    };
    PlanForm->ShowPlan(Profs, Quartal->currentIndex(), Jahr->Value());
}

void TMainForm::EndeBtnClick()
{
    close();
}

void TMainForm::AboutBtnClick()
{
    AboutBox->ShowModal();
}

void TMainForm::NewBtnClick()
{
    RefuseChangesIfTooBig();
    ProfForm->Edit1->clear();
    ProfForm->SetRows({});
    ProfForm->Load = [this](const std::vector<TFachValues> &Rows, std::int32_t SemesterIndex, std::int32_t Year) {
        return DialogLoad(Profs, std::nullopt, Rows, SemesterIndex, Year);
    };
    ProfForm->ShowModal();
    ProfForm->Load = nullptr;
    // Everything is read from the dialog before the model changes, so a row that cannot be read
    // leaves the model as it was.
    TProfValues Prof{platform::ToAnsi(ProfForm->Edit1->text()), FachRow::Values(ProfForm->Rows())};
    // The dialog closed with nothing entered (by OK, Enter or its close button alike) would add a row
    // that shows nothing in the list: not added, and the file is left as it is. A professor with
    // subjects is added also without a name, since its subjects show.
    if (NoName(Prof.Name) && Prof.Faecher.empty())
        return;
    Commit(new TAddProfStep(StepModel(), std::move(Prof)));
}

void TMainForm::EditBtnClick()
{
    RefuseChangesIfTooBig();
    const int Index = ListView1->ItemIndex();
    if (Index < 0 || static_cast<std::uint32_t>(Index) >= Profs->Count())
        return;
    Profs->Select(Index);
    ProfForm->Edit1->setText(platform::FromAnsi(CurProf->Name));
    ProfForm->SetRows(FachRow::Rows(FachValuesOf(*CurProf->Faecher, CurFach)));
    // The dialog runs an event loop, and whatever runs in it may change Profs and move its block:
    // only the row is kept across it, and the record is taken again afterwards.
    ProfForm->Load = [this, Index](const std::vector<TFachValues> &Rows, std::int32_t SemesterIndex,
                                   std::int32_t Year) {
        return DialogLoad(Profs, std::uint32_t(Index), Rows, SemesterIndex, Year);
    };
    ProfForm->ShowModal();
    ProfForm->Load = nullptr;
    TProfValues After{platform::ToAnsi(ProfForm->Edit1->text()), FachRow::Values(ProfForm->Rows())};
    const auto Row = static_cast<std::uint32_t>(Index);
    if (Row >= Profs->Count()) {
        // The professor went meanwhile; what the dialog shows is kept as a new one.
        Commit(new TAddProfStep(StepModel(), std::move(After)));
        return;
    }
    TProfValues Before = ProfValuesAt(*Profs, CurFach, Row);
    if (Before == After) {
        // Nothing to take back; the file is written all the same, as after every edit.
        ListProfs();
        SaveAll();
        return;
    }
    Commit(new TEditProfStep(StepModel(), Row, std::move(Before), std::move(After)));
}

void TMainForm::DelBtnClick()
{
    RefuseChangesIfTooBig();
    if (platform::AskYesNoCancel(tr("Wollen Sie den Professor wirklich löschen?"), tr("Löschen")) != platform::idYes)
        return;
    const int Index = ListView1->ItemIndex();
    if (Index >= 0 && static_cast<std::uint32_t>(Index) < Profs->Count()) {
        const auto Row = static_cast<std::uint32_t>(Index);
        Commit(new TDeleteProfStep(StepModel(), Row, ProfValuesAt(*Profs, CurFach, Row)));
        return;
    }
    ListProfs();
    SaveAll();
}

void TMainForm::ImportBtnClick()
{
    RefuseChangesIfTooBig();
    const platform::TFileChoice Choice = platform::AskFileName(platform::TFileDialogKind::Open, this, tr("Importieren"),
                                                               DocumentsFolder(), PlanFilters());
    if (Choice.FileName.isEmpty())
        return;
    const QString Name = QFileInfo(Choice.FileName).fileName();
    std::optional<TPreparedImport> Import = PrepareImport(this, Choice.FileName, *Profs);
    if (!Import)
        return;
    if (!Import->File.Error.isEmpty() || !Import->LimitError.isEmpty()) {
        platform::ShowErrorBox(Import->File.Error.isEmpty() ? Import->LimitError : Import->File.Error);
        return;
    }
    QString Summary = ImportSummary(Name, Import->Merge);
    if (!Import->File.Warnings.isEmpty())
        Summary += QStringLiteral("\n\n") + Import->File.Warnings;
    if (Import->Merge.Empty()) {
        platform::ShowInfoBox(Summary, tr("Importieren"));
        return;
    }
    if (platform::AskApplyCancel(Summary, tr("Importieren")) != platform::idYes)
        return;
    Commit(new TImportStep(StepModel(), std::move(Import->Merge), Name));
}

void TMainForm::ExportBtnClick()
{
    const QString Proposed = QDir(DocumentsFolder()).filePath(QStringLiteral("Semtaro-Plan.csv"));
    const QString FileName = platform::AskSaveFileName(this, tr("Exportieren"), Proposed, PlanFilters(), OutputRefusal);
    if (!FileName.isEmpty())
        SaveFileSafely(FileName, PlanToCsv(*Profs));
}

bool TMainForm::MayChangePlan() const
{
    return FSession.MayChangePlan();
}

TVersionenForm *TMainForm::VersionenForm()
{
    if (!FVersionenForm) {
        // A list of the main window's kind, so that a version's professors look as the plan's do.
        auto *List = new TProfListModel(this);
        FVersionenForm = std::make_unique<TVersionenForm>(List, [List](const TDynaArray *Plan) { List->Reset(Plan); });
    }
    return FVersionenForm.get();
}

void TMainForm::VersionenBtnClick()
{
    TVersionenForm *Form = VersionenForm();
    Form->SetMayRestore(MayChangePlan());
    if (Form->ShowVersions(DataPath(), *Profs) != platform::mrOk)
        return;
    const int Row = Form->SelectedRow();
    // The window ends with mrOk only for a version that loaded, after the question.
    Commit(new TRestoreStep(StepModel(), Form->SelectedPlan(), VersionTimeText(Form->Versions()[std::size_t(Row)])));
}

TStepModel TMainForm::StepModel()
{
    return {Plan.Profs, Plan.CurProf, Plan.CurFach};
}

void TMainForm::Commit(TProfStep *NewStep)
{
    std::unique_ptr<TProfStep> Step(NewStep);
    Step->Apply();
    // Only noted here: the stack is not done with the step yet (AfterStep).
    Step->OnRan = [this](TProfStep &Ran) { StepRan = &Ran; };
    const TSaveCause Cause = Step->SaveCause();
    Undo->push(Step.release());
    ListProfs();
    SaveAll(Cause);
}

void TMainForm::UndoStep()
{
    Undo->undo();
    AfterStep(tr("Rückgängig: "));
}

void TMainForm::RedoStep()
{
    Undo->redo();
    AfterStep(tr("Wiederholt: "));
}

void TMainForm::SetStepMessageTime(std::chrono::milliseconds Time)
{
    StepMessageTime = Time;
    StepMessageEnd->setInterval(Time);
}

// Runs after QUndoStack::undo or redo has returned: the errors it throws must not pass through the
// stack's frames, and the stack has moved its index by then.
void TMainForm::AfterStep(const QString &What)
{
    TProfStep *Step = std::exchange(StepRan, nullptr);
    if (!Step)
        return;
    const std::exception_ptr Failure = Step->TakeFailure();
    ListProfs();
    ListView1->SetItemIndex(Step->TouchedRow());
    StatusBar1->showMessage(What + Step->text());
    StepMessageEnd->start();
    SaveAll(Step->SaveCause());
    if (Failure)
        std::rethrow_exception(Failure);
}

void TMainForm::closeEvent(QCloseEvent *Event)
{
    if (FSession.Unsaved() && !MayEndUnsaved()) {
        Event->ignore();
        return;
    }
    platform::TForm::closeEvent(Event);
}

bool TMainForm::MayEndUnsaved()
{
    if (FSession.LooksOnly())
        return MayEndLooking();
    for (;;) {
        switch (platform::AskRetryDiscardCancel(tr("Die letzten Änderungen konnten nicht gespeichert werden. "
                                                   "Erneut versuchen, verwerfen oder abbrechen?"),
                                                tr("Beenden"))) {
        case platform::idRetry:
            try {
                SaveAll();
            } catch (const std::exception &E) {
                // Shown, then asked again while still unsaved: the user may free space or give up.
                platform::ShowException(E);
            }
            if (!FSession.Unsaved())
                return true;
            break;
        case platform::idDiscard:
            return true;
        default:
            return false;
        }
    }
}

void TMainForm::ListView1Edited(int Index, const QString &Name)
{
    // The editor may have been opened before the window turned look-only (its lease lost), and hands
    // its text in all the same.
    if (!MayChangePlan())
        return;
    if (Index < 0 || static_cast<std::uint32_t>(Index) >= Profs->Count())
        return;
    const auto Row = static_cast<std::uint32_t>(Index);
    std::string After = platform::ToAnsi(Name);
    std::string Before = ProfAt(*Profs, Row).Name;
    // A name wiped out by mistake would leave a row that shows nothing: the stored name stays, and the
    // list, which never took the edit, shows it again.
    if (NoName(After) || After == Before)
        return;
    // The refill after the change clears the selection; the renamed professor stays selected, also when
    // the save fails.
    const auto Reselect = qScopeGuard([this, Index] { ListView1->SetItemIndex(Index); });
    Commit(new TRenameProfStep(StepModel(), Row, std::move(Before), std::move(After)));
}

void TMainForm::ListView1DblClick()
{
    // The one command of the window that a disabled button does not keep away.
    if (FSession.LooksOnly())
        return;
    EditBtnClick();
}
