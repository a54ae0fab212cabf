// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/ButtonsXP.h"
#include "platform/Edit.h"
#include "platform/ListView.h"
#include "platform/MessageBoxes.h"
#include "platform/RxSpinEdit.h"
#include "tests/support/CloseBy.h"
#include "tests/support/EditDialogs.h"
#include "tests/support/HookGuards.h"
#include "tests/support/ShowActive.h"
#include "tests/support/TypeText.h"
#include "tests/support/WhenModal.h"
#include "ui/FachFUnit.h"
#include "ui/ProfFUnit.h"

#include <QtTest>

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

// The professor dialog's subject commands on its table, through the subject dialog.

namespace {

using TRows = QList<QStringList>;

// Caption and text are joined with a bar in the same form in which TDialogs::Question records a
// call, so one comparison checks both at once.
const QString FachQuestion = QStringLiteral("Löschen|Wollen Sie das Fach wirklich löschen?");

// The cells of a row are name, short name, semester, start year and interval, in that order; the
// tests below rely on it when they read cell 3 for the year and cell 4 for the interval. The last
// row has an empty short name and umlauts in its name.
const TRows ThreeRows{
    {"Mathematik", "MA", "SS", "2020", "2"},
    {"Physik", "PH", "WS", "2021", "4"},
    {QStringLiteral("Größenordnungen"), "", "WS", "2019", "3"},
};

// Both dialogs as the program creates them, with today's date and the question box replaced.
struct TDialogs : TEditDialogs
{
    QStringList Questions;
    // Answers are taken from the front, one for each question. With none left the answer is No, so
    // a question that a test did not plan for deletes nothing, but still shows up in Questions.
    QList<int> Answers;
    QStringList Errors;
    // 14 March 2031 lies in the summer semester, which is why the presets of a new subject are
    // expected as "SS" and "2031".
    TClockGuard Clock{[] { return platform::TDate{2031, 3, 14}; }};
    // The lambda writes into the lists above through this. They are declared before the guard, so
    // they are built before it and destroyed after it; keep that order when adding members.
    TQuestionGuard Question{[this](const QString &Text, const QString &Caption) {
        Questions << Caption + QLatin1Char('|') + Text;
        return Answers.isEmpty() ? int(platform::idNo) : Answers.takeFirst();
    }};
    // The text is the second argument here, while the question box gets it first. Only the text is
    // kept, since the tests just check whether an error came up.
    TErrorBoxGuard ErrorBox{[this](const QString &, const QString &Text) { Errors << Text; }};

    // The subject dialog's fields as a row would take them.
    QStringList Fields() const { return Fach.RowCells(); }
};

// Replaces the spin edit's text by typing, as the user does after selecting it all.
void TypeInto(QWidget *Field, const QString &Text)
{
    Field->setFocus();
    // The keys go to whichever widget has the focus after setFocus, because a spin edit passes the
    // focus on to its own text field. Ctrl+A and Delete then empty that field, so an empty Text
    // simply leaves it blank.
    QWidget *Target = Focused();
    QTest::keyClick(Target, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Target, Qt::Key_Delete);
    TypeText(Target, Text);
}

} // namespace

// Each test makes its own TDialogs, so rows, answers and clock never carry over from one to the
// next. What happens inside a modal dialog is handed to a TWhenModal before the click or ShowModal
// that opens it, because that call returns only after the dialog has closed; results are copied
// into locals there and compared afterwards.
class TstProfForm : public QObject
{
    Q_OBJECT

private slots:
    void newSubjectAppendsWhatTheDialogShows_data();
    void newSubjectAppendsWhatTheDialogShows();
    void newSubjectKeepsLastIntervalOnly();
    void editSubjectFillsDialogFromRow_data();
    void editSubjectFillsDialogFromRow();
    void editedRowIsTakenByItsPlaceAfterTheDialog_data();
    void editedRowIsTakenByItsPlaceAfterTheDialog();
    void editOrDoubleClickWithoutSelectionDoesNothing_data();
    void editOrDoubleClickWithoutSelectionDoesNothing();
    void deleteSubject_data();
    void deleteSubject();
    void escapeAsksSubjectQuestionAndDialogStays_data();
    void escapeAsksSubjectQuestionAndDialogStays();
    void escapeAfterADeletionDeletesNothingMore();
    void fachFormKeys();
    void outOfRangeNumberConfirmedWithEnterIsCorrected_data();
    void outOfRangeNumberConfirmedWithEnterIsCorrected();
    void tabOrder_data();
    void tabOrder();
    void focusGoesToNameFieldAtEveryShowing();
    void moveKeysAlwaysSelect_data();
    void moveKeysAlwaysSelect();
    void captionEditedInPlaceIsTakenOver();
    void textThatWindows1252CannotHoldIsRefused();
    void nextDueLineFollowsTheFields();
    void nextDueLineCountsFromTodaysSemester_data();
    void nextDueLineCountsFromTodaysSemester();
};

