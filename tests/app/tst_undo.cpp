// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MainUnit.h"
#include "app/ProfSteps.h"
#include "controls/ButtonsXP.h"
#include "model/Errors.h"
#include "platform/Edit.h"
#include "platform/ListView.h"
#include "platform/ReportView.h"
#include "tests/model/FailingAllocator.h"
#include "tests/support/EditDialogs.h"
#include "tests/support/MainFixture.h"
#include "tests/support/ModelFixture.h"
#include "tests/support/RenameInPlace.h"
#include "tests/support/SmallTmpfs.h"
#include "tests/support/TypeText.h"
#include "tests/support/WhenModal.h"
#include "ui/ProfFUnit.h"

#include <QtTest>

#include <QLabel>
#include <QStatusBar>
#include <QUndoStack>

// Every change of the model can be taken back with Ctrl+Z and made again with Ctrl+Y or Ctrl+Shift+Z,
// down to the bytes of the data file; and a change that could not be saved is never lost without a
// question. The steps themselves work on a model without a window.

namespace {

struct TUndoFixture : TMainFixture, TEditDialogs
{
};

enum TChange
{
    NewProf,
    EditProf,
    DeleteProf,
    RenameInList,
};

// Makes one change through the window as the user would; returns the row it touched.
int MakeChange(TUndoFixture &F, int Change)
{
    TMainForm *Form = F.Form.get();
    switch (Change) {
    case NewProf: {
        TWhenModal Act(&F.Prof, [&] {
            TypeText(F.Prof.Edit1, QStringLiteral("Dr. Weber"));
            F.Prof.OkBtn->click();
        });
        Form->NewBtn->click();
        return 3;
    }
    case EditProf: {
        // A new name and one subject fewer: the whole dialog is one step.
        Form->ListView1->SetItemIndex(0);
        F.Answers << platform::idYes;
        TWhenModal Act(&F.Prof, [&] {
            F.Prof.Edit1->selectAll();
            TypeText(F.Prof.Edit1, QStringLiteral("Dr. Weber"));
            F.Prof.ListView1->SetItemIndex(0);
            F.Prof.DelBtn->click();
            F.Prof.OkBtn->click();
        });
        Form->EditBtn->click();
        return 0;
    }
    case RenameInList:
        // In place: F2 on the second professor, a new name, Enter.
        return RenameInPlace(Form, 1, QStringLiteral("Dr. Weber")) ? 1 : -1;
    default:
        Form->ListView1->SetItemIndex(1);
        F.Answers << platform::idYes;
        Form->DelBtn->click();
        return 1;
    }
}

// A key pressed in the main window. The offscreen platform does not give the window back its activation
// when a dialog over it closes, as a window manager does: that is done here first.
void Press(TMainForm *Form, QKeyCombination Key)
{
    QApplication::setActiveWindow(Form);
    QWidget *Target = QApplication::focusWidget();
    QTest::keyClick(Target && Target->window() == Form ? Target : Form, Key.key(), Key.keyboardModifiers());
}

// A model of three professors, the steps' references to it, and a stack that owns the steps pushed to
// it. Ran lists the steps that said they ran, in order.
struct TStepFixture : TModelFixture
{
    TStepFixture()
    {
        AddProf("Zeller", {{"Mathematik", "MA", 1, 2020, 2}, {"Physik", "PH", 2, 2021, 4}});
        AddProf("Mueller");
        AddProf("Albrecht", {{"Chemie", "CH", 2, 2019, 3}});
    }

    // Makes the change of Step and pushes it, as the window does.
    TProfStep *Commit(TProfStep *Step)
    {
        Step->OnRan = [this](TProfStep &Ran) { this->Ran << &Ran; };
        Step->Apply();
        Stack.push(Step);
        return Step;
    }

