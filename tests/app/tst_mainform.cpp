// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Language.h"
#include "app/MainUnit.h"
#include "controls/ButtonsXP.h"
#include "platform/Application.h"
#include "platform/MessageBoxes.h"
#include "platform/ReportView.h"
#include "platform/RxSpinEdit.h"
#include "schedule/ListSemester.h"
#include "tests/support/TestFiles.h"
#include "ui/AboutBoxUnit.h"
#include "ui/AusgabeFUnit.h"

#include "tests/support/MainFixture.h"
#include "tests/support/RenameInPlace.h"

#include <QtTest>

#include <sys/stat.h>

#include <QDir>

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTextEdit>

namespace {

// The entry lines of the evaluation list the main window's model gives for a semester: what follows
// the four spacers, the header and its two spacers.
int ListedEntries(TMainForm *Form, int SemesterIndex, int Year)
{
    // ListSemester takes the semester twice, as an index and as the text for its header, so both
    // have to come from the same SemesterIndex: 0 is "SS", any other value "WS".
    const std::string Text = SemesterIndex == 0 ? "SS" : "WS";
    // The size is made an int before the 7 comes off, so a list shorter than expected gives a
    // negative number that fails a comparison instead of a huge unsigned one. With two subjects
    // due the list has nine lines, and 9 - 7 = 2.
    return int(ListSemester(*Form->Profs, SemesterIndex, Text, Year).size()) - 7;
}

// How many subjects of Profs are due, by the due rule alone.
int DueByRule(const QList<TProfBytes> &Profs, int SemesterIndex, int Year)
{
    int Count = 0;
    for (const TProfBytes &P : Profs)
        for (const TFachBytes &F : P.Faecher) {
            // The record is built from the test's own data with both pointers null, so this count
            // depends neither on loading the file nor on the model, and can serve as a check on
            // both.
            const TFachRec Fach{nullptr, nullptr, F.Semester, F.StartJahr, F.Interval};
            Count += IsDue(Fach, SemesterIndex, Year) ? 1 : 0;
        }
    return Count;
}

// The fixture records a box as one string, its parts joined by a bar, as with "Semtaro|" in
// F.Errors. The tests compare this one whole, so a change to the question's wording has to be made
// here too.
const QString DeleteQuestion = QStringLiteral("Löschen|Wollen Sie den Professor wirklich löschen?");

} // namespace

// Drives the main window as a user would, by clicks and keys, and compares what comes of it in the
// list, the model, the status bar and the bytes of the data file. Each test makes its own
// TMainFixture, which holds the directory, the window, the answers to give and the questions and
// errors shown. A data file has to be in place before F.Create(), because the window loads it
// while it is being created.
class TstMainForm : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the test functions. The status bar tests depend on it, since
    // their expected texts hold German plural forms.
    void initTestCase();
    // A slot ending in _data fills the table for the test of the same name, which then runs once
    // for each row and reads its columns with QFETCH.
    void semesterAndYearPresetFromToday_data();
    void semesterAndYearPresetFromToday();
    void listShowsProfessorsInFileOrder();
    void noDataFileGivesEmptyList();
    void listIsRefilledWithRedrawingSuspended();
    void loadErrorIsShownAndWindowOpens();
    void rolesLayoutAndResizing();
    void tabOrderAndInitialFocus();
    void escapeAsksDeletionQuestion_data();
    void escapeAsksDeletionQuestion();
    void deleteWithYes_data();
    void deleteWithYes();
    void saveErrorInClickHandlerDoesNotEndProgram();
    void unreadableDataFileIsNeverSavedOver();
    void pipeAsDataFileIsNeverReadNorReplaced();
    void versionWrittenElsewhereIsKeptAsideAndNamed();
    void inPlaceRenameIsSaved_data();
    void inPlaceRenameIsSaved();
    void endeClosesWithoutWriting();
    void buttonShowsWindowModally_data();
    void buttonShowsWindowModally();
    void statusBarShowsDueCountOfTheList_data();
    void statusBarShowsDueCountOfTheList();
    void statusBarFollowsSemesterYearAndModel();
};

void TstMainForm::semesterAndYearPresetFromToday_data()
{
    QTest::addColumn<int>("Year");
    QTest::addColumn<int>("Month");
    QTest::addColumn<QString>("Semester");
    // The rows stand at both ends of the year and on either side of the change from June to July,
    // where an error of one month would show.
    QTest::newRow("January: summer semester") << 2031 << 1 << "SS";
    QTest::newRow("June: summer semester") << 2031 << 6 << "SS";
    QTest::newRow("July: winter semester") << 1999 << 7 << "WS";
    QTest::newRow("December: winter semester") << 2042 << 12 << "WS";
}