void TstProfForm::newSubjectAppendsWhatTheDialogShows_data()
{
    // The way of closing travels as an int and is cast back to TCloseBy where the dialog is
    // closed. All four rows expect the same result: the title bar takes the subject over just as
    // OK does.
    QTest::addColumn<int>("CloseBy");
    QTest::newRow("OK clicked") << int(ByOkClick);
    QTest::newRow("Enter in the name field") << int(ByEnterInName);
    QTest::newRow("Enter in a spin edit") << int(ByEnterInSpinEdit);
    QTest::newRow("title bar") << int(ByTitleBar);
}

void TstProfForm::newSubjectAppendsWhatTheDialogShows()
{
    QFETCH(int, CloseBy);
    TDialogs D;
    D.Prof.SetRows(ThreeRows);
    // Left from an earlier use: "Neues Fach" must empty these.
    D.Fach.Edit1->setText("Alt");
    // The interval is left alone here, since it is the one field a new subject does not preset.
    // The 2 expected in Preset below is what a freshly created subject dialog holds.
    D.Fach.Edit2->setText("ALT");
    D.Fach.Quartal->setCurrentIndex(1);
    D.Fach.Jahr->SetValue(1999);
    QVERIFY(ShowActive(&D.Prof));

    QStringList Preset;
    bool NameFocused = false;
    TWhenModal Act(&D.Fach, [&] {
        // The fields are read before anything is typed, so they show what the "Neues Fach" command
        // put there and not the leftovers set above.
        Preset = D.Fields();
        NameFocused = Focused() == D.Fach.Edit1;
        TypeText(D.Fach.Edit1, QStringLiteral("Übungen zur Änderung"));
        TypeInto(D.Fach.Edit2, "UE");
        D.Fach.Quartal->setFocus();
        // One step down in the list goes from SS, index 0, to WS, index 1; the appended row must
        // therefore say "WS".
        QTest::keyClick(D.Fach.Quartal, Qt::Key_Down);
        TypeInto(D.Fach.Jahr, "2033");
        TypeInto(D.Fach.InterVal, "5");
        CloseDialog(D.Fach, TCloseBy(CloseBy));
    });
    D.Prof.NewBtn->click();
    QVERIFY(Act.Ran());
    QVERIFY(!Act.ActLeftOpen());
    QVERIFY(!D.Fach.isVisible());
    QCOMPARE(Preset, (QStringList{"", "", "SS", "2031", "2"}));
    QVERIFY(NameFocused);
    TRows Expected = ThreeRows;
    Expected << QStringList{QStringLiteral("Übungen zur Änderung"), "UE", "WS", "2033", "5"};
    QCOMPARE(D.Prof.Rows(), Expected);
    QVERIFY(D.Errors.isEmpty());
}

void TstProfForm::newSubjectKeepsLastIntervalOnly()
{
    TDialogs D;
    D.Prof.SetRows(ThreeRows);
    D.Prof.ListView1->SetItemIndex(1);
    QVERIFY(ShowActive(&D.Prof));
    // Editing "Physik" (interval 4) and closing with nothing changed...
    TWhenModal Edit(&D.Fach, [&] { D.Fach.OkBtn->click(); });
    D.Prof.EditBtn->click();
    QVERIFY(Edit.Ran());
    // ...leaves the interval at 4 for the next new subject; everything else is preset.
    QStringList Preset;
    TWhenModal New(&D.Fach, [&] {
        Preset = D.Fields();
        D.Fach.close();
    });
    D.Prof.NewBtn->click();
    QVERIFY(New.Ran());
    // The 4 comes from "Physik", although the dialog was closed in between. Only closing is needed
    // for the row to be added: the subject has no name, was never confirmed with OK, and still
    // becomes the fourth row.
    QCOMPARE(Preset, (QStringList{"", "", "SS", "2031", "4"}));
    QCOMPARE(D.Prof.Rows().size(), 4);
    QCOMPARE(D.Prof.Rows().last(), Preset);
    QCOMPARE(D.Prof.Rows().mid(0, 3), ThreeRows);
}