    TStepModel Model{Profs, CurProf, CurFach};
    QUndoStack Stack;
    QList<TProfStep *> Ran;
};

enum TStepKind
{
    AddStep,
    EditStep,
    RenameStep,
    DeleteStep,
    ImportChangingStep,
    ImportAddingStep,
};

TProfStep *MakeStep(TStepFixture &F, int Kind)
{
    switch (Kind) {
    case AddStep:
        return new TAddProfStep(F.Model, {"Weber", {{"Kunst", "KU", 1, 2030, 2}}});
    case EditStep:
        return new TEditProfStep(F.Model, 0, ProfValuesAt(F.Profs, F.CurFach, 0),
                                 {"Zeller-Nord", {{"Mathematik", "MA", 1, 2020, 4}}});
    case RenameStep:
        return new TRenameProfStep(F.Model, 2, "Albrecht", "Albrecht-Lang");
    case DeleteStep:
        return new TDeleteProfStep(F.Model, 1, ProfValuesAt(F.Profs, F.CurFach, 1));
    case ImportChangingStep:
        return new TImportStep(
            F.Model,
            PlanMerge(F.Profs, {{"Albrecht", {{"Chemie", "CH", 1, 2030, 1}}}, {"Neu", {{"Kunst", "KU", 1, 2031, 2}}}}),
            QStringLiteral("plan.csv"));
    default:
        return new TImportStep(F.Model, PlanMerge(F.Profs, {{"Neu", {{"Kunst", "KU", 1, 2031, 2}}}}),
                               QStringLiteral("plan.csv"));
    }
}

} // namespace

class TstUndo : public QObject
{
    Q_OBJECT

private slots:
    void stepsTakeBackAndMakeAgainOnTheModel_data();
    void stepsTakeBackAndMakeAgainOnTheModel();
    void failingUndoKeepsItsErrorInTheStep();
    void windowShowsTheErrorOfAFailingUndo();
    void undoAndRedoRestoreTheFileByteForByte_data();
    void undoAndRedoRestoreTheFileByteForByte();
    void undoneStepsGoWhenANewChangeComes();
    void failedSaveAsksBeforeEndingAndRetrySucceeds();
    void endingWithEverythingSavedAsksNothing();
};

const QStringList ThreeProfLines{"P Zeller",   "  F Mathematik|MA|1|2020|2", "  F Physik|PH|2|2021|4", "P Mueller",
                                 "P Albrecht", "  F Chemie|CH|2|2019|3"};

void TstUndo::stepsTakeBackAndMakeAgainOnTheModel_data()
{
    QTest::addColumn<int>("Kind");
    QTest::addColumn<QStringList>("After");
    QTest::addColumn<QString>("Text");
    QTest::addColumn<int>("TouchedAfterUndo");
    QTest::addColumn<int>("TouchedAfterRedo");
    QTest::newRow("add: appended, gone again")
        << int(AddStep) << ThreeProfLines + QStringList{"P Weber", "  F Kunst|KU|1|2030|2"}
        << QStringLiteral("Professor „Weber“ hinzugefügt") << -1 << 3;
    QTest::newRow("edit: name and subjects, row kept")
        << int(EditStep)
        << QStringList{"P Zeller-Nord", "  F Mathematik|MA|1|2020|4", "P Mueller", "P Albrecht",
                       "  F Chemie|CH|2|2019|3"}
        << QStringLiteral("Professor „Zeller-Nord“ bearbeitet") << 0 << 0;
    QTest::newRow("rename: the name alone, subjects kept")
        << int(RenameStep)
        << QStringList{"P Zeller",        "  F Mathematik|MA|1|2020|2", "  F Physik|PH|2|2021|4", "P Mueller",
                       "P Albrecht-Lang", "  F Chemie|CH|2|2019|3"}
        << QStringLiteral("Umbenennen") << 2 << 2;
    QTest::newRow("delete: the middle row, put back there")
        << int(DeleteStep)
        << QStringList{"P Zeller", "  F Mathematik|MA|1|2020|2", "  F Physik|PH|2|2021|4", "P Albrecht",
                       "  F Chemie|CH|2|2019|3"}
        << QStringLiteral("Professor „Mueller“ gelöscht") << 1 << -1;
    QTest::newRow("import: one changed, one added; the changed one touched")
        << int(ImportChangingStep) << QStringList{"P Zeller",
                                                  "  F Mathematik|MA|1|2020|2",
                                                  "  F Physik|PH|2|2021|4",
                                                  "P Mueller",
                                                  "P Albrecht",
                                                  "  F Chemie|CH|1|2030|1",
                                                  "P Neu",
                                                  "  F Kunst|KU|1|2031|2"}
        << QStringLiteral("Import aus „plan.csv“") << 2 << 2;
    QTest::newRow("import: added only; none left after undo")
        << int(ImportAddingStep) << ThreeProfLines + QStringList{"P Neu", "  F Kunst|KU|1|2031|2"}
        << QStringLiteral("Import aus „plan.csv“") << -1 << 3;
}

