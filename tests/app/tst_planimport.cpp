// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Language.h"
#include "app/MainUnit.h"
#include "controls/ButtonsXP.h"
#include "model/PlanCsv.h"
#include "platform/FileDialogs.h"
#include "platform/ReportView.h"
#include "tests/support/MainFixture.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestFiles.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProgressDialog>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

// "Importieren..." and "Exportieren..." in the main window: the file dialog, the preview before anything
// changes, the errors, and the import as one step that undo takes back whole.

namespace {

const QByteArray Header = "Professor;Fach;K\xC3\xBCrzel;Start Semester;Startjahr;Intervall\r\n";

// A file dialog that always chooses Path, with the filter it was offered.
platform::TFileDialogHook Choosing(const QString &Path)
{
    // Path is captured by value, so the hook stays usable after the caller's string is gone. The
    // dialog's kind is ignored and no cancel is ever returned.
    return [Path](platform::TFileDialogKind, const QString &, const QString &, const QString &Filter) {
        return platform::TFileChoice{Path, Filter};
    };
}

// Qt matches shortcuts against the active window, so the form is made active first; without that,
// Ctrl+Z and Ctrl+Y might reach no action and the comparison after them would test nothing.
void Press(TMainForm *Form, QKeyCombination Key)
{
    QApplication::setActiveWindow(Form);
    QTest::keyClick(Form, Key.key(), Key.keyboardModifiers());
}

} // namespace

// Each test builds its own fixture or temporary folder with its own data file, so the tests do not
// depend on one another's files or order. What they share is the translation installed once at the
// start.
class TstPlanImport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void importShowsWhatItDoesAndIsOneStep_data();
    void importShowsWhatItDoesAndIsOneStep();
    void importWithErrorsChangesNothing();
    void windowSaysWhatTheCommandLineSays_data();
    void windowSaysWhatTheCommandLineSays();
    void importSaysWhatItTakesThoughUnusual();
    void cancelOfALongImportChangesNothing();
    void spreadsheetUnicodeTextComesBack();
    void importOfAPipeIsRefusedNotWaitedOn();
    void exportWritesThePlanWithTheExtension();
};

// QtTest calls this slot by its name before the first test, and a failure here keeps the tests
// from running. The expected texts rely on it for their counts, as in "1 Professor und 2 Fächer".
void TstPlanImport::initTestCase()
{
    // As the program does at its start: German's plural forms.
    QVERIFY(InstallProgramTranslation(*qApp, TLanguage::German));
}

void TstPlanImport::importShowsWhatItDoesAndIsOneStep_data()
{
    QTest::addColumn<int>("Answer");
    QTest::newRow("Übernehmen") << int(platform::idYes);
    QTest::newRow("Abbrechen") << int(platform::idCancel);
}