void TstProfForm::editSubjectFillsDialogFromRow_data()
{
    QTest::addColumn<QStringList>("Row");
    QTest::addColumn<QStringList>("Shown");
    QTest::newRow("summer semester") << QStringList{"Mathematik", "MA", "SS", "2020", "2"}
                                     << QStringList{"Mathematik", "MA", "SS", "2020", "2"};
    QTest::newRow("winter semester") << QStringList{"Physik", "", "WS", "2021", "4"}
                                     << QStringList{"Physik", "", "WS", "2021", "4"};
    // The comparison with "SS" is case-sensitive and everything else counts as winter, so "ss" is
    // shown, and afterwards stored, as "WS".
    QTest::newRow("other text than exactly SS opens as WS")
        << QStringList{"Chemie", "CH", "ss", "2021", "4"} << QStringList{"Chemie", "CH", "WS", "2021", "4"};
    // The fields hold years from 1900 to 9999 and intervals from 1 to 9999. Values outside are
    // moved to the nearer end: 1800 becomes 1900 and 0 becomes 1.
    QTest::newRow("stored year 1800 and interval 0 brought into range")
        << QStringList{"Alt", "A", "SS", "1800", "0"} << QStringList{"Alt", "A", "SS", "1900", "1"};
    // 2147483647 here and -2147483648 in the next row are the ends of the 32-bit range, so the
    // text must be read and limited without overflowing on the way.
    QTest::newRow("stored values above the ranges")
        << QStringList{"Neu", "N", "WS", "12345", "2147483647"} << QStringList{"Neu", "N", "WS", "9999", "9999"};
    QTest::newRow("negative stored values")
        << QStringList{"Neg", "N", "WS", "-2147483648", "-3"} << QStringList{"Neg", "N", "WS", "1900", "1"};
}

void TstProfForm::editSubjectFillsDialogFromRow()
{
    QFETCH(QStringList, Row);
    QFETCH(QStringList, Shown);
    TDialogs D;
    TRows Rows = ThreeRows;
    // The row goes between two others, so a result written to the wrong place would show up in a
    // neighbour.
    Rows.insert(1, Row);
    D.Prof.SetRows(Rows);
    D.Prof.ListView1->SetItemIndex(1);
    QVERIFY(ShowActive(&D.Prof));

    QStringList Opened;
    TWhenModal Act(&D.Fach, [&] {
        Opened = D.Fields();
        D.Fach.close();
    });
    // The handler is called directly, so no mouse position has to be worked out; the second half
    // of the test goes through the button instead, and both must reach the same row.
    D.Prof.ListView1DblClick();
    QVERIFY(Act.Ran());
    QCOMPARE(Opened, Shown);
    // The row keeps its place and now holds what the dialog showed.
    Rows[1] = Shown;
    QCOMPARE(D.Prof.Rows(), Rows);

    // A change made in the dialog reaches the same row.
    TWhenModal Change(&D.Fach, [&] {
        // Nothing is selected or cleared first, so the character is added to the existing name:
        // "Physik" becomes "Physik!". The short name below is emptied instead, which must be
        // stored as an empty cell.
        TypeText(D.Fach.Edit1, "!");
        TypeInto(D.Fach.Edit2, "");
        D.Fach.Quartal->setCurrentIndex(Shown[2] == "SS" ? 1 : 0);
        D.Fach.OkBtn->click();
    });
    D.Prof.EditBtn->click();
    QVERIFY(Change.Ran());
    // The year and interval are those from Shown, not from Row, because the first dialog has
    // already written its corrected values back. For the row with 1800 and 0 this expects 1900 and
    // 1.
    Rows[1] = {Shown[0] + "!", "", Shown[2] == "SS" ? "WS" : "SS", Shown[3], Shown[4]};
    QCOMPARE(D.Prof.Rows(), Rows);
    QCOMPARE(D.Prof.ListView1->ItemIndex(), 1);
}

// The rows may be refilled while the subject dialog is open (every row item is then a new one): what
// the dialog shows goes to the row at the place it was opened for, and a row that went is kept at the end.
void TstProfForm::editedRowIsTakenByItsPlaceAfterTheDialog_data()
{
    // With 3 rows left, place 1 exists again and takes the edited subject. With 1 row left there
    // is no place 1 any more, so the edited subject is appended and the table ends with two rows.
    QTest::addColumn<int>("RowsLeft");
    QTest::addColumn<TRows>("Expected");
    const QStringList Edited{"Geändert", "G", "WS", "2030", "5"};
    TRows Refilled = ThreeRows;
    Refilled[1] = Edited;
    QTest::newRow("rows refilled") << 3 << Refilled;
    QTest::newRow("its row went") << 1 << TRows{ThreeRows[0], Edited};
}