// Applied once before its push, so the push's redo changes nothing more; undo restores the model
// exactly, redo makes the change again, and each says so through OnRan. The cursors are moved between
// the runs (Describe walks the arrays): a step keeps rows, not the records they pointed at.
void TstUndo::stepsTakeBackAndMakeAgainOnTheModel()
{
    QFETCH(int, Kind);
    QFETCH(QStringList, After);
    QFETCH(QString, Text);
    QFETCH(int, TouchedAfterUndo);
    QFETCH(int, TouchedAfterRedo);
    TStepFixture F;
    QCOMPARE(F.Describe(), ThreeProfLines);

    TProfStep *Step = F.Commit(MakeStep(F, Kind));
    QCOMPARE(F.Describe(), After);
    QCOMPARE(Step->text(), Text);
    QVERIFY(F.Ran.isEmpty());

    F.Stack.undo();
    QCOMPARE(F.Describe(), ThreeProfLines);
    QCOMPARE(F.Ran, QList<TProfStep *>{Step});
    QCOMPARE(Step->TouchedRow(), TouchedAfterUndo);

    F.Stack.redo();
    QCOMPARE(F.Describe(), After);
    QCOMPARE(F.Ran, (QList<TProfStep *>{Step, Step}));
    QCOMPARE(Step->TouchedRow(), TouchedAfterRedo);
    QVERIFY(!Step->TakeFailure());
}

// Memory runs out while a deleted professor is put back: the stack's undo returns normally, the model
// is as before the undo, and the error waits in the step for its owner to take, once.
void TstUndo::failingUndoKeepsItsErrorInTheStep()
{
    TStepFixture F;
    TProfStep *Step = F.Commit(MakeStep(F, DeleteStep));
    const QStringList AfterDelete = F.Describe();
    {
        TFailingAllocator Allocator;
        TFailingAllocator::FailAfter = 0;
        F.Stack.undo();
    }
    QCOMPARE(F.Describe(), AfterDelete);
    QCOMPARE(F.Ran, QList<TProfStep *>{Step});
    QCOMPARE(Step->TouchedRow(), -1);
    const std::exception_ptr Failure = Step->TakeFailure();
    QVERIFY(Failure);
    QVERIFY_THROWS_EXCEPTION(EOutOfMemory, std::rethrow_exception(Failure));
    QVERIFY(!Step->TakeFailure());
}

// The same failure in the window: Ctrl+Z shows the error once, the list and the file stay as after the
// deletion, and the status bar names the step.
void TstUndo::windowShowsTheErrorOfAFailingUndo()
{
    TUndoFixture F;
    QVERIFY(F.WriteData(DataFileBytes(ThreeProfs())));
    TMainForm *Form = F.Create();
    QVERIFY(F.ShowActive());
    MakeChange(F, DeleteProf);
    const QByteArray AfterDelete = F.ReadData();
    const QStringList ListAfterDelete = F.Captions(0);
    {
        TFailingAllocator Allocator;
        TFailingAllocator::FailAfter = 0;
        Press(Form, QKeyCombination(Qt::CTRL, Qt::Key_Z));
    }
    QCOMPARE(F.Errors.size(), 1);
    QVERIFY2(F.Errors[0].contains("Zu wenig Arbeitsspeicher"), qPrintable(F.Errors[0]));
    QCOMPARE(F.ReadData(), AfterDelete);
    QCOMPARE(F.Captions(0), ListAfterDelete);
    QCOMPARE(Form->ListView1->ItemIndex(), -1);
    QCOMPARE(Form->StatusBar1->currentMessage(), QStringLiteral("Rückgängig: Professor „Prof. Dr. Müller“ gelöscht"));
}