// One file exercises both effects of an import: its first row meets a subject that exists and
// changes it, the other two share the name "Neu" and make one new professor with two subjects.
// Hence the counts in the question: 1 professor and 2 subjects added, 1 subject changed.
void TstPlanImport::importShowsWhatItDoesAndIsOneStep()
{
    QFETCH(int, Answer);
    TMainFixture F;
    QVERIFY(F.WriteData(DataFileBytes(ThreeProfs())));
    TMainForm *Form = F.Create();
    QVERIFY(F.ShowActive());
    const QByteArray Before = F.ReadData();
    const QString Plan = F.Dir.filePath(QStringLiteral("plan.csv"));
    QVERIFY(WriteAllBytes(Plan, Header + "Prof. Dr. Zeller;Mathematik;MA;WS;2030;3\r\n"
                                         "Neu;Chemie;CH;SS;2031;2\r\n"
                                         "Neu;Biologie;;WS;2031;4\r\n"));
    QStringList Asked;
    // The lambda holds references to Asked and Plan, so both are declared before the guard and
    // outlive it.
    TFileDialogGuard Dialog{
        [&](platform::TFileDialogKind Kind, const QString &Caption, const QString &, const QString &Filter) {
            // Each dialog adds one string of kind, caption and filter, so the single comparison
            // after the click also proves that exactly one dialog came up.
            Asked << QStringLiteral("%1|%2|%3")
                         .arg(Kind == platform::TFileDialogKind::Open ? "open" : "save", Caption, Filter);
            return platform::TFileChoice{Plan, Filter};
        }};
    // The answer has to be set before the click, because the click returns only after the import
    // has asked its question and acted on the answer.
    F.Answer = Answer;
    Form->ImportBtn->click();
    QCOMPARE(Asked, QStringList{QStringLiteral("open|Importieren|CSV-Dateien (*.csv)")});
    QCOMPARE(F.Questions, QStringList{QStringLiteral("Importieren|Der Import aus „plan.csv“ fügt 1 Professor und 2 "
                                                     "Fächer hinzu und ändert 1 Fach.")});
    QVERIFY(F.Errors.isEmpty());
    if (Answer != platform::idYes) {
        QCOMPARE(F.ReadData(), Before);
        return;
    }
    // The semester is stored as a code, 1 for SS and 2 for WS, so "WS;2030;3" becomes 2, 2030, 3.
    // The changed subject keeps its place, and the new professor follows the three that were
    // there.
    QList<TProfBytes> Expected = ThreeProfs();
    Expected[0].Faecher[0] = {"Mathematik", "MA", 2, 2030, 3};
    Expected << TProfBytes{"Neu", {{"Chemie", "CH", 1, 2031, 2}, {"Biologie", "", 2, 2031, 4}}};
    QCOMPARE(F.ReadData(), DataFileBytes(Expected));

    // A single undo must remove the new professor and restore the changed subject together: the
    // file is back to its earlier bytes and the list to three names. A step for each row would
    // leave part of the import behind. Redo then brings the whole import back.
    Press(Form, QKeyCombination(Qt::CTRL, Qt::Key_Z));
    QCOMPARE(F.ReadData(), Before);
    QCOMPARE(F.Captions(0).size(), 3);
    Press(Form, QKeyCombination(Qt::CTRL, Qt::Key_Y));
    QCOMPARE(F.ReadData(), DataFileBytes(Expected));
}

void TstPlanImport::importWithErrorsChangesNothing()
{
    TMainFixture F;
    QVERIFY(F.WriteData(DataFileBytes(ThreeProfs())));
    TMainForm *Form = F.Create();
    QVERIFY(F.ShowActive());
    const QByteArray Before = F.ReadData();
    const QString Plan = F.Dir.filePath(QStringLiteral("plan.csv"));
    QVERIFY(WriteAllBytes(Plan, Header + "Neu;Chemie;CH;SS;20x6;2\r\n;Physik;PH;XS;2031;2\r\n"));
    TFileDialogGuard Dialog{Choosing(Plan)};
    Form->ImportBtn->click();
    QVERIFY(F.Questions.isEmpty());
    QCOMPARE(F.Errors, QStringList{QStringLiteral("Semtaro|Die Datei „plan.csv“ kann nicht importiert werden; nichts "
                                                  "wurde geändert:\nZeile 2, Startjahr: „20x6“ ist keine Zahl\n"
                                                  "Zeile 3, Professor: der Name fehlt\n"
                                                  "Zeile 3, Start Semester: „XS“ ist weder SS noch WS.")});
    QCOMPARE(F.ReadData(), Before);
}

