// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Language.h"
#include "app/MainUnit.h"
#include "app/ProfSteps.h"
#include "cli/CommandLine.h"
#include "controls/ButtonsXP.h"
#include "datafile/DataFileLock.h"
#include "model/DataFile.h"
#include "model/ModelMemory.h"
#include "model/ProfModel.h"
#include "platform/Application.h"
#include "platform/ErrorText.h"
#include "platform/MessageBoxes.h"
#include "system/MemoryLimit.h"
#include "tests/support/DataFileBytes.h"
#include "tests/support/MainFixture.h"
#include "ui/AboutBoxUnit.h"
#include "ui/AusgabeFUnit.h"
#include "ui/FachFUnit.h"
#include "ui/PlanFUnit.h"
#include "ui/ProfFUnit.h"
#include "ui/VersionenFUnit.h"

#include <QtTest>

#include <QTemporaryDir>

#include <QAbstractButton>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QStatusBar>
#include <QTranslator>
#include <QTreeView>
#include <QTreeWidget>

#include <functional>
#include <memory>

// Every window in English: with the English translation installed, no text a window shows (title,
// captions, labels, headers, choices, the status bar, the names a screen reader reads) is German.
//
// What stays German on purpose, and is therefore not looked at or allowed as it is:
// - the semester codes "SS" and "WS", which the data file and the evaluation list use in every
//   language (allowed below, and they hold none of the markers anyway);
// - "Professor", which is the same word in English;
// - the evaluation list's text in the output window, which never changes with the language (the
//   view's content is not collected);
// - names from the model: professors and subjects in the lists' cells and the plan table (cells are
//   not collected, only the plan table's spoken "none" for an empty cell).