void TstProfForm::editedRowIsTakenByItsPlaceAfterTheDialog()
{
    QFETCH(int, RowsLeft);
    QFETCH(TRows, Expected);
    TDialogs D;
    D.Prof.SetRows(ThreeRows);
    D.Prof.ListView1->SetItemIndex(1);
    QVERIFY(ShowActive(&D.Prof));

    TWhenModal Act(&D.Fach, [&] {
        // The refill happens between opening and confirming, when the row selected before has
        // already been replaced. A row item remembered from the opening would no longer belong to
        // the table.
        D.Prof.SetRows(ThreeRows.mid(0, RowsLeft));
        TypeInto(D.Fach.Edit1, QStringLiteral("Geändert"));
        TypeInto(D.Fach.Edit2, "G");
        D.Fach.Quartal->setCurrentIndex(1);
        D.Fach.Jahr->SetValue(2030);
        D.Fach.InterVal->SetValue(5);
        D.Fach.OkBtn->click();
    });
    D.Prof.EditBtn->click();
    QVERIFY(Act.Ran());
    QCOMPARE(D.Prof.Rows(), Expected);
}

void TstProfForm::editOrDoubleClickWithoutSelectionDoesNothing_data()
{
    QTest::addColumn<bool>("DoubleClick");
    QTest::newRow("Fach bearbeiten") << false;
    QTest::newRow("double-click on the empty table area") << true;
}

void TstProfForm::editOrDoubleClickWithoutSelectionDoesNothing()
{
    QFETCH(bool, DoubleClick);
    TDialogs D;
    D.Prof.SetRows(ThreeRows);
    QVERIFY(ShowActive(&D.Prof));
    QCOMPARE(D.Prof.ListView1->ItemIndex(), -1);
    bool Shown = false;
    TWhenModal Act(&D.Fach, [&] {
        Shown = true;
        D.Fach.close();
    });
    if (DoubleClick) {
        // Mouse events of an item view are delivered to its viewport, not to the view itself. The
        // point lies 5 pixels above the lower edge, in the area below the three rows.
        QWidget *Area = D.Prof.ListView1->viewport();
        QTest::mouseDClick(Area, Qt::LeftButton, {}, QPoint(Area->width() / 2, Area->height() - 5));
    } else {
        D.Prof.EditBtn->click();
    }
    // Running the event loop for a moment gives a dialog that opened by mistake the time to reach
    // Act, which would then set Shown.
    QTest::qWait(50);
    QVERIFY(!Shown);
    QVERIFY(!D.Fach.isVisible());
    QCOMPARE(D.Prof.Rows(), ThreeRows);
}

void TstProfForm::deleteSubject_data()
{
    QTest::addColumn<int>("Answer");
    QTest::addColumn<int>("Selected");
    QTest::addColumn<TRows>("Left");
    QTest::newRow("Yes removes the selected row") << int(platform::idYes) << 1 << TRows{ThreeRows[0], ThreeRows[2]};
    QTest::newRow("Yes on the last row") << int(platform::idYes) << 2 << ThreeRows.mid(0, 2);
    QTest::newRow("No keeps it") << int(platform::idNo) << 1 << ThreeRows;
    QTest::newRow("Cancel keeps it") << int(platform::idCancel) << 0 << ThreeRows;
    // The question does not depend on a selection: the test expects it exactly once in every row
    // of this table, and here Yes finds nothing to remove.
    QTest::newRow("Yes without a selection") << int(platform::idYes) << -1 << ThreeRows;
}

void TstProfForm::deleteSubject()
{
    QFETCH(int, Answer);
    QFETCH(int, Selected);
    QFETCH(TRows, Left);
    TDialogs D;
    D.Prof.SetRows(ThreeRows);
    D.Prof.ListView1->SetItemIndex(Selected);
    D.Answers << Answer;
    D.Prof.DelBtn->click();
    QCOMPARE(D.Questions, QStringList{FachQuestion});
    QCOMPARE(D.Prof.Rows(), Left);
}

void TstProfForm::escapeAsksSubjectQuestionAndDialogStays_data()
{
    QTest::addColumn<QString>("Focus");
    for (const char *Name : {"name field", "Neues Fach", "OK", "table"})
        QTest::newRow(Name) << QString::fromLatin1(Name);
}