void TstUndo::undoAndRedoRestoreTheFileByteForByte_data()
{
    QTest::addColumn<int>("Change");
    QTest::addColumn<QKeyCombination>("RedoKey");
    QTest::addColumn<QString>("StepText");
    QTest::addColumn<int>("SelectedAfterUndo");
    QTest::newRow("Neuer Professor, Ctrl+Y") << int(NewProf) << QKeyCombination(Qt::CTRL, Qt::Key_Y)
                                             << QStringLiteral("Professor „Dr. Weber“ hinzugefügt") << -1;
    QTest::newRow("Professor bearbeiten, Ctrl+Shift+Z")
        << int(EditProf) << QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_Z)
        << QStringLiteral("Professor „Dr. Weber“ bearbeitet") << 0;
    QTest::newRow("a name edited in place, Ctrl+Y")
        << int(RenameInList) << QKeyCombination(Qt::CTRL, Qt::Key_Y) << QStringLiteral("Umbenennen") << 1;
    QTest::newRow("Professor löschen, Ctrl+Y") << int(DeleteProf) << QKeyCombination(Qt::CTRL, Qt::Key_Y)
                                               << QStringLiteral("Professor „Prof. Dr. Müller“ gelöscht") << 1;
}

void TstUndo::undoAndRedoRestoreTheFileByteForByte()
{
    QFETCH(int, Change);
    QFETCH(QKeyCombination, RedoKey);
    QFETCH(QString, StepText);
    QFETCH(int, SelectedAfterUndo);
    TUndoFixture F;
    QVERIFY(F.WriteData(DataFileBytes(ThreeProfs())));
    TMainForm *Form = F.Create();
    // The step's word gives way within moments rather than TMainForm::DefaultStepMessageTime.
    Form->SetStepMessageTime(std::chrono::milliseconds(100));
    QVERIFY(F.ShowActive());
    const QByteArray Before = F.ReadData();
    const QStringList ListBefore = F.Captions(0);

    MakeChange(F, Change);
    const QByteArray After = F.ReadData();
    const QStringList ListAfter = F.Captions(0);
    QVERIFY(After != Before);

    Press(Form, QKeyCombination(Qt::CTRL, Qt::Key_Z));
    QCOMPARE(F.ReadData(), Before);
    QCOMPARE(F.Captions(0), ListBefore);
    QCOMPARE(Form->ListView1->ItemIndex(), SelectedAfterUndo);
    QCOMPARE(Form->StatusBar1->currentMessage(), "Rückgängig: " + StepText);

    Press(Form, RedoKey);
    QCOMPARE(F.ReadData(), After);
    QCOMPARE(F.Captions(0), ListAfter);
    QCOMPARE(Form->StatusBar1->currentMessage(), "Wiederholt: " + StepText);

    // Taken back once more, and nothing further to take back: a second Ctrl+Z changes nothing.
    Press(Form, QKeyCombination(Qt::CTRL, Qt::Key_Z));
    Press(Form, QKeyCombination(Qt::CTRL, Qt::Key_Z));
    QCOMPARE(F.ReadData(), Before);
    QVERIFY(F.Errors.isEmpty());

    // The word about the step gives way to the due count.
    QTRY_VERIFY_WITH_TIMEOUT(Form->StatusBar1->currentMessage().contains("fällig"), 6000);
}