namespace {

// Bits of German that no English text has: the umlauts and sharp s, and the words of our own captions.
const QStringList GermanMarkers = {
    "ä",
    "ö",
    "ü",
    "Ä",
    "Ö",
    "Ü",
    "ß",
    "Professor bearbeiten",
    "Fach",
    "Semester auflisten",
    "Beenden",
    "löschen",
    "Drucken",
    "Speichern",
    "Jahr",
    "Kürzel",
    "Planung",
    "Übernehmen",
    "Evaluationen fällig",
    "Evaluationen",
    "Auflisten",
    "Schließen",
    "keine",
    "Neuer",
    "Neues",
    "Ausgabe",
    "bearbeiten",
    "Importieren",
    "Exportieren",
    "Verwerfen",
    "Erneut",
    "Abbrechen",
    "Über",
    "Name des",
    "Nächste",
    "nicht",
};

// Texts shown as they are in every language.
const QStringList SameInEveryLanguage = {"SS", "WS", "Professor"};

// Returns the first entry of GermanMarkers found in Text, or an empty string if there is none. The
// search is case-sensitive and matches inside words, so the list order decides what is reported:
// "Über..." yields "Ü", not "Über", because the single letters stand first.
QString GermanIn(const QString &Text)
{
    // The exemption needs the whole text to be equal. "Professor" passes here, while "Professor
    // bearbeiten" goes on to the markers and is found.
    if (SameInEveryLanguage.contains(Text))
        return {};
    for (const QString &Marker : GermanMarkers)
        if (Text.contains(Marker))
            return Marker;
    return {};
}

// Every text Window shows or speaks, each prefixed with where it was found.
QStringList VisibleTexts(QWidget *Window)
{
    // Each entry has the form "where: text". noGermanInAWindow cuts the part up to the first ": "
    // off again, so a new place name passed to Add must not contain that separator.
    QStringList Texts;
    // Empty texts are dropped, so the size of the result counts real texts and the minimum in
    // noGermanInAWindow means something.
    const auto Add = [&Texts](const QString &Where, const QString &Text) {
        if (!Text.isEmpty())
            Texts << Where + QStringLiteral(": ") + Text;
    };
    Add(QStringLiteral("title"), Window->windowTitle());
    // findChildren searches the whole tree below Window but leaves out Window itself, which is why
    // it is put in front. Hidden children are found too, so a text need not be on screen to be
    // checked.
    QList<QWidget *> Widgets = Window->findChildren<QWidget *>();
    Widgets.prepend(Window);
    for (QWidget *Widget : Widgets) {
        const QString Class = QString::fromLatin1(Widget->metaObject()->className());
        Add(Class + QStringLiteral(" name"), Widget->accessibleName());
        // The more specific type is tried first and the plain button only as the alternative, so
        // one button yields one caption. The checks below are independent of each other, as a
        // widget matches at most the ones for its own kind.
        if (auto *Bit = qobject_cast<TBitBtnXP *>(Widget))
            Add(Class, Bit->Caption());
        else if (auto *Button = qobject_cast<QAbstractButton *>(Widget))
            Add(Class, Button->text());
        if (auto *Label = qobject_cast<QLabel *>(Widget))
            Add(Class, Label->text());
        if (auto *Combo = qobject_cast<QComboBox *>(Widget))
            for (int I = 0; I < Combo->count(); ++I)
                Add(Class + QStringLiteral(" item"), Combo->itemText(I));
        if (auto *Status = qobject_cast<QStatusBar *>(Widget))
            Add(Class, Status->currentMessage());
        // A header view can exist without a model, and then it has no sections to ask for, so the
        // model is tested before it is used.
        if (auto *Header = qobject_cast<QHeaderView *>(Widget); Header && Header->model())
            for (int I = 0; I < Header->count(); ++I)
                Add(QStringLiteral("header"), Header->model()->headerData(I, Header->orientation()).toString());
        // Only the text set for assistive technology is read, and only from top-level rows. The
        // displayed cell text holds names from the model, which may well be German.
        if (auto *Tree = qobject_cast<QTreeWidget *>(Widget))
            for (int Row = 0; Row < Tree->topLevelItemCount(); ++Row)
                for (int Column = 0; Column < Tree->columnCount(); ++Column)
                    Add(QStringLiteral("spoken cell"),
                        Tree->topLevelItem(Row)->data(Column, Qt::AccessibleTextRole).toString());
    }
    return Texts;
}

// The buttons of the question box that Ask shows, read while it is open, then closed by Escape.
QStringList QuestionButtons(const std::function<void()> &Ask)
{
    QStringList Texts;
    // The callback is queued before Ask runs, because Ask blocks while the box is open; the box's
    // own event loop then delivers it. Ask has to open a modal box for this to work, since the
    // callback writes into the local Texts.
    QTimer::singleShot(0, [&Texts] {
        // If the active modal widget is no message box, Texts stays empty, and the caller notices
        // by the size.
        auto *Box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!Box)
            return;
        // The title goes in first; the caller relies on finding it at the front, with the buttons
        // after it.
        Texts << Box->windowTitle();
        for (const QAbstractButton *Button : Box->buttons())
            Texts << Button->text();
        // Without this the box would stay open and Ask would not return.
        Box->reject();
    });
    Ask();
    return Texts;
}

} // namespace

// The windows are built once and shared by all tests. Qt Test calls initTestCase before the first
// test and cleanupTestCase after the last, runs the other slots in the order declared, and calls a
// function ending in _data before the test of the same name to fill its table. The tables read
// from the shared windows, so a test must leave windows, model and installed language as it found
// them.
class TstEnglish : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void noGermanInAWindow_data();
    void noGermanInAWindow();
    void captionsAreEnglish_data();
    void captionsAreEnglish();
    void questionBoxesHaveEnglishButtons_data();
    void questionBoxesHaveEnglishButtons();
    void lockMessagesAreEnglish();
    void importMessagesAreEnglish_data();
    void importMessagesAreEnglish();
    void dataFileMessagesAreEnglish_data();
    void dataFileMessagesAreEnglish();
    void germanTranslatesOnlyPlurals_data();
    void germanTranslatesOnlyPlurals();
    void languageChosen_data();
    void languageChosen();

private:
    // These own the fixture and the windows. The global pointers such as ProfForm only borrow
    // them, so cleanupTestCase has to clear those before the objects go.
    std::unique_ptr<TMainFixture> Main;
    std::unique_ptr<TProfForm> Prof;
    std::unique_ptr<TFachForm> Fach;
    std::unique_ptr<TAusgabeForm> Ausgabe;
    std::unique_ptr<TAboutBox> About;
    std::unique_ptr<TPlanForm> Plan;
};

