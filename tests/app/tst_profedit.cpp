// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/ButtonsXP.h"
#include "model/FachValues.h"
#include "platform/Edit.h"
#include "platform/ListView.h"
#include "platform/ReportView.h"
#include "platform/RxSpinEdit.h"
#include "tests/support/CloseBy.h"
#include "tests/support/EditDialogs.h"
#include "tests/support/MainFixture.h"
#include "tests/support/TypeText.h"
#include "tests/support/WhenModal.h"
#include "ui/FachFUnit.h"
#include "ui/ProfFUnit.h"

#include <QtTest>

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStatusBar>

// Adding, changing and deleting professors from the main window, through the professor dialog and
// its subject commands, down to the bytes of the data file.

namespace {

// The main window with both dialogs, as the program creates them.
struct TEditFixture : TMainFixture, TEditDialogs
{
    // One string list for each subject row, in the order name, Kuerzel, semester, year, interval,
    // as in "Mathematik", "MA", "SS", "2020", "2".
    QList<QStringList> Rows() { return Prof.Rows(); }
};

// Fills the subject dialog's fields as the user would and presses OK.
void EnterFach(TFachForm &Fach, const QString &Name, const QString &Kuerzel, int SemesterIndex, int Jahr, int Interval)
{
    // When a subject is edited the fields already hold its values, so each text field is emptied
    // before typing. An empty Name or Kuerzel then leaves the field empty.
    Fach.Edit1->clear();
    TypeText(Fach.Edit1, Name);
    Fach.Edit2->clear();
    TypeText(Fach.Edit2, Kuerzel);
    // The combo box counts from 0 while the file's semester code counts from 1: index 0 is saved
    // as 1, index 1 as 2.
    Fach.Quartal->setCurrentIndex(SemesterIndex);
    Fach.Jahr->SetValue(Jahr);
    Fach.InterVal->SetValue(Interval);
    Fach.OkBtn->click();
}

} // namespace

// Each test builds its own fixture, so nothing carries over from one to the next, and Qt Test runs
// a slot once for each row of its _data partner. A click that opens a dialog returns only when the
// dialog has closed again. The work inside the dialog is therefore handed to a TWhenModal before
// the click, and its results are checked after it.
class TstProfEdit : public QObject
{
    Q_OBJECT

private slots:
    void newProfessorIsAppendedAndSaved_data();
    void newProfessorIsAppendedAndSaved();
    void newProfessorWithNothingEnteredIsNotAdded_data();
    void newProfessorWithNothingEnteredIsNotAdded();
    void editProfessorKeepsPlaceAndTakesTableOrder();
    void storedValuesThroughTheDialogs_data();
    void storedValuesThroughTheDialogs();
    void editLandsOnItsProfessorWhenTheModelChangesMeanwhile();
    void editWithoutSelectionDoesNothing_data();
    void editWithoutSelectionDoesNothing();
    void subjectDeletionReachesFileWhenDialogCloses();
    void failedSaveIsShownAndListShowsChange();
};

void TstProfEdit::newProfessorIsAppendedAndSaved_data()
{
    QTest::addColumn<bool>("WithFile");
    QTest::addColumn<QString>("Name");
    QTest::addColumn<bool>("WithSubjects");
    // The way of closing travels as an int and is cast back to TCloseBy where the dialog is
    // closed.
    QTest::addColumn<int>("CloseBy");
    QTest::newRow("OK, with two subjects") << true << QStringLiteral("Prof. Dr. Jürgen Weiß") << true << int(ByOkClick);
    QTest::newRow("Enter in the name field") << true << QStringLiteral("Dr. Özdemir") << false << int(ByEnterInName);
    // Subjects alone are enough to make a professor: the record is saved with an empty name, and
    // the list shows it through its subjects.
    QTest::newRow("no name, with subjects: they show") << true << QString() << true << int(ByTitleBar);
    QTest::newRow("title bar, no data file yet") << false << QStringLiteral("Erste") << true << int(ByTitleBar);
    // Names need not be unique. ThreeProfs() already has a "Dr. Albrecht", and the new record must
    // still be appended as a fourth.
    QTest::newRow("a name another professor has") << true << QStringLiteral("Dr. Albrecht") << false << int(ByOkClick);
}