void TstMainForm::semesterAndYearPresetFromToday()
{
    QFETCH(int, Year);
    QFETCH(int, Month);
    QFETCH(QString, Semester);
    // The window takes its date from the fixture, not from the machine's clock, so the expected
    // semester and year hold on whatever day the test runs.
    TMainFixture F({Year, Month, 15});
    TMainForm *Form = F.Create();
    QCOMPARE(Form->Quartal->currentText(), Semester);
    // The index matters as much as the text: 0 for summer and 1 for winter is also the numbering
    // that ListSemester and IsDue are given in this file.
    QCOMPARE(Form->Quartal->currentIndex(), Semester == QLatin1String("SS") ? 0 : 1);
    QCOMPARE(Form->Jahr->Value(), Year);
    QVERIFY(F.Errors.isEmpty());
}

void TstMainForm::listShowsProfessorsInFileOrder()
{
    TMainFixture F;
    QVERIFY(F.WriteData(DataFileBytes(ThreeProfs())));
    TMainForm *Form = F.Create();
    QVERIFY(F.Errors.isEmpty());
    // The names stand in reverse alphabetical order, so a list that sorted them upwards would fail
    // here.
    QCOMPARE(F.Captions(0), (QStringList{QStringLiteral("Prof. Dr. Zeller"), QStringLiteral("Prof. Dr. Müller"),
                                         QStringLiteral("Dr. Albrecht")}));
    // Each subject name is followed by a comma and a blank, the last one included. The second
    // professor has no subjects and therefore an empty text.
    QCOMPARE(F.Captions(1),
             (QStringList{QStringLiteral("Mathematik, Physik, "), QString(), QStringLiteral("Größenordnungen, ")}));
    QCOMPARE(Form->Profs->Count(), 3u);
    QCOMPARE(Form->DataPath(), (F.Dir.path() + "/options.dat").toStdString());
    // Filling the list turns redrawing off for a while; left off, the list would stay frozen on
    // the screen.
    QVERIFY(Form->ListView1->updatesEnabled());
    // Loading alone must not write the file, not even with the same content.
    QVERIFY(!F.DataRewritten());
}

void TstMainForm::listIsRefilledWithRedrawingSuspended()
{
    TMainFixture F;
    QVERIFY(F.WriteData(DataFileBytes(ThreeProfs())));
    TMainForm *Form = F.Create();
    // The window has to be visible for the repaint further down to draw anything.
    QVERIFY(F.ShowActive());
    QList<bool> UpdatesAtInsert;
    QList<bool> UpdatesAtReset;
    QAbstractItemModel *Model = Form->ListView1->model();
    // Within one thread the lambdas run while the model emits its signal, so they note whether
    // redrawing was off at the moment of the change, not after it.
    connect(Model, &QAbstractItemModel::rowsInserted, this,
            [&] { UpdatesAtInsert << Form->ListView1->updatesEnabled(); });
    connect(Model, &QAbstractItemModel::modelReset, this, [&] { UpdatesAtReset << Form->ListView1->updatesEnabled(); });
    // A professor made current by a command that waits in a dialog stays current while the list
    // draws: the list reads the records without moving the cursor variables.
    Form->Profs->Select(1);
    // The address of the current record is kept to be compared after the refill and the drawing; a
    // list that walked the records through Select() would leave CurProf on another one.
    TProfRec *const Current = Form->CurProf;
    Form->ListProfs();
    // One reset, with redrawing off, and no row inserted one by one.
    QVERIFY(UpdatesAtInsert.isEmpty());
    QCOMPARE(UpdatesAtReset, QList<bool>{false});
    QVERIFY(Form->ListView1->updatesEnabled());
    QCOMPARE(Form->ListView1->model()->rowCount(), 3);
    QCOMPARE(F.Captions(1),
             (QStringList{QStringLiteral("Mathematik, Physik, "), QString(), QStringLiteral("Größenordnungen, ")}));
    // repaint() draws at once, where update() would only queue it, so the rows have been drawn
    // before the cursor is compared.
    Form->ListView1->repaint();
    QCOMPARE(Form->CurProf, Current);
    // The lambdas hold references to the two lists above, which are destroyed before F and its
    // window. Without this, a reset while the window is torn down would write into lists that no
    // longer exist.
    disconnect(Model, nullptr, this, nullptr);
}