void TstEnglish::initTestCase()
{
    // The translation must be installed before any window is built: a text translated at
    // construction keeps the wording of the translator that was active then.
    QVERIFY(InstallProgramTranslation(*qApp, TLanguage::English));
    Main = std::make_unique<TMainFixture>();
    // The data file is written before Create, so the main window starts with the three professors;
    // the count below confirms that they arrived before other windows and tables build on them.
    QVERIFY(Main->WriteData(DataFileBytes(ThreeProfs())));
    TMainForm *Form = Main->Create();
    QCOMPARE(Form->Profs->Count(), 3u);
    Prof = std::make_unique<TProfForm>();
    // The program's code reaches its windows through global pointers, so each window built here is
    // published in its global as well, while the unique_ptr stays the owner.
    ProfForm = Prof.get();
    Fach = std::make_unique<TFachForm>();
    FachForm = Fach.get();
    Ausgabe = std::make_unique<TAusgabeForm>();
    AusgabeForm = Ausgabe.get();
    About = std::make_unique<TAboutBox>();
    AboutBox = About.get();
    Plan = std::make_unique<TPlanForm>();
    PlanForm = Plan.get();
    // The plan filled from the model: its table rows, the empty ones spoken as "none".
    Plan->ShowPlan(Form->Profs, 0, 2031);
}

// Takes down what initTestCase built in the opposite order. The globals are cleared first, so that
// none of them points to a destroyed window while the others are being deleted, and the main
// window's fixture goes last because it was there first.
void TstEnglish::cleanupTestCase()
{
    PlanForm = nullptr;
    AboutBox = nullptr;
    AusgabeForm = nullptr;
    FachForm = nullptr;
    ProfForm = nullptr;
    Plan.reset();
    About.reset();
    Ausgabe.reset();
    Fach.reset();
    Prof.reset();
    Main.reset();
    // The installed translators are children of the application, which is how they are found here.
    // A QTranslator takes itself out of the application when it is destroyed.
    qDeleteAll(qApp->findChildren<QTranslator *>());
}

void TstEnglish::noGermanInAWindow_data()
{
    QTest::addColumn<QWidget *>("Window");
    // The casts are needed because the type of the value put into a row must be exactly the
    // column's, QWidget *, and not that of the derived window.
    QTest::newRow("main window") << static_cast<QWidget *>(Main->Form.get());
    QTest::newRow("professor") << static_cast<QWidget *>(Prof.get());
    QTest::newRow("subject") << static_cast<QWidget *>(Fach.get());
    QTest::newRow("output") << static_cast<QWidget *>(Ausgabe.get());
    QTest::newRow("about") << static_cast<QWidget *>(About.get());
    QTest::newRow("plan") << static_cast<QWidget *>(Plan.get());
    QTest::newRow("earlier versions") << static_cast<QWidget *>(Main->Form->VersionenForm());
}

void TstEnglish::noGermanInAWindow()
{
    QFETCH(QWidget *, Window);
    const QStringList Texts = VisibleTexts(Window);
    // A window whose texts were not found at all would pass for English.
    QVERIFY2(Texts.size() >= 4, qPrintable(Texts.join(QLatin1Char('\n'))));
    // The finds are gathered and reported together, so one failing run names every German text of
    // the window with the place and the marker that gave it away.
    QStringList German;
    // The place is cut off before the search, since class names like TFachForm hold markers
    // themselves and the exact match of the exempt texts would fail with a prefix. Section 1
    // onwards keeps later separators: "QStatusBar: SS 2031: 1 evaluation due" becomes "SS 2031: 1
    // evaluation due".
    for (const QString &Text : Texts)
        if (const QString Marker = GermanIn(Text.section(QStringLiteral(": "), 1)); !Marker.isEmpty())
            German << Text + QStringLiteral("   [") + Marker + QLatin1Char(']');
    QVERIFY2(German.isEmpty(), qPrintable(German.join(QLatin1Char('\n'))));
}