// Both faces word an import alike: the window's error box or question says, for the same files, what the
// real command line prints for "import --probe" (the box adds its full stop). Every kind of error, a file
// that is not there, and every shape of a summary, in singular and plural.
void TstPlanImport::windowSaysWhatTheCommandLineSays_data()
{
    // Null and empty differ here: a null array leaves the plan file missing, while an empty one
    // would still be written as a file of no bytes.
    QTest::addColumn<QByteArray>("File"); // nothing written when null
    QTest::addColumn<int>("Code");        // of the command line
    QTest::addColumn<QString>("Said");    // in what the command line says
    QTest::newRow("no header") << QByteArray("\n\n") << 5 << "Zeile 3: die Kopfzeile fehlt";
    QTest::newRow("columns missing") << QByteArray("Professor;Fach\n") << 5 << "die Spalte „Kürzel“ fehlt";
    QTest::newRow("quote never closed") << Header + "\"Neu;Chemie;CH;SS;2030;2\r\n"
                                        << 5 << "ein Anführungszeichen wird nicht geschlossen";
    // The row has four faults and the text looked for is the last of them, so the earlier ones
    // must not end the check. 9999999999 exceeds 32 bits, yet it has to be reported as out of
    // range and not as "keine Zahl".
    QTest::newRow("no name, no semester, no number, out of range")
        << Header + ";Physik;PH;XS;20x6;9999999999\r\n"
        << 5 << "Zeile 2, Intervall: 9999999999 liegt nicht zwischen 1 und 9999";
    QTest::newRow("missing values") << Header + "Neu;Chemie;;;;\r\n" << 5 << "Zeile 2, Start Semester: der Wert fehlt";
    QTest::newRow("a Windows-1252 row in a UTF-8 file") << Header + "M\xC3\xBCller;;;;;\r\nJos\xE9;;;;;\r\n"
                                                        << 5 << "Zeile 3: das Byte E9 an Stelle 4 ist nicht UTF-8";
    // The commas are not separators under a header split by semicolons, so the whole row counts as
    // one cell of six.
    QTest::newRow("a row of too few cells") << Header + "D,E,F,WS,2001,3\r\n"
                                            << 5 << "Zeile 2: die Zeile hat nur 1 von 6 Zellen";
    QTest::newRow("a column named twice")
        << QByteArray("Professor;Fach;K\xC3\xBCrzel;Start Semester;Startjahr;Intervall;Fach\r\n") << 5
        << "Zeile 1: die Spalte „Fach“ steht zweimal da, an Stelle 2 und 7";
    QTest::newRow("a character the data file cannot hold")
        << Header + "Neu;\xC4\x80;A;SS;2030;2\r\n"
        << 5 << "das Zeichen „\u0100“ (U+0100) kann nicht gespeichert werden";
    QTest::newRow("no such file") << QByteArray() << 5 << "plan.csv“ kann nicht gelesen werden: ";
    QTest::newRow("adds a professor") << Header + "Neu;;;;;\r\n" << 0 << "fügt 1 Professor hinzu.";
    QTest::newRow("adds professors and subjects") << Header + "Neu;Chemie;CH;SS;2031;2\r\nAlt;;;;;\r\n"
                                                  << 0 << "fügt 2 Professoren und 1 Fach hinzu.";
    QTest::newRow("changes a subject") << Header + "Prof. Dr. Zeller;Mathematik;MA;WS;2030;3\r\n"
                                       << 0 << "ändert 1 Fach.";
    // Three rows of one existing professor: Mathematik is there already and gets new values, Logik
    // and Statistik are new. That gives 2 subjects added, 1 changed and no professor, so the
    // summary leaves professors out.
    QTest::newRow("adds and changes")
        << Header + "Prof. Dr. Zeller;Mathematik;MA;WS;2030;3\r\nProf. Dr. Zeller;Logik;LO;SS;2030;3\r\n"
                    "Prof. Dr. Zeller;Statistik;ST;SS;2030;3\r\n"
        << 0 << "fügt 2 Fächer hinzu und ändert 1 Fach.";
    // The row repeats the values Mathematik already has, so finding an existing subject is not
    // enough to count as a change.
    QTest::newRow("changes nothing") << Header + "Prof. Dr. Zeller;Mathematik;MA;SS;2020;2\r\n"
                                     << 0 << "Der Import aus „plan.csv“ ändert nichts.";
}

