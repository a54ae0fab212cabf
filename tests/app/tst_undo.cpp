#include "app/MainUnit.h"
#include "controls/ButtonsXP.h"
#include "platform/Edit.h"
#include "platform/ListView.h"
#include "platform/ReportView.h"
#include "tests/support/EditDialogs.h"
#include "tests/support/MainFixture.h"
#include "tests/support/SmallTmpfs.h"
#include "tests/support/TypeText.h"
#include "tests/support/WhenModal.h"
#include "ui/ProfFUnit.h"

#include <QtTest>

#include <QLabel>
#include <QStatusBar>

// Every change of the model can be taken back with Ctrl+Z and made again with Ctrl+Y or Ctrl+Shift+Z,
// down to the bytes of the data file; and a change that could not be saved is never lost without a
// question.

namespace {

struct TUndoFixture : TMainFixture, TEditDialogs
{
};

enum TChange
{
    NewProf,
    EditProf,
    DeleteProf,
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

} // namespace

class TstUndo : public QObject
{
    Q_OBJECT

private slots:
    void undoAndRedoRestoreTheFileByteForByte_data();
    void undoAndRedoRestoreTheFileByteForByte();
    void undoneStepsGoWhenANewChangeComes();
    void failedSaveAsksBeforeEndingAndRetrySucceeds();
    void endingWithEverythingSavedAsksNothing();
};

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