// The captions are read while the table is filled, so the test function merely compares two
// strings. A plain literal after << is stored as a QString, which matches the Expected column.
void TstEnglish::captionsAreEnglish_data()
{
    QTest::addColumn<QString>("Actual");
    QTest::addColumn<QString>("Expected");
    TMainForm *Form = Main->Form.get();
    QTest::newRow("new professor") << Form->NewBtn->Caption() << "New Professor";
    QTest::newRow("edit professor") << Form->EditBtn->Caption() << "Edit Professor";
    QTest::newRow("list semester") << Form->ListBtn->Caption() << "List Semester";
    QTest::newRow("quit") << Form->EndeBtn->Caption() << "Quit";
    QTest::newRow("about") << Form->AboutBtn->Caption() << "About...";
    QTest::newRow("import") << Form->ImportBtn->Caption() << "Import...";
    QTest::newRow("export") << Form->ExportBtn->Caption() << "Export...";
    QTest::newRow("planning") << Form->PlanBtn->Caption() << "Planning...";
    QTest::newRow("earlier versions' tip") << Form->VersionenBtn->toolTip() << "Earlier Versions...";
    QTest::newRow("earlier versions' name") << Form->VersionenBtn->accessibleName() << "Earlier Versions...";
    QTest::newRow("earlier versions' title") << Form->VersionenForm()->windowTitle() << "Earlier Versions";
    QTest::newRow("restore") << Form->VersionenForm()->RestoreBtn->Caption() << "Restore";
    // Both choices are joined into one string, so their order is checked along with their wording.
    QTest::newRow("semester choices") << QStringList{Form->Quartal->itemText(0), Form->Quartal->itemText(1)}.join(',')
                                      << "SS,WS";
    // Section 1 is the second column, as sections count from 0.
    QTest::newRow("professor header") << Form->ListView1->model()->headerData(1, Qt::Horizontal).toString()
                                      << "Subjects";
    // 2031-03-14 lies in the summer semester; of the three professors' subjects only Mathematik (from
    // SS 2020, every second semester) falls due in it.
    QTest::newRow("due count") << Form->StatusBar1->currentMessage() << "SS 2031: 1 evaluation due";
    QTest::newRow("subject title") << Fach->windowTitle() << "Edit Subject";
    QTest::newRow("abbreviation") << Fach->Label2->text() << "Abbreviation:";
    QTest::newRow("print") << Ausgabe->BitBtn2->Caption() << "Print";
    QTest::newRow("save as") << Ausgabe->SaveBtn->Caption() << "Save As...";
    QTest::newRow("output OK") << Ausgabe->BitBtn1->Caption() << "OK";
    QTest::newRow("professor title") << Prof->windowTitle() << "Edit Professor";
    // What undo and redo name in the status bar for a name edited in place.
    QTest::newRow("rename step") << TRenameProfStep({*Form->Profs, Form->CurProf, Form->CurFach}, 0, "A", "B").text()
                                 << "Rename";
}

void TstEnglish::captionsAreEnglish()
{
    QFETCH(QString, Actual);
    QFETCH(QString, Expected);
    QCOMPARE(Actual, Expected);
}

// Retry selects which of the two question functions is called. Expected starts with the box's
// title, followed by its buttons, whose order does not matter.
void TstEnglish::questionBoxesHaveEnglishButtons_data()
{
    QTest::addColumn<bool>("Retry");
    QTest::addColumn<QStringList>("Expected");
    // The caption is the caller's, already translated; the buttons are the box's own.
    QTest::newRow("unsaved on quitting") << true << QStringList{"Quit", "Retry", "Discard", "Cancel"};
    QTest::newRow("import") << false << QStringList{"Import", "Apply", "Cancel"};
}

void TstEnglish::questionBoxesHaveEnglishButtons()
{
    QFETCH(bool, Retry);
    QFETCH(QStringList, Expected);
    // The fixture answers questions itself; here the real box is shown.
    const TQuestionGuard RealBox{platform::TQuestionHook()};
    // The answer is of no interest here: QuestionButtons closes the box by rejecting it, and the
    // texts read before that are what gets compared.
    QStringList Texts = QuestionButtons([&] {
        if (Retry)
            platform::AskRetryDiscardCancel(QStringLiteral("?"), Expected.front());
        else
            platform::AskApplyCancel(QStringLiteral("?"), Expected.front());
    });
    // The size is compared first because a box that never appeared leaves the list empty, and
    // front() needs at least one entry. A failed QCOMPARE leaves the function at once.
    QCOMPARE(Texts.size(), Expected.size());
    QCOMPARE(Texts.front(), Expected.front());
    // With the title taken off, both lists are sorted, since the order of a message box's buttons
    // is not part of what is tested. For the first row both sides become Cancel, Discard, Retry.
    Texts.removeFirst();
    Texts.sort();
    QStringList Buttons = Expected.mid(1);
    Buttons.sort();
    QCOMPARE(Texts, Buttons);
}