// The absence of a data file is a normal start, not an error, and opening the window does not
// create one.
void TstMainForm::noDataFileGivesEmptyList()
{
    TMainFixture F;
    TMainForm *Form = F.Create();
    QCOMPARE(Form->ListView1->model()->rowCount(), 0);
    QCOMPARE(Form->Profs->Count(), 0u);
    QVERIFY(F.Errors.isEmpty());
    QVERIFY(!QFile::exists(F.DataPath()));
}

void TstMainForm::loadErrorIsShownAndWindowOpens()
{
    // August lies in the winter half, so the checks at the end can tell that the presets were
    // still made after the load had failed.
    TMainFixture F({2031, 8, 1});
    // Two professors announced, the second one's name cut off in the middle.
    QByteArray Bytes = DataFileBytes(ThreeProfs().mid(0, 1));
    // The first four bytes are the number of professors. They are raised from 1 to 2 while only
    // one complete record follows.
    Bytes.replace(0, 4, Le32(2));
    // The length promises 20 bytes but only 13 follow, so the file ends seven bytes into the gap.
    Bytes += Le32(20) + "Prof. Dr. Sch";
    QVERIFY(F.WriteData(Bytes));
    TMainForm *Form = F.Create();
    QCOMPARE(F.Errors.size(), 1);
    QVERIFY2(F.Errors[0].startsWith(QStringLiteral("Semtaro|")), qPrintable(F.Errors[0]));
    // More than the bare title must be there: the box has to say something about the error.
    QVERIFY(F.Errors[0].size() > QStringLiteral("Semtaro|").size());
    // The professor read completely before the break is kept; only the cut-off one is left out.
    QCOMPARE(F.Captions(0), QStringList{QStringLiteral("Prof. Dr. Zeller")});
    QCOMPARE(F.Captions(1), QStringList{QStringLiteral("Mathematik, Physik, ")});
    QCOMPARE(Form->Jahr->Value(), 2031);
    QCOMPARE(Form->Quartal->currentText(), QStringLiteral("WS"));
    QVERIFY(F.ShowActive());
    QVERIFY(Form->isVisible());
}

// Escape presses "Professor löschen", Enter no button; the bars stay above the list, the status bar
// below it, and the list takes what the window gains or loses.
void TstMainForm::rolesLayoutAndResizing()
{
    TMainFixture F;
    TMainForm *Form = F.Create();
    QCOMPARE(Form->CancelButton(), Form->DelBtn);
    QCOMPARE(Form->DefaultButton(), nullptr);
    QVERIFY(F.ShowActive());
    QVERIFY(Form->Panel2->y() < Form->Panel1->y());
    QVERIFY(Form->Panel1->y() < Form->ListView1->y());
    QVERIFY(Form->ListView1->y() < Form->StatusBar1->y());
    // The sizes are taken once the window is shown, when the layout has given each control its
    // place.
    const QSize Start = Form->size();
    const int ListHeight = Form->ListView1->height();
    const int ListWidth = Form->ListView1->width();
    // Narrower by less than before the import, export and plan buttons had pictures and the earlier versions'
    // button came: the bars need that room.
    for (const QSize Change : {QSize(200, 150), QSize(-50, -50)}) {
        // Each change counts from the starting size, not from the one before: the second step goes
        // from 150 above the start to 50 below it, a drop of 200 in height.
        Form->resize(Start + Change);
        // The layout may follow the resize only after a turn of the event loop, so the height is
        // waited for; the width is set in the same pass and needs no wait of its own.
        QTRY_COMPARE(Form->ListView1->height(), ListHeight + Change.height());
        QCOMPARE(Form->ListView1->width(), ListWidth + Change.width());
        QCOMPARE(Form->StatusBar1->geometry().bottom(), Form->rect().bottom());
        QCOMPARE(Form->Panel1->height(), Form->Panel2->height());
    }
}

// Walks the whole circle once: the list of controls starts after "Neuer Professor", which has the
// focus at first, and ends with it, so the last step also checks that Tab wraps around.
void TstMainForm::tabOrderAndInitialFocus()
{
    TMainFixture F;
    QVERIFY(F.WriteData(DataFileBytes(ThreeProfs())));
    TMainForm *Form = F.Create();
    QVERIFY(F.ShowActive());
    QTRY_COMPARE(QApplication::focusWidget(), Form->NewBtn);
    // The import, export, plan and earlier versions' buttons come after every other control.
    const QList<QWidget *> Order = {Form->EditBtn,   Form->DelBtn,    Form->ListView1, Form->ListBtn,
                                    Form->Jahr,      Form->EndeBtn,   Form->AboutBtn,  Form->Quartal,
                                    Form->ImportBtn, Form->ExportBtn, Form->PlanBtn,   Form->VersionenBtn,
                                    Form->NewBtn};
    for (QWidget *Next : Order) {
        // The key goes to whichever widget has the focus now, so each step starts where the last
        // one landed and a single wrong stop fails the test at that point.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *Focus = QApplication::focusWidget();
        // A control made of several widgets may pass the focus to one inside it, which counts as
        // the control itself.
        QVERIFY2(Focus == Next || Next->isAncestorOf(Focus), qPrintable(Next->metaObject()->className()));
    }
}