void TstProfEdit::newProfessorIsAppendedAndSaved()
{
    QFETCH(bool, WithFile);
    QFETCH(QString, Name);
    QFETCH(bool, WithSubjects);
    QFETCH(int, CloseBy);
    TEditFixture F;
    // The professors already in the file stay in front. Without a file the list starts empty, and
    // the saved file must hold the new professor alone.
    QList<TProfBytes> Expected = WithFile ? ThreeProfs() : QList<TProfBytes>{};
    if (WithFile)
        QVERIFY(F.WriteData(DataFileBytes(Expected)));
    TMainForm *Form = F.Create();
    QVERIFY(F.ShowActive());
    // Left from an earlier use of the dialog: "Neuer Professor" must start empty.
    F.Prof.Edit1->setText("Alt");
    F.Prof.SetRows({{"Alt", "A", "SS", "2000", "2"}});

    // Start values that an empty dialog cannot produce, so the checks below fail unless the dialog
    // was really read.
    QString ShownName = "?";
    int ShownRows = -1;
    bool SubjectsEntered = false;
    // QVERIFY and QCOMPARE only return from the function they stand in. Inside this lambda they
    // would not stop the test, so what is seen goes into locals and is compared after the click.
    TWhenModal Act(&F.Prof, [&] {
        ShownName = F.Prof.Edit1->text();
        ShownRows = F.Prof.ListView1->topLevelItemCount();
        TypeText(F.Prof.Edit1, Name);
        if (WithSubjects) {
            // The subject dialog opens on top of the professor dialog, so its action must be ready
            // before the inner click, which returns once that subject has been entered.
            TWhenModal One(&F.Fach, [&] { EnterFach(F.Fach, QStringLiteral("Übungen zur Größe"), "ÜG", 1, 2030, 3); });
            F.Prof.NewBtn->click();
            TWhenModal Two(&F.Fach, [&] { EnterFach(F.Fach, "Analysis", "AN", 0, 2031, 2); });
            F.Prof.NewBtn->click();
            SubjectsEntered = One.Ran() && Two.Ran();
        }
        CloseDialog(F.Prof, TCloseBy(CloseBy));
    });
    Form->NewBtn->click();
    QVERIFY(Act.Ran());
    QVERIFY(!Act.ActLeftOpen());
    QCOMPARE(SubjectsEntered, WithSubjects);
    QCOMPARE(ShownName, QString());
    QCOMPARE(ShownRows, 0);
    QVERIFY(F.Errors.isEmpty());

    // The file holds one Latin-1 byte for each character, so the "ü" of "Jürgen" is expected as
    // the single byte 0xFC.
    TProfBytes New{Name.toLatin1(), {}};
    // A hex escape takes in every hex digit that follows it, so the literals are split before "b"
    // and "e": written in one piece, "\xdcb" would be read as a single escape. The semester
    // indexes 1 and 0 entered above are expected as codes 2 and 1.
    if (WithSubjects)
        New.Faecher << TFachBytes{"\xdc"
                                  "bungen zur Gr\xf6\xdf"
                                  "e",
                                  "\xdc"
                                  "G",
                                  2, 2030, 3}
                    << TFachBytes{"Analysis", "AN", 1, 2031, 2};
    Expected << New;
    QCOMPARE(F.ReadData(), DataFileBytes(Expected));
    QCOMPARE(F.Captions(0).last(), Name);
    QCOMPARE(F.Captions(0).size(), Expected.size());
    // The second column joins the subject names with ", " after each one, the last included. It is
    // empty for a professor without subjects.
    QCOMPARE(F.Captions(1).last(), WithSubjects ? QStringLiteral("Übungen zur Größe, Analysis, ") : QString());
}