// The messages of the data file's lock come before any window: English too.
void TstEnglish::lockMessagesAreEnglish()
{
    QTemporaryDir Dir;
    const std::string Folder = Dir.path().toStdString() + "/";
    const TDataFileLock First(TDataFilePath::InFolder(Folder));
    QCOMPARE(int(First.State()), int(TDataFileLock::Held));
    // First is still alive and holds the lock on the same folder, so the second attempt meets it
    // even though both are made by this one process.
    const TDataFileLock Second(TDataFilePath::InFolder(Folder));
    QCOMPARE(int(Second.State()), int(TDataFileLock::HeldElsewhere));
    // Only the beginning is compared, because the folder has a different name in each run.
    QVERIFY2(Second.Message().startsWith(QStringLiteral("Semtaro is already running with the file")),
             qPrintable(Second.Message()));

    // A folder bearing the lock file's own name stands in its way, which leads to the state
    // Blocked, as opposed to a lock held by another. mkpath creates the parent "blocked" along
    // with it.
    QVERIFY(QDir(Dir.path()).mkpath(QStringLiteral("blocked/options.dat.lock")));
    const TDataFileLock Blocked(TDataFilePath::InFolder(Folder + "blocked/"));
    QCOMPARE(int(Blocked.State()), int(TDataFileLock::Blocked));
    QVERIFY2(Blocked.Message().contains(QStringLiteral("there is a folder")), qPrintable(Blocked.Message()));
}

// What the import says comes from the core as kinds and values, and is worded by the window.
void TstEnglish::importMessagesAreEnglish_data()
{
    // File holds the raw bytes of the plan, so that rows can contain broken encodings. Shown is
    // the box's title and its text joined by "|": "Semtaro" for an error, "Import" for the
    // question whether to go ahead.
    QTest::addColumn<QByteArray>("File");
    QTest::addColumn<QString>("Shown");
    const QByteArray Header = "Professor;Fach;K\xC3\xBCrzel;Start Semester;Startjahr;Intervall\n";
    QTest::newRow("errors") << Header + ";Physik;PH;XS;20x6;99999999999\nNeu;\xC4\x80;\xC2\x80;;;\nD,E\n"
                            << "Semtaro|The file “plan.csv” cannot be imported; nothing was changed:\n"
                               "Line 2, Professor: the name is missing\n"
                               "Line 2, Start Semester: “XS” is neither SS nor WS\n"
                               "Line 2, Startjahr: “20x6” is not a number\n"
                               "Line 2, Intervall: 99999999999 is not between 1 and 9999\n"
                               "Line 3, Fach: the character “\u0100” (U+0100) cannot be stored\n"
                               "Line 3, Kürzel: holds a control character (U+0080)\n"
                               "Line 3, Start Semester: the value is missing\n"
                               "Line 3, Startjahr: the value is missing\n"
                               "Line 3, Intervall: the value is missing\n"
                               "Line 4: the row has only 1 of 6 cells.";
    // A lone E9 is not valid UTF-8, whereas the header before it is. Positions count from 1 within
    // the line: J, o, s, then E9 as the fourth byte.
    QTest::newRow("encodings mixed") << Header + "Jos\xE9;;;;;\n"
                                     << "Semtaro|The file “plan.csv” cannot be imported; nothing was changed:\n"
                                        "Line 2: the byte E9 at position 4 is not UTF-8.";
    // Odd values are reported in the question but do not stop the import, in contrast to the
    // errors above.
    QTest::newRow("taken, though unusual")
        << Header + "Neu;Chemie;CH;9;1899;2\n"
        << "Import|The import from “plan.csv” adds 1 professor and 1 subject.\n\nUnusual, but taken as it is:\n"
           "Line 2, Start Semester: the code 9 is neither 1 (SS) nor 2 (WS)\n"
           "Line 2, Startjahr: 1899 is not between 1900 and 9999";
    QTest::newRow("a header only") << QByteArray("Professor\n")
                                   << "Semtaro|The file “plan.csv” cannot be imported; nothing was changed:\n"
                                      "Line 1: the column “Fach” is missing\n"
                                      "Line 1: the column “Kürzel” is missing\n"
                                      "Line 1: the column “Start Semester” is missing\n"
                                      "Line 1: the column “Startjahr” is missing\n"
                                      "Line 1: the column “Intervall” is missing.";
    QTest::newRow("no header") << QByteArray("\n\n")
                               << "Semtaro|The file “plan.csv” cannot be imported; nothing was changed:\n"
                                  "Line 3: the header line is missing.";
    QTest::newRow("a quote never closed") << Header + "\"Neu;Chemie;CH;SS;2030;2\n"
                                          << "Semtaro|The file “plan.csv” cannot be imported; nothing was changed:\n"
                                             "Line 2: a quotation mark is never closed.";
    // "Neu" stands in two rows but is one new professor with two new subjects. Mathematik already
    // exists for Zeller with SS 2020 and interval 2, so WS 2030 and 3 make it the one changed
    // subject.
    QTest::newRow("adds and changes")
        << Header + "Neu;Chemie;CH;SS;2031;2\nNeu;Physik;PH;SS;2031;2\nProf. Dr. Zeller;Mathematik;MA;WS;2030;3\n"
        << "Import|The import from “plan.csv” adds 1 professor and 2 subjects and changes 1 subject.";
    // Rows with nothing but a name add professors without subjects, so the message has no count of
    // added subjects.
    QTest::newRow("adds professors, changes subjects")
        << Header +
               "Neu;;;;;\nAlt;;;;;\nProf. Dr. Zeller;Mathematik;MA;WS;2030;3\nProf. Dr. Zeller;Physik;PH;SS;2030;3\n"
        << "Import|The import from “plan.csv” adds 2 professors and changes 2 subjects.";
    // The row repeats what the model already holds for Mathematik. This works only as long as the
    // earlier rows have left the model untouched.
    QTest::newRow("changes nothing") << Header + "Prof. Dr. Zeller;Mathematik;MA;SS;2020;2\n"
                                     << "Import|The import from “plan.csv” changes nothing.";
}