void TstMainForm::escapeAsksDeletionQuestion_data()
{
    // The rows name the control that has the focus when Escape is pressed, since a control could
    // swallow the key before the window sees it.
    QTest::addColumn<QString>("Focus");
    for (const char *Name : {"Neuer Professor", "list", "year", "Beenden", "semester"})
        QTest::newRow(Name) << QString::fromLatin1(Name);
}

void TstMainForm::escapeAsksDeletionQuestion()
{
    QFETCH(QString, Focus);
    TMainFixture F;
    const QByteArray Bytes = DataFileBytes(ThreeProfs());
    QVERIFY(F.WriteData(Bytes));
    TMainForm *Form = F.Create();
    QVERIFY(F.ShowActive());
    // With a professor selected, a deletion made in spite of the answer would show in the list and
    // in the file.
    Form->ListView1->SetItemIndex(0);
    // The row "Neuer Professor" has no comparison of its own and takes the last branch. The casts
    // give the branches, which are pointers to different classes, one common type.
    QWidget *Target = Focus == QLatin1String("list")       ? static_cast<QWidget *>(Form->ListView1)
                      : Focus == QLatin1String("year")     ? static_cast<QWidget *>(Form->Jahr)
                      : Focus == QLatin1String("Beenden")  ? static_cast<QWidget *>(Form->EndeBtn)
                      : Focus == QLatin1String("semester") ? static_cast<QWidget *>(Form->Quartal)
                                                           : static_cast<QWidget *>(Form->NewBtn);
    Target->setFocus();
    QTRY_VERIFY(Target->hasFocus() || Target->isAncestorOf(QApplication::focusWidget()));
    // No, then Cancel; a third question would be answered Yes and delete.
    F.Answers = {platform::idNo, platform::idCancel};
    // F.Answers is used up first, in order; F.Answer serves for any question after that.
    F.Answer = platform::idYes;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(F.Questions, QStringList{DeleteQuestion});
    QVERIFY(Form->isVisible());
    QCOMPARE(Form->ListView1->model()->rowCount(), 3);
    QCOMPARE(F.ReadData(), Bytes);
    // Comparing the bytes is not enough, because a save of the unchanged plan would write the same
    // ones.
    QVERIFY(!F.DataRewritten());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(F.Questions, (QStringList{DeleteQuestion, DeleteQuestion}));
    QVERIFY(F.Answers.isEmpty());
    QVERIFY(Form->isVisible());
    QCOMPARE(Form->ListView1->model()->rowCount(), 3);
    QVERIFY(!F.DataRewritten());
}

void TstMainForm::deleteWithYes_data()
{
    // Professors by their place in ThreeProfs().
    QTest::addColumn<QList<int>>("InFile");
    // Selected is a row of the list, whereas InFile and Left count in ThreeProfs(). In the last
    // row professor 2 is the only one in the file and so stands in list row 0.
    QTest::addColumn<int>("Selected");
    QTest::addColumn<QList<int>>("Left");
    QTest::newRow("selected professor goes") << QList<int>{0, 1, 2} << 1 << QList<int>{0, 2};
    // Without a selection the question is still asked, and Yes still saves, so the file is written
    // again although nobody is removed.
    QTest::newRow("none selected: the same file written again") << QList<int>{0, 1, 2} << -1 << QList<int>{0, 1, 2};
    QTest::newRow("only professor: a file with none") << QList<int>{2} << 0 << QList<int>{};
}