void TstProfEdit::newProfessorWithNothingEnteredIsNotAdded_data()
{
    QTest::addColumn<QString>("Typed");
    QTest::addColumn<int>("CloseBy");
    QTest::newRow("OK") << QString() << int(ByOkClick);
    QTest::newRow("Enter in the name field") << QString() << int(ByEnterInName);
    QTest::newRow("title bar") << QString() << int(ByTitleBar);
    // A name of blanks alone counts as no name.
    QTest::newRow("only blanks typed, OK") << QStringLiteral("   ") << int(ByOkClick);
}

// "Neuer Professor" closed without a name or a subject: no professor that the list could not show, no
// save, and nothing for Ctrl+Z to take back.
void TstProfEdit::newProfessorWithNothingEnteredIsNotAdded()
{
    QFETCH(QString, Typed);
    QFETCH(int, CloseBy);
    TEditFixture F;
    const QByteArray Bytes = DataFileBytes(ThreeProfs());
    QVERIFY(F.WriteData(Bytes));
    TMainForm *Form = F.Create();
    QVERIFY(F.ShowActive());
    // Comparing bytes cannot reveal a save that wrote the same content again, so the file's time
    // is compared as well.
    const QDateTime Stamp = QFileInfo(F.DataPath()).lastModified();
    const QStringList Names = F.Captions(0);

    TWhenModal Act(&F.Prof, [&] {
        TypeText(F.Prof.Edit1, Typed);
        CloseDialog(F.Prof, TCloseBy(CloseBy));
    });
    Form->NewBtn->click();
    QVERIFY(Act.Ran());
    QVERIFY(!Act.ActLeftOpen());
    QVERIFY(F.Errors.isEmpty());
    QCOMPARE(Form->Profs->Count(), 3u);
    QCOMPARE(F.Captions(0), Names);
    QCOMPARE(F.ReadData(), Bytes);
    QCOMPARE(QFileInfo(F.DataPath()).lastModified(), Stamp);

    // Shortcuts are delivered to the active window, and the dialog was the active one until it
    // closed.
    QApplication::setActiveWindow(Form);
    QTest::keyClick(Form, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(F.Captions(0), Names);
    QCOMPARE(QFileInfo(F.DataPath()).lastModified(), Stamp);
    // The captions would not reveal an undo that changed nothing visible, so the status bar must
    // not announce one either.
    QVERIFY(!Form->StatusBar1->currentMessage().startsWith(QStringLiteral("Rückgängig")));
}

// "Professor bearbeiten": the professor stays where it was, its subjects take the table's order
// with every change made in the dialog, and nobody else changes.
void TstProfEdit::editProfessorKeepsPlaceAndTakesTableOrder()
{
    TEditFixture F;
    QVERIFY(F.WriteData(DataFileBytes(ThreeProfs())));
    TMainForm *Form = F.Create();
    QVERIFY(F.ShowActive());
    Form->ListView1->SetItemIndex(0);

    QList<QStringList> Opened;
    QString OpenedName;
    bool SubjectDialogsRan = false;
    TWhenModal Act(&F.Prof, [&] {
        OpenedName = F.Prof.Edit1->text();
        Opened = F.Rows();
        // The dialog opens with the stored name in the field, and typing replaces it only when it
        // is selected.
        F.Prof.Edit1->selectAll();
        TypeText(F.Prof.Edit1, QStringLiteral("Prof. Dr. Zöllner"));
        // Mathematik goes, Physik is changed, a third subject comes at the end.
        F.Answers << platform::idYes;
        // The deletion asks first and takes the yes queued just above, so the answer must be there
        // before the click.
        F.Prof.ListView1->SetItemIndex(0);
        F.Prof.DelBtn->click();
        // With Mathematik gone, Physik has moved up from row 1 to row 0.
        F.Prof.ListView1->SetItemIndex(0);
        TWhenModal EditPhysik(&F.Fach, [&] { EnterFach(F.Fach, "Physik II", "PH2", 0, 2022, 6); });
        F.Prof.EditBtn->click();
        TWhenModal Add(&F.Fach, [&] { EnterFach(F.Fach, "Chemie", "", 1, 2031, 2); });
        F.Prof.NewBtn->click();
        // Read here because both helpers end with this lambda.
        SubjectDialogsRan = EditPhysik.Ran() && Add.Ran();
        F.Prof.OkBtn->click();
    });
    Form->EditBtn->click();
    QVERIFY(Act.Ran());
    QVERIFY(SubjectDialogsRan);
    QCOMPARE(OpenedName, QStringLiteral("Prof. Dr. Zeller"));
    QCOMPARE(Opened,
             (QList<QStringList>{{"Mathematik", "MA", "SS", "2020", "2"}, {"Physik", "PH", "WS", "2021", "4"}}));
    QVERIFY(F.Errors.isEmpty());

    QList<TProfBytes> Expected = ThreeProfs();
    // Row 0 was overwritten by the subject dialog and Chemie was appended. Semester indexes 0 and
    // 1 become codes 1 and 2, and the empty Kuerzel stays empty.
    Expected[0] = {"Prof. Dr. Z\xf6llner", {{"Physik II", "PH2", 1, 2022, 6}, {"Chemie", "", 2, 2031, 2}}};
    QCOMPARE(F.ReadData(), DataFileBytes(Expected));
    QCOMPARE(F.Captions(0),
             (QStringList{QStringLiteral("Prof. Dr. Zöllner"), QStringLiteral("Prof. Dr. Müller"), "Dr. Albrecht"}));
    QCOMPARE(F.Captions(1).first(), QStringLiteral("Physik II, Chemie, "));
}

// Whatever runs while the professor dialog is open (a timer, a reload, an import) may change the model.
// Here so many professors come that the professor array's block moves: the edit still lands on the
// professor it was opened for, and the new ones stay as they are.
void TstProfEdit::editLandsOnItsProfessorWhenTheModelChangesMeanwhile()
{
    TEditFixture F;
    QVERIFY(F.WriteData(DataFileBytes(ThreeProfs())));
    TMainForm *Form = F.Create();
    QVERIFY(F.ShowActive());
    Form->ListView1->SetItemIndex(1);
    // Taken before the dialog opens, to compare with the size after the additions.
    const std::uint32_t BlockBefore = Form->Profs->AllocSize();

    QList<TProfBytes> Expected = ThreeProfs();
    TWhenModal Act(&F.Prof, [&] {
        for (int I = 0; I < 150; ++I) {
            const std::string Name = "Neu " + std::to_string(I);
            // Added straight to the model, past the dialogs, while the edit of professor 1 is
            // still pending. The same record goes into Expected, so the byte comparison covers all
            // 150.
            AddProf(*Form->Profs, Form->CurProf, Form->CurFach, Name, {{"Fach", "F", 1, 2030, 2}});
            Expected << TProfBytes{QByteArray::fromStdString(Name), {{"Fach", "F", 1, 2030, 2}}};
        }
        F.Prof.Edit1->selectAll();
        TypeText(F.Prof.Edit1, QStringLiteral("Prof. Dr. Möller"));
        F.Prof.OkBtn->click();
    });
    Form->EditBtn->click();
    QVERIFY(Act.Ran());
    // Guards the test itself: if the additions had fitted into the old block, nothing would have
    // moved and the test would prove nothing.
    QVERIFY(Form->Profs->AllocSize() > BlockBefore);
    QVERIFY(F.Errors.isEmpty());

    Expected[1].Name = "Prof. Dr. M\xf6ller";
    QCOMPARE(F.ReadData(), DataFileBytes(Expected));
    QCOMPARE(F.Captions(0).mid(0, 3),
             (QStringList{"Prof. Dr. Zeller", QStringLiteral("Prof. Dr. Möller"), "Dr. Albrecht"}));
}

void TstProfEdit::storedValuesThroughTheDialogs_data()
{
    QTest::addColumn<TFachBytes>("Stored");
    QTest::addColumn<bool>("OpenSubject");
    QTest::addColumn<TFachBytes>("Saved");
    const TFachBytes Code5{"Ethik", "", 5, 2020, 2};
    const TFachBytes Old{"Latein", "LA", 1, 1800, 0};
    const TFachBytes Negative{"Alt", "-", 0, -7, -3};
    // The semester code is normalised even when the subject dialog stays closed: 5 and 0 both come
    // back as 2. Year and interval pass through unchanged, even -7 and -3.
    QTest::newRow("semester code 5 is stored as 2") << Code5 << false << TFachBytes{"Ethik", "", 2, 2020, 2};
    QTest::newRow("semester code 0 is stored as 2") << Negative << false << TFachBytes{"Alt", "-", 2, -7, -3};
    QTest::newRow("year 1800, interval 0 untouched") << Old << false << Old;
    // Opening the subject and pressing OK without a change is enough to raise the year to 1900 and
    // the interval to 1.
    QTest::newRow("year 1800, interval 0 opened: 1900, 1") << Old << true << TFachBytes{"Latein", "LA", 1, 1900, 1};
    QTest::newRow("negative values opened: 1900, 1") << Negative << true << TFachBytes{"Alt", "-", 2, 1900, 1};
}

void TstProfEdit::storedValuesThroughTheDialogs()
{
    QFETCH(TFachBytes, Stored);
    QFETCH(bool, OpenSubject);
    QFETCH(TFachBytes, Saved);
    TEditFixture F;
    const TFachBytes Other{"Physik", "PH", 2, 2021, 4};
    // The subject under test stands between two equal neighbours, so a value written to the wrong
    // row shows up in the bytes.
    QVERIFY(F.WriteData(DataFileBytes({{"Prof. A", {Other, Stored, Other}}})));
    TMainForm *Form = F.Create();
    QVERIFY(F.ShowActive());
    Form->ListView1->SetItemIndex(0);
    // Prepared for every row of data, but it runs only if the subject dialog opens. The check of
    // Fach.Ran() below also proves that the dialog stayed closed where it should.
    TWhenModal Fach(&F.Fach, [&] { F.Fach.OkBtn->click(); });
    TWhenModal Act(&F.Prof, [&] {
        if (OpenSubject) {
            F.Prof.ListView1->SetItemIndex(1);
            F.Prof.ListView1DblClick();
        }
        F.Prof.OkBtn->click();
    });
    // Goes in through the list's double-click handler, where the other edit tests press the
    // button.
    Form->ListView1DblClick();
    QVERIFY(Act.Ran());
    QCOMPARE(Fach.Ran(), OpenSubject);
    QCOMPARE(F.ReadData(), DataFileBytes({{"Prof. A", {Other, Saved, Other}}}));
}

void TstProfEdit::editWithoutSelectionDoesNothing_data()
{
    QTest::addColumn<bool>("DoubleClick");
    QTest::newRow("Professor bearbeiten") << false;
    QTest::newRow("double-click below the items") << true;
}

void TstProfEdit::editWithoutSelectionDoesNothing()
{
    QFETCH(bool, DoubleClick);
    TEditFixture F;
    const QByteArray Bytes = DataFileBytes(ThreeProfs());
    QVERIFY(F.WriteData(Bytes));
    TMainForm *Form = F.Create();
    QVERIFY(F.ShowActive());
    // The test means something only if nothing is selected after the start.
    QCOMPARE(Form->ListView1->ItemIndex(), -1);
    bool Shown = false;
    // Expected not to run. Should the dialog open after all, this closes it, so that the test
    // fails instead of waiting for input.
    TWhenModal Act(&F.Prof, [&] {
        Shown = true;
        F.Prof.close();
    });
    if (DoubleClick) {
        QWidget *Area = Form->ListView1->viewport();
        // Five pixels above the lower edge of the list, in the middle, which lies below the three
        // items.
        QTest::mouseDClick(Area, Qt::LeftButton, {}, QPoint(Area->width() / 2, Area->height() - 5));
    } else {
        Form->EditBtn->click();
    }
    // Gives a dialog that opens late, from the event loop, time to appear before the check.
    QTest::qWait(50);
    QVERIFY(!Shown);
    QVERIFY(!F.DataRewritten());
    QCOMPARE(F.ReadData(), Bytes);
    QCOMPARE(Form->Profs->Count(), 3u);
}

// The table is only a buffer: a subject deleted in the dialog leaves the file alone until the
// dialog closes, and then reaches it.
void TstProfEdit::subjectDeletionReachesFileWhenDialogCloses()
{
    TEditFixture F;
    const QByteArray Bytes = DataFileBytes(ThreeProfs());
    QVERIFY(F.WriteData(Bytes));
    TMainForm *Form = F.Create();
    QVERIFY(F.ShowActive());
    Form->ListView1->SetItemIndex(0);
    bool UntouchedWhileOpen = false;
    TWhenModal Act(&F.Prof, [&] {
        F.Answers << platform::idYes;
        F.Prof.ListView1->SetItemIndex(1);
        // Escape in the name field does not close the dialog here: it deletes the selected
        // subject, Physik in row 1, after the question answered by the queued yes.
        QTest::keyClick(F.Prof.Edit1, Qt::Key_Escape);
        // Looked at while the dialog is still open: the row has left the table, yet the file has
        // neither been written again nor changed.
        UntouchedWhileOpen = F.Rows().size() == 1 && !F.DataRewritten() && F.ReadData() == Bytes;
        // Closed without OK, and the deletion must still be saved: closing the window does not
        // discard changes.
        F.Prof.close();
    });
    Form->EditBtn->click();
    QVERIFY(Act.Ran());
    QVERIFY(UntouchedWhileOpen);
    // Recorded as title and text with a bar between them. Exactly one question may have been
    // asked.
    QCOMPARE(F.Questions, QStringList{QStringLiteral("Löschen|Wollen Sie das Fach wirklich löschen?")});
    QList<TProfBytes> Expected = ThreeProfs();
    Expected[0].Faecher.removeAt(1);
    QCOMPARE(F.ReadData(), DataFileBytes(Expected));
}

void TstProfEdit::failedSaveIsShownAndListShowsChange()
{
    TEditFixture F;
    QVERIFY(F.WriteData(DataFileBytes(ThreeProfs())));
    TMainForm *Form = F.Create();
    QVERIFY(F.ShowActive());
    // The program directory vanishes: the save after the change fails.
    QVERIFY(F.Dir.remove());
    TWhenModal Act(&F.Prof, [&] {
        TypeText(F.Prof.Edit1, "Prof. Neu");
        F.Prof.OkBtn->click();
    });
    Form->NewBtn->click();
    QVERIFY(Act.Ran());
    QCOMPARE(F.Errors.size(), 1);
    // Only the fixed parts of the message are compared, because the path and the system's reason
    // differ from machine to machine.
    QVERIFY2(F.Errors[0].startsWith(QStringLiteral("Semtaro|Die Datei „")) &&
                 F.Errors[0].contains(QStringLiteral("“ kann nicht gespeichert werden: ")),
             qPrintable(F.Errors[0]));
    // The failed save does not take the change back: the new professor stays in the list and in
    // the model, as the fourth.
    QCOMPARE(F.Captions(0).last(), QStringLiteral("Prof. Neu"));
    QCOMPARE(Form->Profs->Count(), 4u);
    QVERIFY(Form->isVisible());
}

// Creates the QApplication that the widgets need. The moc file is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TstProfEdit)
#include "tst_profedit.moc"