void TstProfForm::escapeAsksSubjectQuestionAndDialogStays()
{
    QFETCH(QString, Focus);
    TDialogs D;
    D.Prof.SetRows(ThreeRows);
    D.Prof.ListView1->SetItemIndex(0);
    // The names are those of the data table above; one that matches none of the first three falls
    // through to the table. The casts give the branches one common pointer type, which the
    // conditional operator needs.
    QWidget *Target = Focus == "name field"   ? static_cast<QWidget *>(D.Prof.Edit1)
                      : Focus == "Neues Fach" ? static_cast<QWidget *>(D.Prof.NewBtn)
                      : Focus == "OK"         ? static_cast<QWidget *>(D.Prof.OkBtn)
                                              : static_cast<QWidget *>(D.Prof.ListView1);
    bool OpenAfterNo = false;
    bool OpenAfterYes = false;
    bool FocusReached = false;
    // The first Escape is answered with No and the second with Yes, so both outcomes are seen
    // within one showing of the dialog.
    D.Answers << platform::idNo << platform::idYes;
    TWhenModal Act(&D.Prof, [&] {
        Target->setFocus();
        FocusReached = Focused() == Target;
        QTest::keyClick(Focused(), Qt::Key_Escape);
        // The modal result stays at mrNone as long as nothing has asked the dialog to close. It
        // has to be read here, before the OK click below sets it.
        OpenAfterNo = D.Prof.ModalResult() == platform::mrNone;
        QTest::keyClick(Focused(), Qt::Key_Escape);
        OpenAfterYes = D.Prof.ModalResult() == platform::mrNone;
        D.Prof.OkBtn->click();
    });
    D.Prof.ShowModal();
    QVERIFY(Act.Ran());
    QVERIFY(!Act.ActLeftOpen());
    QVERIFY(FocusReached);
    QVERIFY(OpenAfterNo);
    QVERIFY(OpenAfterYes);
    QCOMPARE(D.Questions, (QStringList{FachQuestion, FachQuestion}));
    // Only the Yes counts: row 0 was selected, so rows 1 and 2 remain, and the No before it
    // removed nothing.
    QCOMPARE(D.Prof.Rows(), ThreeRows.mid(1));
}

// After a deletion no row is selected, so pressing Escape and answering Yes again and again does not
// delete one subject after another: the question still comes, and Yes then removes nothing.
void TstProfForm::escapeAfterADeletionDeletesNothingMore()
{
    TDialogs D;
    D.Prof.SetRows(ThreeRows);
    D.Prof.ListView1->SetItemIndex(1);
    // The start value is a valid row number, so the -1 expected below can only come from the table
    // itself.
    int SelectedAfterFirst = 0;
    D.Answers << platform::idYes << platform::idYes;
    TWhenModal Act(&D.Prof, [&] {
        D.Prof.ListView1->setFocus();
        QTest::keyClick(Focused(), Qt::Key_Escape);
        SelectedAfterFirst = D.Prof.ListView1->ItemIndex();
        QTest::keyClick(Focused(), Qt::Key_Escape);
        D.Prof.OkBtn->click();
    });
    D.Prof.ShowModal();
    QVERIFY(Act.Ran());
    QCOMPARE(SelectedAfterFirst, -1);
    QCOMPARE(D.Questions, (QStringList{FachQuestion, FachQuestion}));
    QCOMPARE(D.Prof.Rows(), (TRows{ThreeRows[0], ThreeRows[2]}));
}

// The subject dialog has no Cancel button: Escape changes nothing and keeps it open. Enter
// presses OK from every field, the drop-down list and the spin edits included.
void TstProfForm::fachFormKeys()
{
    TDialogs D;
    QVERIFY(!D.Fach.CancelButton());
    QCOMPARE(D.Fach.DefaultButton(), D.Fach.OkBtn);
    for (QWidget *Field : QList<QWidget *>{D.Fach.Edit1, D.Fach.Edit2, D.Fach.Quartal, D.Fach.Jahr, D.Fach.InterVal}) {
        bool OpenAfterEscape = false;
        bool ClosedByEnter = false;
        QStringList Before;
        QStringList AfterEscape;
        // The steps are set up anew for each field, and every round shows the dialog again,
        // because Enter ends the showing. Escape comes first, as it must leave the dialog open for
        // the Enter that follows.
        TWhenModal Act(&D.Fach, [&] {
            Field->setFocus();
            Before = D.Fields();
            QTest::keyClick(Focused(), Qt::Key_Escape);
            OpenAfterEscape = D.Fach.ModalResult() == platform::mrNone;
            AfterEscape = D.Fields();
            QTest::keyClick(Focused(), Qt::Key_Return);
            ClosedByEnter = D.Fach.ModalResult() == platform::mrOk;
        });
        QCOMPARE(D.Fach.ShowModal(), int(platform::mrOk));
        QVERIFY(Act.Ran());
        QVERIFY2(OpenAfterEscape, Field->metaObject()->className());
        QCOMPARE(AfterEscape, Before);
        QVERIFY2(ClosedByEnter, Field->metaObject()->className());
    }
}

void TstProfForm::outOfRangeNumberConfirmedWithEnterIsCorrected_data()
{
    QTest::addColumn<bool>("Year");
    QTest::addColumn<QString>("Typed");
    QTest::addColumn<QString>("Stored");
    QTest::newRow("start year above the range") << true << "12345"
                                                << "9999";
    QTest::newRow("start year below the range") << true << "18"
                                                << "1900";
    // A lone minus sign is accepted while typing but is no number; the field then falls back to
    // the lower end of its range, 1900.
    QTest::newRow("start year not a number") << true << "-"
                                             << "1900";
    QTest::newRow("interval 0") << false << "0"
                                << "1";
    QTest::newRow("interval above the range") << false << "99999"
                                              << "9999";
    QTest::newRow("negative interval") << false << "-4"
                                       << "1";
}