void TstEnglish::importMessagesAreEnglish()
{
    QFETCH(QByteArray, File);
    QFETCH(QString, Shown);
    const QString Path = Main->Dir.filePath(QStringLiteral("plan.csv"));
    QFile Plan(Path);
    QVERIFY(Plan.open(QIODevice::WriteOnly | QIODevice::Truncate) && Plan.write(File) == File.size());
    // Closing writes out the buffered bytes before the import opens the same path.
    Plan.close();
    // Takes the place of the file dialog and chooses the plan at once, handing back the filter it
    // was offered.
    TFileDialogGuard Dialog{[&](platform::TFileDialogKind, const QString &, const QString &, const QString &Filter) {
        return platform::TFileChoice{Path, Filter};
    }};
    // The fixture is shared by all rows, so what earlier ones recorded has to go first.
    Main->Errors.clear();
    Main->Questions.clear();
    // Cancel declines an import that could go ahead, so the next row starts from the same three
    // professors. Were it accepted, "Neu" would exist already and the later counts would be
    // different.
    Main->Answer = platform::idCancel;
    Main->Form->ImportBtn->click();
    // Adding the two lists demands exactly one message in all: an error and a question together
    // fail, and so does silence.
    QCOMPARE(Main->Errors + Main->Questions, QStringList{Shown});
}

// What the core finds wrong with a data file, in English words and quotes: each row makes the problem
// with the real load or save on a file of its own, or with the memory rule at a limit of 1 MiB. DIR
// stands for the row's folder.
void TstEnglish::dataFileMessagesAreEnglish_data()
{
    // Situation selects the branch in the test function, so its text must match the comparisons
    // there. Pattern is a regular expression, hence the escaped dots.
    QTest::addColumn<QString>("Situation");
    QTest::addColumn<QString>("Pattern");
    QTest::newRow("damaged, kept aside")
        << "damaged"
        << "Read beyond end of file\\. The data file was copied unchanged to “DIR/options\\.dat\\.damaged-[0-9-]+”";
    // The reason after the colon is left open as .+ because its wording is not fixed here; the
    // search for German in the test still covers it.
    QTest::newRow("not saved") << "save into a missing folder"
                               << "The file “DIR/missing/options\\.dat” cannot be saved: .+";
    QTest::newRow("too big for this computer")
        << "too big"
        << "The file “DIR/options\\.dat” is too big for this computer: its content would need more than the "
           "1,024 KB of memory that the computer allows the program\\. It is not opened, and nothing is saved over it";
    // The test passes 5 << 20 bytes, which is 5 * 1024 = 5,120 KB, against a limit of 1 << 20
    // bytes, which is 1,024 KB.
    QTest::newRow("a change over the limit")
        << "change over the limit"
        << "Not enough memory: the plan with 1,200 professors would need about 5,120 KB, more than the 1,024 KB "
           "that this computer allows the program\\. The change is not made";
    QTest::newRow("an import over the limit")
        << "import over the limit"
        << "Not enough memory: the plan with 1,200 professors would need about 5,120 KB, more than the 1,024 KB "
           "that this computer allows the program\\. The data file stays unchanged";
}