void TstPlanImport::windowSaysWhatTheCommandLineSays()
{
    QFETCH(QByteArray, File);
    QFETCH(int, Code);
    QFETCH(QString, Said);
    TMainFixture F;
    QVERIFY(F.WriteData(DataFileBytes(ThreeProfs())));
    TMainForm *Form = F.Create();
    QVERIFY(F.ShowActive());
    const QString Plan = F.Dir.filePath(QStringLiteral("plan.csv"));
    if (!File.isNull())
        QVERIFY(WriteAllBytes(Plan, File));
    TFileDialogGuard Dialog{Choosing(Plan)};
    // Cancelling keeps the data file as it was for the command line run below. Had the window
    // taken the import, the probe would find the rows already there and report no change.
    F.Answer = platform::idCancel;
    Form->ImportBtn->click();

    const TProgramRun Run = RunSemtaro({"import", Plan, "--probe", "--datei", F.DataPath()}, F.Dir.path(), true);
    QVERIFY2(Run.Code == Code, qPrintable(Describe(Run)));
    const QString Printed = Code == 0 ? Run.Out : Run.Err;
    QVERIFY2(Printed.endsWith('\n') && Printed.contains(Said), qPrintable(Describe(Run)));
    // The newline checked above is cut off. A summary already ends with its full stop and gets the
    // title "Importieren"; an error gets the title "Semtaro" and the full stop that the box adds.
    const QString Expected = Code == 0 ? QStringLiteral("Importieren|") + Printed.chopped(1)
                                       : QStringLiteral("Semtaro|") + Printed.chopped(1) + QLatin1Char('.');
    // Joining both lists proves that exactly one box appeared in all, whether error or question.
    QCOMPARE(F.Errors + F.Questions, QStringList{Expected});
}

// What is unusual but taken shows in the question before anything changes, in the words the command
// line prints on its standard error, and the answer takes it as it is.
void TstPlanImport::importSaysWhatItTakesThoughUnusual()
{
    TMainFixture F;
    QVERIFY(F.WriteData(DataFileBytes(ThreeProfs())));
    TMainForm *Form = F.Create();
    QVERIFY(F.ShowActive());
    const QString Plan = F.Dir.filePath(QStringLiteral("plan.csv"));
    QVERIFY(WriteAllBytes(Plan, Header + "Neu;Chemie;C\tH;7;1899;0\r\n"));
    // The probe has to run before the window imports: afterwards the same row would be in the data
    // file and the summary would differ.
    const TProgramRun Run = RunSemtaro({"import", Plan, "--probe", "--datei", F.DataPath()}, F.Dir.path(), true);
    QVERIFY2(Run.Code == 0, qPrintable(Describe(Run)));
    TFileDialogGuard Dialog{Choosing(Plan)};
    F.Answer = platform::idYes;
    Form->ImportBtn->click();
    QCOMPARE(Run.Err, QStringLiteral("Ungewöhnlich, aber so übernommen:\n"
                                     "Zeile 2, Kürzel: enthält ein Steuerzeichen (U+0009)\n"
                                     "Zeile 2, Start Semester: der Code 7 ist weder 1 (SS) noch 2 (WS)\n"
                                     "Zeile 2, Startjahr: 1899 liegt nicht zwischen 1900 und 9999\n"
                                     "Zeile 2, Intervall: 0 liegt nicht zwischen 1 und 9999\n"));
    // The question is the summary, an empty line and then the warnings, each part without its last
    // newline.
    QCOMPARE(F.Questions,
             QStringList{QStringLiteral("Importieren|") + Run.Out.chopped(1) + "\n\n" + Run.Err.chopped(1)});
    // The odd values must arrive unaltered, with the Tab, the code 7 and the interval 0. The
    // interval 9999999999, by contrast, is an error although its message is worded alike.
    QList<TProfBytes> Expected = ThreeProfs();
    Expected << TProfBytes{"Neu", {{"Chemie", "C\tH", 7, 1899, 0}}};
    QCOMPARE(F.ReadData(), DataFileBytes(Expected));
}