void TstProfForm::outOfRangeNumberConfirmedWithEnterIsCorrected()
{
    QFETCH(bool, Year);
    QFETCH(QString, Typed);
    QFETCH(QString, Stored);
    TDialogs D;
    platform::TRxSpinEdit *Field = Year ? D.Fach.Jahr : D.Fach.InterVal;
    QVERIFY(ShowActive(&D.Prof));
    TWhenModal Act(&D.Fach, [&] {
        TypeInto(Field, Typed);
        QTest::keyClick(Focused(), Qt::Key_Return);
    });
    D.Prof.NewBtn->click();
    QVERIFY(Act.Ran());
    QVERIFY(!Act.ActLeftOpen());
    // The table starts empty, so the new subject is row 0. Had no row been added, value(0) would
    // give an empty list and the comparison below would fail instead of reading past the end.
    const QStringList Row = D.Prof.Rows().value(0);
    QCOMPARE(Row.value(Year ? 3 : 4), Stored);
    // The field shows the corrected value too, as after leaving it.
    QCOMPARE(Field->text(), Stored);
}

void TstProfForm::tabOrder_data()
{
    QTest::addColumn<bool>("ProfDialog");
    QTest::newRow("professor dialog") << true;
    QTest::newRow("subject dialog") << false;
}

void TstProfForm::tabOrder()
{
    QFETCH(bool, ProfDialog);
    TDialogs D;
    D.Prof.SetRows(ThreeRows);
    platform::TForm *Form = ProfDialog ? static_cast<platform::TForm *>(&D.Prof) : &D.Fach;
    // From the name field, where the focus is at showing, once round. In the subject dialog the
    // semester field comes last although it stands first in its row.
    const QList<QWidget *> Order = ProfDialog
                                       ? QList<QWidget *>{D.Prof.Edit1, D.Prof.NewBtn,    D.Prof.EditBtn, D.Prof.DelBtn,
                                                          D.Prof.OkBtn, D.Prof.ListView1, D.Prof.Edit1}
                                       : QList<QWidget *>{D.Fach.Edit1, D.Fach.Edit2,   D.Fach.Jahr,    D.Fach.InterVal,
                                                          D.Fach.OkBtn, D.Fach.Quartal, D.Fach.TakeBtn, D.Fach.Edit1};
    QList<QWidget *> Reached;
    TWhenModal Act(Form, [&] {
        for (int I = 0; I < Order.size(); ++I) {
            // The first round records where the focus stands at showing, without a key. The
            // expected list ends with the field it began with, so the last Tab proves that the
            // order closes into a ring.
            if (I > 0)
                QTest::keyClick(Focused(), Qt::Key_Tab);
            // A spin edit's own text field has the focus for it.
            QWidget *Now = Focused();
            // Climbs from the focused widget to the one named in the list, for example from a spin
            // edit's inner text field to the spin edit. It stops at a direct child of the form at
            // the latest, so an unexpected stop is recorded as that child and fails the
            // comparison.
            while (Now && !Order.contains(Now) && Now->parentWidget() != Form)
                Now = Now->parentWidget();
            Reached << Now;
        }
        Form->close();
    });
    Form->ShowModal();
    QVERIFY(Act.Ran());
    QCOMPARE(Reached, Order);
}

void TstProfForm::focusGoesToNameFieldAtEveryShowing()
{
    TDialogs D;
    // One showing would not be enough: each dialog is left with the focus on another field, the
    // interval or "Neues Fach", and only the second round shows that this is not kept.
    for (int Showing = 0; Showing < 2; ++Showing) {
        QWidget *ProfFocus = nullptr;
        QWidget *FachFocus = nullptr;
        TWhenModal Fach(&D.Fach, [&] {
            FachFocus = Focused();
            D.Fach.InterVal->setFocus();
            D.Fach.close();
        });
        TWhenModal Prof(&D.Prof, [&] {
            ProfFocus = Focused();
            D.Prof.NewBtn->setFocus();
            // This opens the subject dialog inside the professor dialog and returns once the steps
            // in Fach have closed it. Those steps must therefore be set up before the professor
            // dialog is shown.
            D.Prof.NewBtn->click();
            D.Prof.close();
        });
        D.Prof.ShowModal();
        QVERIFY(Prof.Ran());
        QVERIFY(Fach.Ran());
        QCOMPARE(ProfFocus, D.Prof.Edit1);
        QCOMPARE(FachFocus, D.Fach.Edit1);
    }
}