void TstMainForm::deleteWithYes()
{
    QFETCH(QList<int>, InFile);
    QFETCH(int, Selected);
    QFETCH(QList<int>, Left);
    const QList<TProfBytes> All = ThreeProfs();
    QList<TProfBytes> Before, After;
    QStringList Names;
    for (int I : InFile)
        Before << All[I];
    for (int I : Left) {
        After << All[I];
        // The names are held as single bytes, one per character, so they are widened to QString
        // for the comparison with the list.
        Names << QString::fromLatin1(All[I].Name);
    }
    TMainFixture F;
    QVERIFY(F.WriteData(DataFileBytes(Before)));
    TMainForm *Form = F.Create();
    QVERIFY(F.ShowActive());
    Form->ListView1->SetItemIndex(Selected);
    F.Answer = platform::idYes;
    Form->DelBtn->click();
    QCOMPARE(F.Questions, QStringList{DeleteQuestion});
    QVERIFY(F.Errors.isEmpty());
    QVERIFY(F.DataRewritten());
    QCOMPARE(F.ReadData(), DataFileBytes(After));
    QCOMPARE(F.Captions(0), Names);
    QCOMPARE(Form->Profs->Count(), std::uint32_t(Left.size()));
    // No neighbour moves into the selection, so pressing the button again does not hit the next
    // professor unnoticed.
    QCOMPARE(Form->ListView1->ItemIndex(), -1);
}

// The failed save must end in an error box, and the window must remain usable for the next
// command.
void TstMainForm::saveErrorInClickHandlerDoesNotEndProgram()
{
    TMainFixture F;
    QVERIFY(F.WriteData(DataFileBytes(ThreeProfs())));
    TMainForm *Form = F.Create();
    QVERIFY(F.ShowActive());
    // The program directory vanishes: the save after the deletion fails.
    QVERIFY(F.Dir.remove());
    Form->ListView1->SetItemIndex(0);
    F.Answer = platform::idYes;
    Form->DelBtn->click();
    QCOMPARE(F.Errors.size(), 1);
    QVERIFY2(F.Errors[0].startsWith(QStringLiteral("Semtaro|")), qPrintable(F.Errors[0]));
    QVERIFY(Form->isVisible());
    // The deletion stays in the model although it could not be saved: the list shows two
    // professors.
    QCOMPARE(F.Captions(0), (QStringList{QStringLiteral("Prof. Dr. Müller"), QStringLiteral("Dr. Albrecht")}));
    // The next command runs as usual and fails the same way.
    Form->ListView1->SetItemIndex(0);
    // This time the command comes by key, with Escape pressing the same button; F.Answer is still
    // Yes.
    QTest::keyClick(Form->ListView1, Qt::Key_Escape);
    QCOMPARE(F.Errors.size(), 2);
    QCOMPARE(F.Captions(0), QStringList{QStringLiteral("Dr. Albrecht")});
    QVERIFY(Form->isVisible());
}

// A data file that cannot be read at all cannot be copied aside either: no command may then
// replace it with the (empty) model.
void TstMainForm::unreadableDataFileIsNeverSavedOver()
{
    TMainFixture F;
    // A directory under the data file's name cannot be read as a file, whatever rights the test
    // runs with, whereas file permissions would not stop root.
    QVERIFY(QDir(F.Dir.path()).mkdir(QStringLiteral("options.dat")));
    TMainForm *Form = F.Create();
    QCOMPARE(F.Errors.size(), 1);
    QVERIFY2(F.Errors[0].startsWith(QStringLiteral("Semtaro|Die Datei „") + F.DataPath() +
                                    QStringLiteral("“ kann nicht gelesen werden: ")),
             qPrintable(F.Errors[0]));
    QCOMPARE(Form->ListView1->model()->rowCount(), 0);
    F.Answer = platform::idYes;
    // Nothing is selected in the empty list, but Yes would normally still write the file, so it is
    // the save itself that has to be refused here.
    Form->DelBtn->click();
    QCOMPARE(F.Errors.size(), 2);
    QVERIFY2(F.Errors[1].startsWith(QStringLiteral("Semtaro|Änderungen werden nicht gespeichert: „") + F.DataPath() +
                                    QStringLiteral("“")),
             qPrintable(F.Errors[1]));
    QVERIFY(QFileInfo(F.DataPath()).isDir());
    // No copy and no half-written file may be left beside it either.
    QCOMPARE(EntriesWithoutSystem(F.Dir.path()), QStringList{QStringLiteral("options.dat")});
}