void TstEnglish::dataFileMessagesAreEnglish()
{
    QFETCH(QString, Situation);
    QFETCH(QString, Pattern);
    QTemporaryDir Dir;
    QVERIFY(Dir.isValid());
    const std::string Path = QFile::encodeName(Dir.filePath(QStringLiteral("options.dat"))).toStdString();
    // Set for every row, though only the memory rows exceed it.
    const sys::TModelMemoryLimitGuard Limit(1 << 20);
    TProfModel Model;
    TDataFileState State;
    QString Shown;
    // Each branch has to throw. Getting past them reaches QFAIL, which ends the test.
    try {
        if (Situation == "damaged" || Situation == "too big") {
            QByteArray Bytes = DataFileBytes(ThreeProfs());
            // Without its last three bytes the file ends before its content does, so the load runs
            // past the end.
            if (Situation == "damaged")
                Bytes.chop(3);
            else // one professor whose subject count asks for far more than the limit
                Bytes = QByteArray::fromHex("01000000"
                                            "01000000"
                                            "41"
                                            "ffffff00") +
                        QByteArray(400000, '\0');
            QFile File(QString::fromStdString(Path));
            QVERIFY(File.open(QIODevice::WriteOnly) && File.write(Bytes) == Bytes.size());
            File.close();
            LoadDataFileAt(Path, State, Model.Profs, Model.CurProf, Model.CurFach);
        } else if (Situation == "save into a missing folder") {
            // The folder "missing" is never created, so the file cannot be written there.
            const std::string Missing =
                QFile::encodeName(Dir.filePath(QStringLiteral("missing/options.dat"))).toStdString();
            SaveDataFileAt(Missing, State, Model.Profs, Model.CurProf, Model.CurFach);
        } else {
            // The rule works on figures alone, so no plan of 1,200 professors has to be built. The
            // last argument tells a refused change from a refused import, and with it how the
            // message ends.
            CheckModelMemory(5 << 20, 1200,
                             Situation == "change over the limit" ? EModelTooBig::ChangeNotMade
                                                                  : EModelTooBig::DataFileUnchanged);
        }
        QFAIL("no error");
    } catch (const std::exception &E) {
        Shown = platform::ExceptionText(E);
    }
    // The folder's path is escaped before it replaces DIR, since it may hold characters with a
    // meaning in a pattern. Anchoring makes the pattern cover the whole message, so extra text at
    // either end fails.
    const QRegularExpression Expected(
        QRegularExpression::anchoredPattern(QString(Pattern).replace("DIR", QRegularExpression::escape(Dir.path()))));
    QVERIFY2(Expected.match(Shown).hasMatch(), qPrintable(Shown));
    QCOMPARE(GermanIn(Shown), QString());
}

// German is the source language: its translation holds only the plural forms, in every context where
// a count is worded, and leaves every other text to the source.
void TstEnglish::germanTranslatesOnlyPlurals_data()
{
    QTest::addColumn<QByteArray>("Context");
    QTest::addColumn<QByteArray>("Source");
    QTest::addColumn<int>("Count");
    QTest::addColumn<QString>("German"); // the form chosen, %n left for the caller
    // The source text is the plural form and Count picks the wording: 1 gives the singular, 0 and
    // 2 the plural.
    QTest::newRow("one subject") << QByteArray("ImportTexts") << QByteArray("%n Fächer") << 1 << "%n Fach";
    QTest::newRow("two subjects") << QByteArray("ImportTexts") << QByteArray("%n Fächer") << 2 << "%n Fächer";
    QTest::newRow("one professor") << QByteArray("ImportTexts") << QByteArray("%n Professoren") << 1 << "%n Professor";
    QTest::newRow("no professor") << QByteArray("ImportTexts") << QByteArray("%n Professoren") << 0 << "%n Professoren";
    QTest::newRow("one more error") << QByteArray("ImportTexts") << QByteArray("\n… und %n weitere Fehler") << 1
                                    << "\n… und %n weiterer Fehler";
    QTest::newRow("one due") << QByteArray("TMainForm") << QByteArray("%1: %n Evaluationen fällig") << 1
                             << "%1: %n Evaluation fällig";
    QTest::newRow("none due") << QByteArray("TMainForm") << QByteArray("%1: %n Evaluationen fällig") << 0
                              << "%1: %n Evaluationen fällig";
    QTest::newRow("one bar") << QByteArray("TPlanChart") << QByteArray("%1: %n Evaluationen") << 1
                             << "%1: %n Evaluation";
    // A count of -1 is QTranslator's way of saying that there is none. The expected empty result
    // means the translation has no entry, in which case Qt shows the source text, which is German
    // already.
    QTest::newRow("a text without a count") << QByteArray("TMainForm") << QByteArray("Importieren") << -1 << "";
}