void TstProfForm::moveKeysAlwaysSelect_data()
{
    QTest::addColumn<QList<int>>("Keys");
    QTest::addColumn<int>("Selected");
    QTest::newRow("Home on the current first row") << QList<int>{Qt::Key_Home} << 0;
    QTest::newRow("Up on the current first row") << QList<int>{Qt::Key_Up} << 0;
    QTest::newRow("Down") << QList<int>{Qt::Key_Down} << 1;
    QTest::newRow("End") << QList<int>{Qt::Key_End} << 2;
    QTest::newRow("End, then Home") << QList<int>{Qt::Key_End, Qt::Key_Home} << 0;
}

// Tabbing into the table marks its first row as current without selecting it; the first key that
// moves in the table selects a row, also when it stays on that first row.
void TstProfForm::moveKeysAlwaysSelect()
{
    QFETCH(QList<int>, Keys);
    QFETCH(int, Selected);
    TDialogs D;
    D.Prof.SetRows(ThreeRows);
    QVERIFY(ShowActive(&D.Prof));
    D.Prof.OkBtn->setFocus();
    QTest::keyClick(D.Prof.OkBtn, Qt::Key_Tab);
    QCOMPARE(Focused(), D.Prof.ListView1);
    // The focus has arrived but no row is selected yet; without this check the cases that end on
    // row 0 would prove nothing.
    QCOMPARE(D.Prof.ListView1->ItemIndex(), -1);
    for (int Key : Keys)
        QTest::keyClick(D.Prof.ListView1, Qt::Key(Key));
    QCOMPARE(D.Prof.ListView1->ItemIndex(), Selected);
}

// The caption of a row can be edited in place; the table is the buffer, so the edit is taken over
// when the dialog closes, also while the editor is still open.
void TstProfForm::captionEditedInPlaceIsTakenOver()
{
    TDialogs D;
    D.Prof.SetRows(ThreeRows);
    QVERIFY(ShowActive(&D.Prof));
    D.Prof.ListView1->setFocus();
    D.Prof.ListView1->SetItemIndex(1);
    QTest::keyClick(D.Prof.ListView1, Qt::Key_F2);
    auto *Editor = qobject_cast<QLineEdit *>(Focused());
    QVERIFY(Editor);
    QTest::keyClick(Editor, Qt::Key_A, Qt::ControlModifier);
    TypeText(Editor, QStringLiteral("Physik für Ärzte"));
    // Still open: the dialog is closed from here.
    QCOMPARE(Focused(), Editor);
    TRows Expected = ThreeRows;
    Expected[1][0] = QStringLiteral("Physik für Ärzte");
    // Rows has to include the text of the editor that is still open; the selection below then
    // moves on to another row.
    QCOMPARE(D.Prof.Rows(), Expected);
    // Escape in the editor ends only the edit, and asks nothing.
    D.Prof.ListView1->SetItemIndex(0);
    QTest::keyClick(D.Prof.ListView1, Qt::Key_F2);
    // The key must be used up by the editor. If it reached the dialog, the deletion question would
    // be asked and recorded in Questions.
    QTest::keyClick(Focused(), Qt::Key_Escape);
    QVERIFY(D.Questions.isEmpty());
    QCOMPARE(D.Prof.Rows(), Expected);
}

void TstProfForm::textThatWindows1252CannotHoldIsRefused()
{
    TDialogs D;
    QVERIFY(ShowActive(&D.Prof));
    TWhenModal Act(&D.Fach, [&] {
        // Characters are dropped one at a time, not the whole input: U+0142 has no place in
        // Windows-1252, so "Abc" remains. In the next field the euro sign stays, as that code page
        // has it, and U+4E2D goes.
        TypeText(D.Fach.Edit1, QStringLiteral("Ab\u0142c"));
        TypeText(D.Fach.Edit2, QStringLiteral("\u20ac\u4e2d"));
        D.Fach.OkBtn->click();
    });
    D.Prof.NewBtn->click();
    QVERIFY(Act.Ran());
    const QStringList Row = D.Prof.Rows().value(0);
    QCOMPARE(Row.value(0), QStringLiteral("Abc"));
    QCOMPARE(Row.value(1), QStringLiteral("\u20ac"));
    TypeText(D.Prof.Edit1, QStringLiteral("Dr. \u0141\u00f6w"));
    QCOMPARE(D.Prof.Edit1->text(), QStringLiteral("Dr. \u00f6w"));
}

// The tests defined below this macro run as well, because the list of tests comes from the private
// slots declared in the class and not from where their bodies stand.
QTEST_MAIN(TstProfForm)
#include "tst_profform.moc"