// A big file is read off the window's thread; after half a second its progress shows, and cancelling
// there leaves the model, the list and the data file as they were, with nothing to undo.
void TstPlanImport::cancelOfALongImportChangesNothing()
{
    TMainFixture F;
    QVERIFY(F.WriteData(DataFileBytes(ThreeProfs())));
    TMainForm *Form = F.Create();
    QVERIFY(F.ShowActive());
    const QByteArray Before = F.ReadData();
    const QStringList Listed = F.Captions(0);
    const QString Plan = F.Dir.filePath(QStringLiteral("plan.csv"));
    {
        // The block ends the life of File, which flushes and closes it before the import opens the
        // same path.
        QFile File(Plan);
        QVERIFY(File.open(QIODevice::WriteOnly));
        File.write(Header);
        QByteArray Piece;
        // Three million rows make the reading last longer than the half second before the progress
        // shows. The numbers give 1000 different professor names, while each subject name is
        // different.
        for (int I = 0; I < 3000000; ++I) {
            Piece += "Prof. Dr. Neu " + QByteArray::number(I % 1000) + ";Seminar " + QByteArray::number(I) +
                     ";S;SS;2020;2\r\n";
            // The text goes out in pieces of a little over 1 MiB, so the whole file is not held in
            // memory; the rest is written after the loop.
            if (Piece.size() > (1 << 20)) {
                File.write(Piece);
                Piece.clear();
            }
        }
        File.write(Piece);
    }
    TFileDialogGuard Dialog{Choosing(Plan)};
    // Were the import not cancelled, its question would be answered to take it.
    F.Answer = platform::idYes;
    QElapsedTimer Clock;
    // -1 means that no progress dialog was seen. It also fails the check for at least 500 below,
    // so an import that finishes without showing one cannot pass.
    qint64 ShownAfter = -1;
    QTimer Watch;
    // The click further down blocks until the import ends, so the dialog can be watched only from
    // a timer that fires while the click is still running.
    connect(&Watch, &QTimer::timeout, this, [&] {
        auto *Progress = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
        // Once the time is noted, later ticks do nothing, so Escape is pressed a single time and
        // cannot reach another window.
        if (ShownAfter >= 0 || !Progress || !Progress->isVisible())
            return;
        ShownAfter = Clock.elapsed();
        QTest::keyClick(Progress, Qt::Key_Escape);
    });
    Watch.start(20);
    Clock.start();
    Form->ImportBtn->click();
    Watch.stop();
    // The 20 ms steps of the timer can make the measured time later but not earlier, so a value
    // under 500 means that the dialog really came too soon.
    QVERIFY2(ShownAfter >= 500, qPrintable(QString::number(ShownAfter)));
    QVERIFY(F.Questions.isEmpty());
    QVERIFY(F.Errors.isEmpty());
    QCOMPARE(F.ReadData(), Before);
    QCOMPARE(F.Captions(0), Listed);
    Press(Form, QKeyCombination(Qt::CTRL, Qt::Key_Z));
    QCOMPARE(F.ReadData(), Before);
}

// The real export, opened by a real spreadsheet (LibreOffice Calc) and saved as its "Unicode text"
// (UTF-16 with byte-order mark, Tab, LF), imported by the real program into an empty data file: the
// same data file, professors of one name and a nameless one included.
void TstPlanImport::spreadsheetUnicodeTextComesBack()
{
    const QString Office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    QVERIFY2(!Office.isEmpty(), "LibreOffice (libreoffice-calc-nogui) is not installed");
    QTemporaryDir Dir;
    const QString Data = Dir.filePath(QStringLiteral("options.dat"));
    // These are the cases a round trip could merge or lose: a second professor of the same name, a
    // nameless one without subjects and right after it a nameless one with a subject, besides the
    // unusual semester code 7.
    QList<TProfBytes> Profs = ThreeProfs();
    Profs << TProfBytes{"Prof. Dr. Zeller", {{"Logik", "", 7, 2030, 1}}} << TProfBytes{"", {}}
          << TProfBytes{"", {{"Statistik", "ST", 2, 1999, 6}}};
    QVERIFY(WriteAllBytes(Data, DataFileBytes(Profs)));
    const QString Csv = Dir.filePath(QStringLiteral("plan.csv"));
    const TProgramRun Export = RunSemtaro({"export", Csv, "--datei", Data}, Dir.path());
    QVERIFY2(Export.Code == 0, qPrintable(Describe(Export)));

    QProcess Calc;
    // The office profile lies in the temporary folder, so the user's own settings and a running
    // office do not interfere. 59 and 34 are the character codes of the semicolon and the
    // quotation mark, 9 is that of Tab.
    Calc.start(Office, {"--headless", "-env:UserInstallation=file://" + Dir.filePath(QStringLiteral("office")),
                        "--infilter=CSV:59,34,76,1", "--convert-to", "txt:Text - txt - csv (StarCalc):9,34,65535,1",
                        "--outdir", Dir.filePath(QStringLiteral("out")), Csv});
    QVERIFY(Calc.waitForFinished(120000));
    const QByteArray Text = ReadAllBytes(Dir.filePath(QStringLiteral("out/plan.txt")));
    QVERIFY2(Text.startsWith("\xFF\xFE"), Text.left(16).toHex().constData());
    // In UTF-16 with the low byte first, Tab is the byte 9 followed by a zero byte. The length 2
    // is given because the zero would otherwise end the string.
    QVERIFY(Text.contains(QByteArray("\t\0", 2)));
    const QString Unicode = Dir.filePath(QStringLiteral("plan.txt"));
    QVERIFY(WriteAllBytes(Unicode, Text));

    const QString Empty = Dir.filePath(QStringLiteral("empty.dat"));
    const TProgramRun Import = RunSemtaro({"import", Unicode, "--datei", Empty}, Dir.path());
    QVERIFY2(Import.Code == 0, qPrintable(Describe(Import)));
    QCOMPARE(ReadAllBytes(Empty), DataFileBytes(Profs));
}