// Three changes, two taken back, then a new change: the two are gone from the history, and taking
// back twice more reaches the state before the first change.
void TstUndo::undoneStepsGoWhenANewChangeComes()
{
    TUndoFixture F;
    QVERIFY(F.WriteData(DataFileBytes(ThreeProfs())));
    TMainForm *Form = F.Create();
    QVERIFY(F.ShowActive());
    const QByteArray Start = F.ReadData();
    MakeChange(F, DeleteProf);
    const QByteArray AfterDelete = F.ReadData();
    MakeChange(F, EditProf);
    MakeChange(F, NewProf);
    Press(Form, QKeyCombination(Qt::CTRL, Qt::Key_Z));
    Press(Form, QKeyCombination(Qt::CTRL, Qt::Key_Z));
    QCOMPARE(F.ReadData(), AfterDelete);
    MakeChange(F, NewProf);
    const QByteArray Latest = F.ReadData();
    Press(Form, QKeyCombination(Qt::CTRL, Qt::Key_Y));
    QCOMPARE(F.ReadData(), Latest);
    Press(Form, QKeyCombination(Qt::CTRL, Qt::Key_Z));
    Press(Form, QKeyCombination(Qt::CTRL, Qt::Key_Z));
    QCOMPARE(F.ReadData(), Start);
}

// A change that cannot be saved for want of space on a real, full file system: the status bar says so,
// "Beenden" asks before ending, a retry on the still full disk fails and asks again, and a retry after
// space was freed saves the change and ends the program.
void TstUndo::failedSaveAsksBeforeEndingAndRetrySucceeds()
{
    TUndoFixture F;
    TSmallTmpfs Disk(F.Dir.path(), 64);
    if (!Disk.Mounted())
        QSKIP("mounting a tmpfs needs root");
    QVERIFY(F.WriteData(DataFileBytes(ThreeProfs())));
    TMainForm *Form = F.Create();
    QVERIFY(F.ShowActive());
    QVERIFY(Disk.Fill());
    const QByteArray Before = F.ReadData();

    MakeChange(F, DeleteProf);
    QCOMPARE(F.Errors.size(), 1);
    QVERIFY2(F.Errors[0].contains("kann nicht gespeichert werden"), qPrintable(F.Errors[0]));
    QCOMPARE(F.ReadData(), Before);
    QVERIFY(Form->Unsaved());
    const auto *Label = Form->StatusBar1->findChild<QLabel *>();
    QVERIFY(Label && Label->isVisible());
    QVERIFY(Label->text().contains("nicht gespeichert"));

    // First answer: try again, still full. Second: try again after the filler went.
    QStringList Asked;
    int Round = 0;
    TQuestionGuard Question([&](const QString &Text, const QString &Caption) {
        Asked << Caption + '|' + Text;
        if (++Round == 2)
            Disk.Free();
        return int(platform::idRetry);
    });
    Form->EndeBtn->click();
    const QString Expected = QStringLiteral("Beenden|Die letzten Änderungen konnten nicht gespeichert werden. "
                                            "Erneut versuchen, verwerfen oder abbrechen?");
    QCOMPARE(Asked, (QStringList{Expected, Expected}));
    QCOMPARE(F.Errors.size(), 2);
    QVERIFY(!Form->isVisible());
    QVERIFY(!Form->Unsaved());
    QVERIFY(!Label->isVisible());
    QList<TProfBytes> Left = ThreeProfs();
    Left.removeAt(1);
    QCOMPARE(F.ReadData(), DataFileBytes(Left));
}

void TstUndo::endingWithEverythingSavedAsksNothing()
{
    TUndoFixture F;
    QVERIFY(F.WriteData(DataFileBytes(ThreeProfs())));
    TMainForm *Form = F.Create();
    QVERIFY(F.ShowActive());
    MakeChange(F, DeleteProf);
    F.Questions.clear();
    Form->EndeBtn->click();
    QVERIFY(F.Questions.isEmpty());
    QVERIFY(!Form->isVisible());
}

QTEST_MAIN(TstUndo)
#include "tst_undo.moc"