// A named pipe in the data file's place keeps the window neither waiting nor saving over it.
void TstMainForm::pipeAsDataFileIsNeverReadNorReplaced()
{
    TMainFixture F;
    // A plain open of a pipe for reading waits until something opens it for writing, and nothing
    // here does.
    QVERIFY(::mkfifo(qPrintable(F.DataPath()), 0600) == 0);
    QElapsedTimer Clock;
    Clock.start();
    TMainForm *Form = F.Create();
    // The bound also catches a wait that gives up by itself after a while.
    QVERIFY(Clock.elapsed() < 1000);
    QCOMPARE(F.Errors.size(), 1);
    QCOMPARE(F.Errors[0], QStringLiteral("Semtaro|Die Datei „%1“ kann nicht gelesen werden: Das ist keine "
                                         "gewöhnliche Datei, sondern eine Pipe. Änderungen werden nicht darüber "
                                         "gespeichert.")
                              .arg(F.DataPath()));
    F.Answer = platform::idYes;
    Form->DelBtn->click();
    QCOMPARE(F.Errors.size(), 2);
    QVERIFY2(F.Errors[1].startsWith(QStringLiteral("Semtaro|Änderungen werden nicht gespeichert: „") + F.DataPath() +
                                    QStringLiteral("“")),
             qPrintable(F.Errors[1]));
    struct stat Info;
    // lstat does not follow links, so this asks about the entry itself: it must still be the pipe,
    // not a file or link put in its place.
    QVERIFY(::lstat(qPrintable(F.DataPath()), &Info) == 0 && S_ISFIFO(Info.st_mode));
}

