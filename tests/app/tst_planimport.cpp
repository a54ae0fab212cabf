// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Language.h"
#include "app/MainUnit.h"
#include "controls/ButtonsXP.h"
#include "model/PlanCsv.h"
#include "platform/FileDialogs.h"
#include "platform/ReportView.h"
#include "tests/support/MainFixture.h"
#include "tests/support/ProgramRun.h"

#include <QtTest>

#include <sys/stat.h>

// "Importieren..." and "Exportieren..." in the main window: the file dialog, the preview before anything
// changes, the errors, and the import as one step that undo takes back whole.

namespace {

const QByteArray Header = "Professor;Fach;K\xC3\xBCrzel;Start Semester;Startjahr;Intervall\r\n";

bool WriteBytes(const QString &Path, const QByteArray &Bytes)
{
    QFile File(Path);
    return File.open(QIODevice::WriteOnly) && File.write(Bytes) == Bytes.size();
}

// A file dialog that always chooses Path, with the filter it was offered.
platform::TFileDialogHook Choosing(const QString &Path)
{
    return [Path](platform::TFileDialogKind, const QString &, const QString &, const QString &Filter) {
        return platform::TFileChoice{Path, Filter};
    };
}

void Press(TMainForm *Form, QKeyCombination Key)
{
    QApplication::setActiveWindow(Form);
    QTest::keyClick(Form, Key.key(), Key.keyboardModifiers());
}

} // namespace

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
    void importOfAPipeIsRefusedNotWaitedOn();
    void exportWritesThePlanWithTheExtension();
};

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

void TstPlanImport::importShowsWhatItDoesAndIsOneStep()
{
    QFETCH(int, Answer);
    TMainFixture F;
    QVERIFY(F.WriteData(DataFileBytes(ThreeProfs())));
    TMainForm *Form = F.Create();
    QVERIFY(F.ShowActive());
    const QByteArray Before = F.ReadData();
    const QString Plan = F.Dir.filePath(QStringLiteral("plan.csv"));
    QVERIFY(WriteBytes(Plan, Header + "Prof. Dr. Zeller;Mathematik;MA;WS;2030;3\r\n"
                                      "Neu;Chemie;CH;SS;2031;2\r\n"
                                      "Neu;Biologie;;WS;2031;4\r\n"));
    QStringList Asked;
    TFileDialogGuard Dialog{
        [&](platform::TFileDialogKind Kind, const QString &Caption, const QString &, const QString &Filter) {
            Asked << QStringLiteral("%1|%2|%3")
                         .arg(Kind == platform::TFileDialogKind::Open ? "open" : "save", Caption, Filter);
            return platform::TFileChoice{Plan, Filter};
        }};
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
    QList<TProfBytes> Expected = ThreeProfs();
    Expected[0].Faecher[0] = {"Mathematik", "MA", 2, 2030, 3};
    Expected << TProfBytes{"Neu", {{"Chemie", "CH", 1, 2031, 2}, {"Biologie", "", 2, 2031, 4}}};
    QCOMPARE(F.ReadData(), DataFileBytes(Expected));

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
    QVERIFY(WriteBytes(Plan, Header + "Neu;Chemie;CH;SS;20x6;2\r\n;Physik;PH;XS;2031;2\r\n"));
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
    QTest::addColumn<QByteArray>("File"); // nothing written when null
    QTest::addColumn<int>("Code");        // of the command line
    QTest::addColumn<QString>("Said");    // in what the command line says
    QTest::newRow("no header") << QByteArray("\n\n") << 5 << "Zeile 3: die Kopfzeile fehlt";
    QTest::newRow("columns missing") << QByteArray("Professor;Fach\n") << 5 << "die Spalte „Kürzel“ fehlt";
    QTest::newRow("quote never closed") << Header + "\"Neu;Chemie;CH;SS;2030;2\r\n"
                                        << 5 << "ein Anführungszeichen wird nicht geschlossen";
    QTest::newRow("no name, no semester, no number, out of range")
        << Header + ";Physik;PH;XS;20x6;0\r\n"
        << 5 << "Zeile 2, Intervall: 0 liegt nicht zwischen 1 und 9999";
    QTest::newRow("control character, missing values") << Header + "Neu;Ch\x07"
                                                                   "emie;;;;\r\n"
                                                       << 5 << "enthält ein Steuerzeichen (U+0007)";
    QTest::newRow("a character the data file cannot hold")
        << Header + "Neu;\xC4\x80;A;SS;2030;2\r\n"
        << 5 << "das Zeichen „\u0100“ (U+0100) kann nicht gespeichert werden";
    QTest::newRow("no such file") << QByteArray() << 5 << "plan.csv“ kann nicht gelesen werden: ";
    QTest::newRow("adds a professor") << Header + "Neu;;;;;\r\n" << 0 << "fügt 1 Professor hinzu.";
    QTest::newRow("adds professors and subjects") << Header + "Neu;Chemie;CH;SS;2031;2\r\nAlt;;;;;\r\n"
                                                  << 0 << "fügt 2 Professoren und 1 Fach hinzu.";
    QTest::newRow("changes a subject") << Header + "Prof. Dr. Zeller;Mathematik;MA;WS;2030;3\r\n"
                                       << 0 << "ändert 1 Fach.";
    QTest::newRow("adds and changes")
        << Header + "Prof. Dr. Zeller;Mathematik;MA;WS;2030;3\r\nProf. Dr. Zeller;Logik;LO;SS;2030;3\r\n"
                    "Prof. Dr. Zeller;Statistik;ST;SS;2030;3\r\n"
        << 0 << "fügt 2 Fächer hinzu und ändert 1 Fach.";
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
        QVERIFY(WriteBytes(Plan, File));
    TFileDialogGuard Dialog{Choosing(Plan)};
    F.Answer = platform::idCancel;
    Form->ImportBtn->click();

    const TProgramRun Run = RunSemtaro({"import", Plan, "--probe", "--datei", F.DataPath()}, F.Dir.path(), true);
    QVERIFY2(Run.Code == Code, qPrintable(Describe(Run)));
    const QString Printed = Code == 0 ? Run.Out : Run.Err;
    QVERIFY2(Printed.endsWith('\n') && Printed.contains(Said), qPrintable(Describe(Run)));
    const QString Expected = Code == 0 ? QStringLiteral("Importieren|") + Printed.chopped(1)
                                       : QStringLiteral("Semtaro|") + Printed.chopped(1) + QLatin1Char('.');
    QCOMPARE(F.Errors + F.Questions, QStringList{Expected});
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
            return platform::TFileChoice{F.Dir.filePath(QStringLiteral("plan")), Filter};
        }};
    Form->ExportBtn->click();
    QVERIFY(F.Errors.isEmpty());
    QCOMPARE(Proposed, QStringLiteral("Semtaro-Plan.csv"));
    const QByteArray Csv = ReadAllBytes(F.Dir.filePath(QStringLiteral("plan.csv")));
    QVERIFY(Csv.startsWith("\xEF\xBB\xBF" + Header));
    QCOMPARE(Csv.count("\r\n"), 5); // the header, two subjects, a professor without, one subject
}

QTEST_MAIN(TstPlanImport)
#include "tst_planimport.moc"