// Today is the summer semester of 2031 (TDialogs); every field change is shown at once.
void TstProfForm::nextDueLineFollowsTheFields()
{
    TDialogs D;
    QVERIFY(ShowActive(&D.Fach));
    const QString Prefix = QStringLiteral("Nächste Evaluationen: ");
    // The interval counts semesters. Three on from WS 2030 is SS 2032, then WS 2033/2034 and SS
    // 2035; the start itself lies before today and is left out.
    D.Fach.ReadRow({"Mathematik", "MA", "WS", "2030", "3"});
    QCOMPARE(D.Fach.NextDueLabel->text(), Prefix + "SS 2032, WS 2033/2034, SS 2035");
    TypeInto(D.Fach.InterVal, "2");
    // Two semesters are a year, so from WS 2030 the line stays on winters and begins with the
    // first one after today.
    QCOMPARE(D.Fach.NextDueLabel->text(), Prefix + "WS 2031/2032, WS 2032/2033, WS 2033/2034");
    QTest::keyClick(D.Fach.Quartal, Qt::Key_Up);
    QCOMPARE(D.Fach.Quartal->currentIndex(), 0);
    // Due today: today's semester comes first.
    QCOMPARE(D.Fach.NextDueLabel->text(), Prefix + "SS 2031, SS 2032, SS 2033");
    TypeInto(D.Fach.Jahr, "2040");
    // A start in the future is itself the first date shown; nothing is counted back from it
    // towards today.
    QCOMPARE(D.Fach.NextDueLabel->text(), Prefix + "SS 2040, SS 2041, SS 2042");
    TypeInto(D.Fach.InterVal, "1");
    QCOMPARE(D.Fach.NextDueLabel->text(), Prefix + "SS 2040, WS 2040/2041, SS 2041");
    // A start far back: the count goes on from today.
    TypeInto(D.Fach.Jahr, "1900");
    QTest::keyClick(D.Fach.Quartal, Qt::Key_Down);
    TypeInto(D.Fach.InterVal, "5");
    QCOMPARE(D.Fach.RowCells(), (QStringList{"Mathematik", "MA", "WS", "1900", "5"}));
    // From WS 1900 to today's SS 2031 are 261 semesters. The next multiple of 5 is 265, which is
    // SS 2033; five more each time give WS 2035/2036 and SS 2038.
    QCOMPARE(D.Fach.NextDueLabel->text(), Prefix + "SS 2033, WS 2035/2036, SS 2038");
}

void TstProfForm::nextDueLineCountsFromTodaysSemester_data()
{
    QTest::addColumn<int>("Month");
    QTest::addColumn<QString>("Line");
    // June and July are the two sides of the change of semester: the same subject, due every
    // semester, starts its line one semester later in July.
    QTest::newRow("June: from the summer semester") << 6 << "SS 2031, WS 2031/2032, SS 2032";
    QTest::newRow("July: from the winter semester") << 7 << "WS 2031/2032, SS 2032, WS 2032/2033";
}

// The line is worked out again at each showing, from that day's date, and stands between the fields
// and the bevel.
void TstProfForm::nextDueLineCountsFromTodaysSemester()
{
    QFETCH(int, Month);
    QFETCH(QString, Line);
    TDialogs D;
    D.Fach.ReadRow({"Physik", "", "SS", "2030", "1"});
    // The date is replaced after ReadRow, which still worked with March. In the July case a line
    // kept from then would begin with SS 2031, so the test fails unless showing the dialog works
    // it out again.
    const TClockGuard Today{[Month] { return platform::TDate{2031, Month, 1}; }};
    QString Shown;
    bool Between = false;
    TWhenModal Act(&D.Fach, [&] {
        Shown = D.Fach.NextDueLabel->text();
        const QRect Label = D.Fach.NextDueLabel->geometry();
        const int FieldsBottom = D.Fach.InterVal->geometry().bottom();
        // mapTo gives the bevel's upper edge in the form's own coordinates, whichever widget
        // inside the form holds the bevel.
        const int BevelTop = D.Fach.Bevel1->mapTo(&D.Fach, QPoint(0, 0)).y();
        // Both comparisons are strict, so the label may not share a pixel row with the fields or
        // the bevel, and its height must cover the size hint so that the text is not cut off.
        Between = D.Fach.NextDueLabel->isVisible() && Label.top() > FieldsBottom && Label.bottom() < BevelTop &&
                  Label.height() >= D.Fach.NextDueLabel->sizeHint().height();
        D.Fach.close();
    });
    D.Fach.ShowModal();
    QVERIFY(Act.Ran());
    QCOMPARE(Shown, QStringLiteral("Nächste Evaluationen: ") + Line);
    QVERIFY(Between);
}