// Another program rewrites the data file while the window is open: the next change is saved, the
// other version is kept aside, and the error box names where it is.
void TstMainForm::versionWrittenElsewhereIsKeptAsideAndNamed()
{
    TMainFixture F;
    QVERIFY(F.WriteData(DataFileBytes(ThreeProfs())));
    TMainForm *Form = F.Create();
    QVERIFY(F.ShowActive());
    // A complete file of its own: one professor, the counted name, and no subjects.
    const QByteArray Theirs = Le32(1) + Counted("Prof. Fremd") + Le32(0);
    {
        // The block closes the file at its end, so the bytes are out of the buffer before the
        // window saves.
        QFile Data(F.DataPath());
        QVERIFY(Data.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(Data.write(Theirs), Theirs.size());
    }
    Form->ListView1->SetItemIndex(0);
    F.Answer = platform::idYes;
    Form->DelBtn->click();
    QCOMPARE(F.Errors.size(), 1);
    // Cut at the opening quotes, the message has the data file's path in part 1 and the copy's
    // path in part 2, which is then cut at its closing quote.
    const QString Copy = F.Errors[0].section(QStringLiteral("„"), 2, 2).section(QStringLiteral("“"), 0, 0);
    // The path just taken from the message is put back in, so this compares the wording only; the
    // lines after it check the path and the content of the copy.
    QCOMPARE(F.Errors[0], QStringLiteral("Semtaro|Gespeichert. Die Datei „%1“ war inzwischen außerhalb des "
                                         "Programms geändert worden; diese Fassung liegt jetzt unverändert in „%2“.")
                              .arg(F.DataPath(), Copy));
    QVERIFY(Copy.startsWith(F.DataPath() + ".changed-"));
    QCOMPARE(ReadAllBytes(Copy), Theirs);
    // Two professors are the window's three less the deleted one; a merge with the other version,
    // or a reload of it, would give another number.
    QCOMPARE(F.ReadData().left(4), Le32(2));
    QCOMPARE(F.Captions(0).size(), 2);
}

void TstMainForm::inPlaceRenameIsSaved_data()
{
    QTest::addColumn<QString>("Typed");
    // Renamed tells whether the typed text is to take effect, and with it whether the file may be
    // written at all.
    QTest::addColumn<bool>("Renamed");
    QTest::newRow("a new name with umlauts: saved") << QStringLiteral("Prof. Dr. Müller-Lüdenscheid") << true;
    QTest::newRow("emptied: the old name comes back") << QString() << false;
    QTest::newRow("only blanks: the old name comes back") << QStringLiteral("   ") << false;
    QTest::newRow("the same name: nothing written") << QStringLiteral("Prof. Dr. Müller") << false;
}

// F2 on a professor, a name typed, Enter: a new name is the model's, saved in Windows-1252 like a name
// from "Professor bearbeiten", and the list shows it from the model, also after a refill and in a
// window opened on the file anew. A name that would change nothing visible writes nothing. Either way
// the professor stays selected and the list keeps the focus.
void TstMainForm::inPlaceRenameIsSaved()
{
    QFETCH(QString, Typed);
    QFETCH(bool, Renamed);
    TMainFixture F;
    QVERIFY(F.WriteData(DataFileBytes(ThreeProfs())));
    TMainForm *Form = F.Create();
    QVERIFY(F.ShowActive());
    QStringList Shown = F.Captions(0);
    QList<TProfBytes> Expected = ThreeProfs();
    if (Renamed) {
        Shown[1] = Typed;
        // Latin-1 gives the expected bytes because the umlauts have the same codes in
        // Windows-1252. A row with a character such as the euro sign, where the two differ, would
        // need another conversion.
        Expected[1].Name = Typed.toLatin1();
    }

    QVERIFY(RenameInPlace(Form, 1, Typed));
    QVERIFY(F.Questions.isEmpty());
    QVERIFY(F.Errors.isEmpty());
    QCOMPARE(F.Captions(0), Shown);
    QCOMPARE(Form->ListView1->ItemIndex(), 1);
    QCOMPARE(QApplication::focusWidget(), Form->ListView1);
    // A name left as it was must not cause a save, even one with equal bytes.
    QCOMPARE(F.DataRewritten(), Renamed);
    QCOMPARE(F.ReadData(), DataFileBytes(Expected));
    QCOMPARE(QByteArray(ProfAt(*Form->Profs, 1).Name), Expected[1].Name);
    // Refilling from the model would bring the old name back if the edit had changed only the text
    // in the list.
    Form->ListProfs();
    QCOMPARE(F.Captions(0), Shown);

    // From here on Form points to a destroyed window, so the remaining checks go through F. The
    // second Create() reads the names from the file, not from the old model.
    F.Form.reset();
    F.Create();
    QCOMPARE(F.Captions(0), Shown);
    QVERIFY(F.Errors.isEmpty());
}

void TstMainForm::endeClosesWithoutWriting()
{
    TMainFixture F;
    const QByteArray Bytes = DataFileBytes(ThreeProfs());
    QVERIFY(F.WriteData(Bytes));
    TMainForm *Form = F.Create();
    QVERIFY(F.ShowActive());
    Form->EndeBtn->click();
    QVERIFY(!Form->isVisible());
    QVERIFY(F.Questions.isEmpty());
    QVERIFY(!F.DataRewritten());
    QCOMPARE(F.ReadData(), Bytes);
}

void TstMainForm::buttonShowsWindowModally_data()
{
    QTest::addColumn<QString>("Button");
    // The text must match the button's caption exactly: the test compares it with ListBtn's, and
    // any other text is taken as the about box.
    QTest::newRow("Semester auflisten: the output window") << QStringLiteral("Semester auflisten");
    QTest::newRow("Über das Programm...: the about box") << QStringLiteral("Über das Programm...");
}

// The window opens modally over the main window and returns when closed; the output window lists
// the semester preset from today.
void TstMainForm::buttonShowsWindowModally()
{
    QFETCH(QString, Button);
    TMainFixture F;
    QVERIFY(F.WriteData(DataFileBytes(ThreeProfs())));
    TMainForm *Form = F.Create();
    // Both windows exist in both rows, so that the test can also see that the wrong one stays
    // closed.
    TAusgabeForm Ausgabe;
    TAboutBox About;
    const bool Listing = Button == Form->ListBtn->Caption();
    platform::TForm *Window = Listing ? static_cast<platform::TForm *>(&Ausgabe) : &About;
    // The main window reaches the two through these global pointers, so they must be set before
    // the click.
    AusgabeForm = &Ausgabe;
    AboutBox = &About;
    // The guard clears the pointers even when a failed check returns early, and runs before the
    // two local windows are destroyed, so the globals never point to dead objects.
    const auto Unset = qScopeGuard([] {
        AusgabeForm = nullptr;
        AboutBox = nullptr;
    });
    bool ShownModal = false;
    // The click returns only when the modal window is closed, so the look at it and its closing
    // must be queued beforehand; the timer then fires inside the window's own event loop.
    QTimer::singleShot(0, Window, [&] {
        ShownModal = Window->isVisible() && QApplication::activeModalWidget() == Window;
        Window->close();
    });
    (Listing ? Form->ListBtn : Form->AboutBtn)->click();
    // This also fails if no window opened and the timer's code did not run in time.
    QVERIFY(ShownModal);
    QVERIFY(!Window->isVisible());
    QVERIFY(!(Listing ? static_cast<QWidget *>(&About) : &Ausgabe)->isVisible());
    // The heading must be there after listing and must not be there after the about box.
    QCOMPARE(Ausgabe.RichEdit1->toPlainText().contains(QStringLiteral("Evalutions Liste SS 2031")), Listing);
    QVERIFY(F.Errors.isEmpty());
    QVERIFY(!F.DataRewritten());
}

void TstMainForm::initTestCase()
{
    // As the program does at its start: German's plural forms ("1 Evaluation", "2 Evaluationen").
    QVERIFY(InstallProgramTranslation(*qApp, TLanguage::German));
}

QTEST_MAIN(TstMainForm)
#include "tst_mainform.moc"

void TstMainForm::statusBarShowsDueCountOfTheList_data()
{
    QTest::addColumn<int>("SemesterIndex");
    QTest::addColumn<int>("Year");
    QTest::addColumn<QString>("Message");
    // ThreeProfs: Mathematik every summer from 2020, Physik every other winter from 2021, Größenordnungen
    // every third semester from the winter of 2019.
    QTest::newRow("summer, two due") << 0 << 2024 << "SS 2024: 2 Evaluationen fällig";
    // WS 2025 is semester 12 for Größenordnungen and four years after Physik's start, so both are
    // due. A winter is named by both its years.
    QTest::newRow("winter, two due") << 1 << 2025 << "WS 2025/2026: 2 Evaluationen fällig";
    // Physik is due two years after its start; Größenordnungen, at semester 8, is not. A count of
    // one takes the singular.
    QTest::newRow("winter, one due") << 1 << 2023 << "WS 2023/2024: 1 Evaluation fällig";
    QTest::newRow("summer, one due") << 0 << 2023 << "SS 2023: 1 Evaluation fällig";
    // Three years after 2021 is an odd number of winters, and 10 is no multiple of three.
    QTest::newRow("winter, none due") << 1 << 2024 << "WS 2024/2025: 0 Evaluationen fällig";
    // Mathematik's interval would fit any summer, so it is the start year alone that keeps it out
    // here.
    QTest::newRow("before every start") << 0 << 1950 << "SS 1950: 0 Evaluationen fällig";
    // Physik is due 7976 years after its start, an even number; Größenordnungen, at semester
    // 15956, is not.
    QTest::newRow("far beyond every start") << 1 << 9997 << "WS 9997/9998: 1 Evaluation fällig";
}

void TstMainForm::statusBarShowsDueCountOfTheList()
{
    QFETCH(int, SemesterIndex);
    QFETCH(int, Year);
    QFETCH(QString, Message);
    TMainFixture F;
    QVERIFY(F.WriteData(DataFileBytes(ThreeProfs())));
    TMainForm *Form = F.Create();
    Form->Quartal->setCurrentIndex(SemesterIndex);
    Form->Jahr->SetValue(Year);
    const int Count = ListedEntries(Form, SemesterIndex, Year);
    // The list and the bare rule must agree before the message is checked, so a failure tells
    // which of them went wrong.
    QCOMPARE(Count, DueByRule(ThreeProfs(), SemesterIndex, Year));
    QCOMPARE(Form->StatusBar1->currentMessage(), Message);
    // Ties the text written in the row to the count. The pattern stops at "Evaluation" to fit
    // singular and plural, and its colon keeps a 2 from matching the end of a 12.
    QVERIFY(Message.contains(QStringLiteral(": %1 Evaluation").arg(Count)));
    QVERIFY(F.Errors.isEmpty());
}

void TstMainForm::statusBarFollowsSemesterYearAndModel()
{
    TMainFixture F({2024, 3, 1});
    QVERIFY(F.WriteData(DataFileBytes(ThreeProfs())));
    TMainForm *Form = F.Create();
    QVERIFY(F.ShowActive());
    // The window opens on today's semester, SS 2024, with its count.
    QCOMPARE(Form->StatusBar1->currentMessage(), QStringLiteral("SS 2024: 2 Evaluationen fällig"));
    QCOMPARE(ListedEntries(Form, 0, 2024), 2);

    // The semester chosen by key, then the year typed digit by digit.
    QTest::keyClick(Form->Quartal, Qt::Key_Down);
    QCOMPARE(Form->Quartal->currentIndex(), 1);
    QCOMPARE(Form->StatusBar1->currentMessage(), QStringLiteral("WS 2024/2025: 0 Evaluationen fällig"));
    // With the old year selected, the first digit typed replaces it instead of being added to it.
    Form->Jahr->selectAll();
    QTest::keyClicks(Form->Jahr, QStringLiteral("2025"));
    QCOMPARE(Form->Jahr->Value(), 2025);
    QCOMPARE(Form->StatusBar1->currentMessage(), QStringLiteral("WS 2025/2026: 2 Evaluationen fällig"));
    QCOMPARE(ListedEntries(Form, 1, 2025), 2);

    // Deleting Dr. Albrecht takes Größenordnungen out of the count.
    Form->ListView1->SetItemIndex(2);
    F.Answer = platform::idYes;
    Form->DelBtn->click();
    QVERIFY(F.Errors.isEmpty());
    // Physik is left as the only one due. Neither semester nor year was touched, so the deletion
    // alone has to bring the message up to date.
    QCOMPARE(Form->StatusBar1->currentMessage(), QStringLiteral("WS 2025/2026: 1 Evaluation fällig"));
    QCOMPARE(ListedEntries(Form, 1, 2025), 1);
}