void TstEnglish::germanTranslatesOnlyPlurals()
{
    QFETCH(QByteArray, Context);
    QFETCH(QByteArray, Source);
    QFETCH(int, Count);
    QFETCH(QString, German);
    // Installed into the application, the last translator; taken out again so that English stays.
    const QList<QTranslator *> Before = qApp->findChildren<QTranslator *>();
    // InstallProgramTranslation does not hand back the translator, so it is found by comparing the
    // application's translator children before and after the call.
    QVERIFY(InstallProgramTranslation(*qApp, TLanguage::German));
    QList<QTranslator *> Added = qApp->findChildren<QTranslator *>();
    for (QTranslator *T : Before)
        Added.removeOne(T);
    QCOMPARE(Added.size(), 1);
    // From here on the test owns the translator. Deleting it also detaches it from the
    // application, so cleanupTestCase does not meet it again.
    const std::unique_ptr<QTranslator> Plurals(Added.front());
    QCoreApplication::removeTranslator(Plurals.get());
    // The translator is asked directly instead of through tr(), which would replace %n and fall
    // back to the source text, hiding whether an entry exists.
    QCOMPARE(Plurals->translate(Context, Source, nullptr, Count), German);
}

// The rows show the order of precedence: a known --sprache, in either spelling, beats the desktop.
// Otherwise the first desktop language alone decides, so "fr-FR" before "en-US" gives German, as
// does an empty list.
void TstEnglish::languageChosen_data()
{
    QTest::addColumn<QStringList>("UiLanguages");
    QTest::addColumn<QStringList>("Arguments");
    QTest::addColumn<bool>("English");
    // The first argument is the program's own name, as on a real command line, so the list is not
    // empty even without options.
    const QStringList NoOption{"semtaro"};
    QTest::newRow("English desktop") << QStringList{"en-US", "en"} << NoOption << true;
    QTest::newRow("British desktop, underscore") << QStringList{"en_GB"} << NoOption << true;
    QTest::newRow("German desktop") << QStringList{"de-DE", "de"} << NoOption << false;
    QTest::newRow("English only second") << QStringList{"fr-FR", "en-US"} << NoOption << false;
    QTest::newRow("no language (LANG=C)") << QStringList{} << NoOption << false;
    QTest::newRow("--sprache en on a German desktop")
        << QStringList{"de-DE"} << QStringList{"semtaro", "--sprache", "en"} << true;
    QTest::newRow("--sprache=de on an English desktop")
        << QStringList{"en-US"} << QStringList{"semtaro", "--sprache=de"} << false;
    QTest::newRow("unknown --sprache leaves the desktop's choice")
        << QStringList{"en-US"} << QStringList{"semtaro", "--sprache", "fr"} << true;
}

void TstEnglish::languageChosen()
{
    QFETCH(QStringList, UiLanguages);
    QFETCH(QStringList, Arguments);
    QFETCH(bool, English);
    // The result is reduced to English or not, which is all the table states.
    QCOMPARE(ChooseLanguage(UiLanguages, TCommandLine(Arguments).Language()) == TLanguage::English, English);
}

// With the widgets module in use this creates a QApplication before the tests run, which is the
// qApp that initTestCase installs the translation into. The .moc file is included because a class
// with Q_OBJECT is defined in this source file.
QTEST_MAIN(TstEnglish)
#include "tst_english.moc"