// A pipe chosen as the plan file is refused at once: nothing ever writes into it, and a read would wait
// for ever.
void TstPlanImport::importOfAPipeIsRefusedNotWaitedOn()
{
    TMainFixture F;
    QVERIFY(F.WriteData(DataFileBytes(ThreeProfs())));
    TMainForm *Form = F.Create();
    const QByteArray Before = F.ReadData();
    const QString Pipe = F.Dir.filePath(QStringLiteral("plan.csv"));
    // Mode 0600 lets the test's own user open the pipe, so the refusal must come from the kind of
    // file and not from missing rights.
    QCOMPARE(::mkfifo(QFile::encodeName(Pipe).constData(), 0600), 0);
    TFileDialogGuard Dialog{Choosing(Pipe)};
    Form->ImportBtn->click();
    QCOMPARE(F.Errors.size(), 1);
    QVERIFY2(F.Errors[0].contains(QStringLiteral("kann nicht gelesen werden: Das ist keine gewöhnliche Datei, "
                                                 "sondern eine Pipe")),
             qPrintable(F.Errors[0]));
    QVERIFY(F.Questions.isEmpty());
    QCOMPARE(F.ReadData(), Before);
}

void TstPlanImport::exportWritesThePlanWithTheExtension()
{
    TMainFixture F;
    QVERIFY(F.WriteData(DataFileBytes(ThreeProfs())));
    TMainForm *Form = F.Create();
    QString Proposed;
    TFileDialogGuard Dialog{
        [&](platform::TFileDialogKind, const QString &, const QString &Name, const QString &Filter) {
            Proposed = QFileInfo(Name).fileName();
            // The chosen name has no extension, yet the test reads "plan.csv" afterwards: the
            // export has to add the one that belongs to the filter.
            return platform::TFileChoice{F.Dir.filePath(QStringLiteral("plan")), Filter};
        }};
    Form->ExportBtn->click();
    QVERIFY(F.Errors.isEmpty());
    QCOMPARE(Proposed, QStringLiteral("Semtaro-Plan.csv"));
    const QByteArray Csv = ReadAllBytes(F.Dir.filePath(QStringLiteral("plan.csv")));
    QVERIFY(
        Csv.startsWith("\xEF\xBB\xBFProfessor;Fach;K\xC3\xBCrzel;Start Semester;Startjahr;Intervall;Professor-Nr\r\n"));
    QCOMPARE(Csv.count("\r\n"), 5); // the header, two subjects, a professor without, one subject
}

// This creates the QApplication that the windows and qApp need, then runs the private slots.
QTEST_MAIN(TstPlanImport)
#include "tst_planimport.moc"
