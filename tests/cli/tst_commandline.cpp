// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CommandLine.h"
#include "cli/CommandTable.h"
#include "datafile/DataFileLock.h"
#include "model/DataFile.h"
#include "model/DataFileFormat.h"
#include "model/DataFileState.h"
#include "platform/Application.h"
#include "tests/support/DataFileBytes.h"
#include "tests/support/ModelFixture.h"
#include "tests/support/PdfText.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/SshfsMount.h"
#include "tests/support/TestFiles.h"
#include "tests/ui/AusgabeFixture.h"

#include <QtTest>

#include <QDir>
#include <QTemporaryDir>

#include <utility>

// The command line run as a scheduled job runs it: the real program, no display, an almost empty
// environment. Its list, PDF and CSV are what the window makes of the same model, and each exit code
// is reached.

namespace {

using TRun = TProgramRun;

TRun Semtaro(const QStringList &Arguments, const QString &Dir)
{
    return RunSemtaro(Arguments, Dir);
}

// The text a line of a man page shows: a font macro's arguments (".B", ".I" joined by blanks; ".RB",
// ".IR" and the like alternate fonts and are joined without), font changes and escaped dashes resolved.
QString ManLineText(const QString &Line)
{
    QString Text = Line;
    bool Alternating = false;
    if (Line.startsWith('.')) {
        const QString Macro = Line.section(' ', 0, 0);
        Alternating = Macro.size() == 3;
        Text = Line.mid(Macro.size() + 1);
    }
    QStringList Words;
    QString Word;
    bool Quoted = false;
    for (const QChar C : Text) {
        if (C == '"') {
            Quoted = !Quoted;
        } else if (C == ' ' && !Quoted && Line.startsWith('.')) {
            Words << Word;
            Word.clear();
        } else {
            Word += C;
        }
    }
    Words << Word;
    QString Shown = Words.join(Alternating ? QString() : QStringLiteral(" "));
    for (const char *Font : {"\\fB", "\\fI", "\\fR", "\\fP"})
        Shown.remove(QLatin1String(Font));
    return Shown.replace(QLatin1String("\\-"), QLatin1String("-"));
}

// The real program run by bash with Tail after its arguments, as a script runs it: "> /dev/full",
// ">&-" (its standard output closed), "| head -c1". With pipefail, the code is the program's, also
// 141 for a SIGPIPE; its standard error is the test's.
TRun SemtaroInShell(const QStringList &Arguments, const QString &Tail, const QString &Dir)
{
    const QStringList Shell{"-c", "set -o pipefail; \"$0\" \"$@\" " + Tail, qEnvironmentVariable("SEMTARO_PROGRAM")};
    return RunProcess(QStringLiteral("/bin/bash"), Shell + Arguments, Dir, ProgramEnvironment());
}

// The id of a process that has ended and been reaped, so that nothing runs under it.
qint64 GonePid()
{
    QProcess P;
    P.start(QStringLiteral("/bin/true"));
    const qint64 Pid = P.processId();
    P.waitForFinished();
    return Pid;
}

// The folder of a command's run: a data file of one professor, an import file that adds another,
// one with an error.
struct TCommandFolder
{
    explicit TCommandFolder(QByteArray DataBytes = DataFileBytes({{"Weber", {{"Analysis", "AN", 2, 2026, 2}}}}))
        : Data(std::move(DataBytes))
    {
        const QByteArray Header = "Professor;Fach;K\xC3\xBCrzel;Start Semester;Startjahr;Intervall\n";
        Valid = Dir.isValid() && WriteAllBytes(Dir.filePath("options.dat"), Data) &&
                WriteAllBytes(Dir.filePath("good.csv"), Header + "Lang;Physik;PH;SS;2027;2\n") &&
                WriteAllBytes(Dir.filePath("bad.csv"), Header + "Lang;Physik;PH;SS;20x6;2\n");
    }
    QString Path() const { return Dir.path(); }
    QString FilePath(const QString &Name) const { return Dir.filePath(Name); }

    QTemporaryDir Dir;
    const QByteArray Data;
    bool Valid = false;
};

// A plan of so many professors, each with two subjects due in WS 2026/2027, that the export and each
// form of that semester's list are larger than a pipe holds (64 KiB): the program's writes to its
// standard output wait for the reader.
QByteArray ManyProfs()
{
    QList<TProfBytes> Profs;
    for (int I = 0; I < 2500; ++I)
        Profs << TProfBytes{"Prof. Dr. M\xfcller " + QByteArray::number(I),
                            {{"Analysis", "AN", 2, 2026, 2},
                             {"Gr\xf6\xdf"
                              "enordnungen",
                              "GR", 2, 2024, 1}}};
    return DataFileBytes(Profs);
}

// Bytes with the second a PDF or a calendar was made ("/CreationDate (D:20261218051155Z)",
// "DTSTAMP:20261218T051155Z") blanked, and how many such dates there were: the only bytes in which two
// runs of the same command may differ.
std::pair<QByteArray, qsizetype> WithoutMakingTime(QByteArray Bytes)
{
    static const QRegularExpression Date(QStringLiteral("/CreationDate \\(D:[0-9]{14}Z\\)|DTSTAMP:[0-9]{8}T[0-9]{6}Z"));
    qsizetype Count = 0;
    QString Latin = QString::fromLatin1(Bytes);
    for (const QRegularExpressionMatch &M : Date.globalMatch(Latin)) {
        Bytes.replace(M.capturedStart(), M.capturedLength(), QByteArray(M.capturedLength(), '#'));
        ++Count;
    }
    return {Bytes, Count};
}

// The data file as "import good.csv" leaves it, run plainly in a folder of its own.
QByteArray ImportedData()
{
    const TCommandFolder Folder;
    const TRun Run = Semtaro({"import", "good.csv", "--datei", "options.dat"}, Folder.Path());
    return Run.Code == 0 && Folder.Valid ? ReadAllBytes(Folder.FilePath("options.dat")) : QByteArray();
}

} // namespace

class TstCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void listIsWhatTheWindowMakes();
    void exportThenImportGivesTheSameDataFile();
    void exitCodes_data();
    void exitCodes();
    void faceChosen_data();
    void faceChosen();
    void helpInAnyOrder_data();
    void helpInAnyOrder();
    void synopsesAreTheManPages();
    void optionsAnywhere_data();
    void optionsAnywhere();
    void brokenOutput_data();
    void brokenOutput();
    void dashIsTheStandardOutput_data();
    void dashIsTheStandardOutput();
    void writingCommandsRemoveTheirLeftovers_data();
    void writingCommandsRemoveTheirLeftovers();
    void exportKeepsTheUsersLookAlikes();
    void exportOntoSshfs();
};

void TstCommandLine::listIsWhatTheWindowMakes()
{
    QTemporaryDir Dir;
    TModelFixture Model;
    FillWs2011(Model);
    const QString Data = Dir.filePath(QStringLiteral("options.dat"));
    QVERIFY(WriteAllBytes(Data, QByteArray::fromStdString(EncodeProfs(Model.Profs, Model.CurProf, Model.CurFach))));

    // The window: the output window as "Semester auflisten" shows it, saved as PDF and CSV.
    const TSemesterList List = BuildSemesterList(Model.Profs, 1, "WS", 2011);
    TAusgabeForm Form;
    QTimer::singleShot(0, &Form, [&] { Form.BitBtn1->click(); });
    Form.ShowList(List.Lines, List.Entries, "WS 2011/2012");
    Form.SaveAs(Dir.filePath(QStringLiteral("window.pdf")));
    Form.SaveAs(Dir.filePath(QStringLiteral("window.csv")));

    const QStringList Base{QStringLiteral("liste"), QStringLiteral("ws"), QStringLiteral("2011"),
                           QStringLiteral("--datei"), Data};
    const TRun Text = Semtaro(Base, Dir.path());
    QVERIFY2(Text.Code == 0 && Text.Err.isEmpty(), qPrintable(Describe(Text)));
    QStringList Expected;
    for (const TListLine &Line : List.Lines)
        Expected << QString::fromLatin1(Line.Text.c_str());
    QCOMPARE(Text.Out.split('\n'), Expected + QStringList{QString()});

    for (const char *Kind : {"pdf", "csv"}) {
        const QString Name = QStringLiteral("command.") + QLatin1String(Kind);
        const TRun File = Semtaro(Base + QStringList{QStringLiteral("--") + QLatin1String(Kind), Name}, Dir.path());
        QVERIFY2(File.Code == 0 && File.Out.isEmpty() && File.Err.isEmpty(), qPrintable(Describe(File)));
    }
    QCOMPARE(ReadAllBytes(Dir.filePath(QStringLiteral("command.csv"))),
             ReadAllBytes(Dir.filePath(QStringLiteral("window.csv"))));
    const QString Pdf = Dir.filePath(QStringLiteral("command.pdf"));
    const QString WindowPdf = Dir.filePath(QStringLiteral("window.pdf"));
    QCOMPARE(PdfText(Pdf), PdfText(WindowPdf));
    QCOMPARE(PdfLines(Pdf), QStringList{QStringLiteral("Evalutions Liste WS 2011/2012")} + DueIn2011Ws);
    for (const QString &Field : {QStringLiteral("Pages"), QStringLiteral("Page size")})
        QCOMPARE(PdfInfo(Pdf, Field), PdfInfo(WindowPdf, Field));
}

// The whole plan out through "export" and into an empty data file through "import": the same bytes.
void TstCommandLine::exportThenImportGivesTheSameDataFile()
{
    QTemporaryDir Dir;
    TModelFixture Model;
    Model.AddProf("Prof. Dr. J\xfcrgen \"Jupp\" Wei\xdf",
                  {{"Analysis; I", "AN", 1, 2020, 2}, {"=Formel", "", 2, 2021, 4}});
    Model.AddProf("Dr. Ohne F\xe4\x63her");
    const QByteArray Bytes = QByteArray::fromStdString(EncodeProfs(Model.Profs, Model.CurProf, Model.CurFach));
    QVERIFY(WriteAllBytes(Dir.filePath(QStringLiteral("a.dat")), Bytes));

    const TRun Export = Semtaro({"export", "plan.csv", "--datei", "a.dat"}, Dir.path());
    QVERIFY2(Export.Code == 0, qPrintable(Describe(Export)));
    const TRun Probe = Semtaro({"import", "plan.csv", "--probe", "--datei", "b.dat"}, Dir.path());
    QCOMPARE(Probe.Out, QStringLiteral("Der Import aus „plan.csv“ fügt 2 Professoren und 2 Fächer hinzu.\n"));
    QVERIFY(!QFile::exists(Dir.filePath(QStringLiteral("b.dat"))));
    const TRun Import = Semtaro({"import", "plan.csv", "--datei", "b.dat"}, Dir.path());
    QVERIFY2(Import.Code == 0, qPrintable(Describe(Import)));
    QCOMPARE(ReadAllBytes(Dir.filePath(QStringLiteral("b.dat"))), Bytes);
    // Imported again, it changes nothing and writes nothing.
    const TRun Again = Semtaro({"import", "plan.csv", "--datei", "b.dat"}, Dir.path());
    QCOMPARE(Again.Out, QStringLiteral("Der Import aus „plan.csv“ ändert nichts.\n"));
    QCOMPARE(EntriesWithoutSystem(Dir.path()), (QStringList{"a.dat", "b.dat", "plan.csv"}));
}

void TstCommandLine::exitCodes_data()
{
    QTest::addColumn<QStringList>("Arguments");
    QTest::addColumn<int>("Code");
    QTest::addColumn<QString>("Said");
    QTest::newRow("0: the plan of four semesters") << QStringList{"plan", "WS", "2026", "4", "--datei", "options.dat"}
                                                   << 0 << "WS 2026/2027;1\nSS 2027;0\nWS 2027/2028;1\nSS 2028;0\n";
    QTest::newRow("0: the evenest start")
        << QStringList{"vorschlag", "2", "--ab", "WS", "2026", "--datei", "options.dat"} << 0 << "SS 2027\n";
    QTest::newRow("0: from a semester and year as arguments")
        << QStringList{"vorschlag", "2", "WS", "2026", "--datei", "options.dat"} << 0 << "SS 2027\n";
    QTest::newRow("0: --ab with the year joined")
        << QStringList{"vorschlag", "2", "--ab", "WS2026", "--datei", "options.dat"} << 0 << "SS 2027\n";
    QTest::newRow("0: --ab with the year in one argument")
        << QStringList{"vorschlag", "2", "--ab", "WS 2026", "--datei", "options.dat"} << 0 << "SS 2027\n";
    QTest::newRow("0: --ab after the year")
        << QStringList{"vorschlag", "2", "2026", "--ab", "WS", "--datei", "options.dat"} << 0 << "SS 2027\n";
    QTest::newRow("0: a semester with blanks")
        << QStringList{"plan", " ws", "2026", "1", "--datei", "options.dat"} << 0 << "WS 2026/2027;1\n";
    QTest::newRow("2: a year with a plus")
        << QStringList{"plan", "SS", "+2026"} << 2 << "„+2026“ ist keine gültige Angabe für JAHR";
    QTest::newRow("2: --ab and a semester twice")
        << QStringList{"vorschlag", "2", "SS", "2026", "--ab", "WS2026"} << 2 << "Zu viele Angaben";
    QTest::newRow("1: import while the window holds the lock")
        << QStringList{"import", "good.csv", "--datei", "options.dat"} << 1 << QStringLiteral("läuft bereits");
    QTest::newRow("2: no semester") << QStringList{"liste", "XS", "2026"} << 2 << "„XS“ ist kein Semester";
    QTest::newRow("2: an option of another command") << QStringList{"export", "x.csv", "--probe"} << 2 << "--probe";
    QTest::newRow("3: a damaged data file")
        << QStringList{"liste", "WS", "2026", "--datei", "damaged.dat"} << 3 << "Read beyond end of file";
    QTest::newRow("4: a folder that cannot take the output")
        << QStringList{"export", "good.csv/plan.csv", "--datei", "options.dat"} << 4 << "kann nicht gespeichert werden";
    QTest::newRow("2: a negative year") << QStringList{"liste", "WS", "-2026"} << 2
                                        << "„-2026“ ist keine gültige Angabe für JAHR";
    QTest::newRow("2: a negative count") << QStringList{"plan", "WS", "2026", "-4"} << 2
                                         << "„-4“ ist keine gültige Angabe für ANZAHL";
    QTest::newRow("2: a negative interval")
        << QStringList{"vorschlag", "-2", "WS", "2026"} << 2 << "„-2“ ist keine gültige Angabe für INTERVALL";
    QTest::newRow("2: a negative year after --")
        << QStringList{"plan", "--", "WS", "-2026"} << 2 << "„-2026“ ist keine gültige Angabe für JAHR";
    QTest::newRow("2: no value after --pdf")
        << QStringList{"liste", "WS", "2026", "--pdf"} << 2 << "Falscher Aufruf: Nach der Option --pdf fehlt DATEI.";
    QTest::newRow("2: no value after --datei")
        << QStringList{"plan", "WS", "2026", "--datei"} << 2 << "Falscher Aufruf: Nach der Option --datei fehlt PFAD.";
    QTest::newRow("2: a value for a switch")
        << QStringList{"import", "good.csv", "--probe=ja", "--datei", "options.dat"} << 2
        << "Falscher Aufruf: Die Option --probe nimmt keinen Wert: „--probe=ja“.";
    QTest::newRow("2: a value for help") << QStringList{"--help=ja"} << 2 << "Die Option --help nimmt keinen Wert";
    QTest::newRow("2: an unknown option")
        << QStringList{"--farbe", "rot"} << 2 << "Falscher Aufruf: „--farbe“ ist keine Option.";
    QTest::newRow("2: an unknown short option")
        << QStringList{"plan", "-x", "WS", "2026"} << 2 << "Falscher Aufruf: „-x“ ist keine Option.";
    QTest::newRow("2: short options run together")
        << QStringList{"plan", "WS", "2026", "-hv"} << 2 << "Falscher Aufruf: „-hv“ ist keine Option.";
    QTest::newRow("2: an empty --datei") << QStringList{"plan", "WS", "2026", "--datei", ""} << 2
                                         << "Nach der Option --datei fehlt PFAD";
    QTest::newRow("2: an empty --datei=")
        << QStringList{"import", "good.csv", "--datei="} << 2 << "Nach der Option --datei fehlt PFAD";
    QTest::newRow("3: --datei in a folder that is not there, for an import")
        << QStringList{"import", "good.csv", "--datei", "gone/options.dat"} << 3
        << "/gone“ der Datendatei gibt es nicht.";
    QTest::newRow("3: --datei in a folder that is not there, for a list")
        << QStringList{"liste", "WS", "2026", "--datei", "gone/deeper/options.dat"} << 3
        << "/gone/deeper“ der Datendatei gibt es nicht.";
    QTest::newRow("3: --datei under a file")
        << QStringList{"plan", "WS", "2026", "--datei", "options.dat/x.dat"} << 3 << "/options.dat“ ist kein Ordner";
    QTest::newRow("5: an import file with errors") << QStringList{"import", "bad.csv", "--datei", "options.dat"} << 5
                                                   << "Zeile 2, Startjahr: „20x6“ ist keine Zahl";
    QTest::newRow("2: a calendar's semester without its year")
        << QStringList{"kalender", "k.ics", "WS", "--datei", "options.dat"} << 2 << "Es fehlen Angaben.";
    QTest::newRow("2: a calendar of no semester")
        << QStringList{"kalender", "k.ics", "WS", "2026", "0", "--datei", "options.dat"} << 2
        << "„0“ ist keine gültige Angabe für ANZAHL";
    QTest::newRow("2: the board's plan as PDF and printed at once")
        << QStringList{"plan", "WS", "2026", "--pdf", "p.pdf", "--drucken", "--datei", "options.dat"} << 2
        << "Nur eine von --pdf und --drucken.";
    QTest::newRow("4: the board's plan into a folder that cannot take it")
        << QStringList{"plan", "WS", "2026", "--pdf", "good.csv/p.pdf", "--datei", "options.dat"} << 4
        << "Die Datei „good.csv/p.pdf“ kann nicht gespeichert werden";
    QTest::newRow("4: a calendar into a folder that cannot take it")
        << QStringList{"kalender", "good.csv/k.ics", "--datei", "options.dat"} << 4
        << "Die Datei „good.csv/k.ics“ kann nicht gespeichert werden";
}

void TstCommandLine::exitCodes()
{
    QFETCH(QStringList, Arguments);
    QFETCH(int, Code);
    QFETCH(QString, Said);
    QTemporaryDir Dir;
    const QByteArray Data = DataFileBytes({{"Weber", {{"Analysis", "AN", 2, 2026, 2}}}});
    const QByteArray Damaged = Data.left(Data.size() - 3);
    const QByteArray Header = "Professor;Fach;K\xC3\xBCrzel;Start Semester;Startjahr;Intervall\n";
    QVERIFY(WriteAllBytes(Dir.filePath("options.dat"), Data));
    QVERIFY(WriteAllBytes(Dir.filePath("damaged.dat"), Damaged));
    QVERIFY(WriteAllBytes(Dir.filePath("good.csv"), Header + "Lang;Physik;PH;SS;2027;2\n"));
    QVERIFY(WriteAllBytes(Dir.filePath("bad.csv"), Header + "Lang;Physik;PH;SS;20x6;2\n"));
    const QStringList Before = EntriesWithoutSystem(Dir.path());

    // The window's lock on options.dat, taken as the program takes it at its start.
    std::optional<TDataFileLock> Window;
    if (Code == 1) {
        Window.emplace(TDataFilePath::InFolder(platform::FileSystemPath(Dir.path() + '/')));
        QCOMPARE(int(Window->State()), int(TDataFileLock::Held));
    }
    const TRun Run = Semtaro(Arguments, Dir.path());
    QVERIFY2(Run.Code == Code, qPrintable(Describe(Run)));
    QVERIFY2((Code == 0 ? Run.Out : Run.Err).contains(Said), qPrintable(Describe(Run)));
    if (Code == 0)
        QCOMPARE(Run.Out, Said);
    // Nothing changed, nothing copied aside, nothing left behind.
    QCOMPARE(ReadAllBytes(Dir.filePath("options.dat")), Data);
    QCOMPARE(ReadAllBytes(Dir.filePath("damaged.dat")), Damaged);
    Window.reset();
    QCOMPARE(EntriesWithoutSystem(Dir.path()), Before);
}

// One parser for both faces: the window opens when no command, help or version is asked for, whatever the
// order, and Qt's own options of the window are left to it.
void TstCommandLine::faceChosen_data()
{
    QTest::addColumn<QStringList>("Arguments");
    QTest::addColumn<bool>("Window");
    QTest::addColumn<QString>("Language");
    QTest::newRow("nothing") << QStringList{} << true << "";
    QTest::newRow("a language") << QStringList{"--sprache", "en"} << true << "en";
    QTest::newRow("a language with =") << QStringList{"--sprache=de"} << true << "de";
    QTest::newRow("Qt's style") << QStringList{"-style", "windows"} << true << "";
    QTest::newRow("Qt's style with =, then a language")
        << QStringList{"-style=windows", "--sprache", "en"} << true << "en";
    QTest::newRow("a language, then Qt's platform")
        << QStringList{"--sprache", "en", "-platform", "offscreen"} << true << "en";
    QTest::newRow("a language, then help") << QStringList{"--sprache", "en", "--help"} << false << "en";
    QTest::newRow("help, then a language") << QStringList{"-h", "--sprache", "en"} << false << "en";
    QTest::newRow("the version") << QStringList{"--version"} << false << "";
    QTest::newRow("a data file alone: its window") << QStringList{"--datei", "x.dat"} << true << "";
    QTest::newRow("a language, then a data file") << QStringList{"--sprache", "en", "--datei=x.dat"} << true << "en";
    QTest::newRow("a data file with a command") << QStringList{"--datei", "x.dat", "datendatei"} << false << "";
    QTest::newRow("a command after Qt's style")
        << QStringList{"-style", "windows", "plan", "WS", "2026"} << false << "";
    QTest::newRow("an unknown option") << QStringList{"--farbe", "rot"} << false << "";
}

void TstCommandLine::faceChosen()
{
    QFETCH(QStringList, Arguments);
    QFETCH(bool, Window);
    QFETCH(QString, Language);
    const TCommandLine Line(QStringList{"semtaro"} + Arguments);
    QCOMPARE(Line.WantsWindow(), Window);
    QCOMPARE(Line.Language(), Language);
    QCOMPARE(Line.DataFile(), Arguments.join(' ').contains("x.dat") ? QStringLiteral("x.dat") : QString());
}

void TstCommandLine::helpInAnyOrder_data()
{
    QTest::addColumn<QStringList>("Arguments");
    QTest::newRow("--sprache en --help") << QStringList{"--sprache", "en", "--help"};
    QTest::newRow("--help --sprache en") << QStringList{"--help", "--sprache", "en"};
    QTest::newRow("--datei x.dat -h") << QStringList{"--datei", "x.dat", "-h"};
}

void TstCommandLine::helpInAnyOrder()
{
    QFETCH(QStringList, Arguments);
    QTemporaryDir Dir;
    const TRun Run = Semtaro(Arguments, Dir.path());
    QVERIFY2(Run.Code == 0 && Run.Err.isEmpty(), qPrintable(Describe(Run)));
    QVERIFY2(Run.Out.startsWith("Aufruf: semtaro [BEFEHL ...] [OPTIONEN]\n"), qPrintable(Run.Out));
    for (const QString &Line :
         {QStringLiteral("\n  liste SEMESTER JAHR          die Evaluationsliste des Semesters als "
                         "Text, z. B. \"liste WS 2026\"\n"),
          QStringLiteral("\n      --probe                  nur prüfen und berichten, nichts ändern\n"),
          QStringLiteral("\n  5  die Importdatei hat Fehler, oder der Plan würde mit ihr zu groß für diesen Rechner\n"),
          QStringLiteral("\nEine Datei namens - ist ./-.\n")})
        QVERIFY2(Run.Out.contains(Line), qPrintable(Run.Out));
    QCOMPARE(EntriesWithoutSystem(Dir.path()), QStringList{});
}

// The man page's synopsis, rendered from its macros, names each command as the table does.
void TstCommandLine::synopsesAreTheManPages()
{
    QFile Page(QStringLiteral(SEMTARO_MAN_PAGE));
    QVERIFY(Page.open(QIODevice::ReadOnly));
    const QStringList Lines = QString::fromUtf8(Page.readAll()).split('\n');
    const qsizetype Start = Lines.indexOf(QStringLiteral(".SH ÜBERSICHT"));
    QVERIFY(Start >= 0);
    QStringList Rendered{QString()};
    for (qsizetype I = Start + 1; I < Lines.size() && !Lines[I].startsWith(QLatin1String(".SH")); ++I) {
        if (Lines[I] == QLatin1String(".br")) {
            Rendered << QString();
            continue;
        }
        Rendered.back() += (Rendered.back().isEmpty() ? "" : " ") + ManLineText(Lines[I]);
    }
    QStringList Commands;
    for (const QString &Line : Rendered) {
        if (QRegularExpression(QStringLiteral("^semtaro [a-z]")).match(Line).hasMatch())
            Commands << Line;
    }
    QCOMPARE(Commands, CommandSynopses());
}

// The options stand anywhere among a command's arguments, before and after it: every order does what
// the plain one does, to the byte.
void TstCommandLine::optionsAnywhere_data()
{
    QTest::addColumn<QStringList>("Arguments");
    QTest::addColumn<QStringList>("Plain");
    const QStringList Import{"import", "good.csv", "--datei", "options.dat"};
    const QStringList Plan{"plan", "WS", "2026", "3", "--datei", "options.dat"};
    QTest::newRow("import: options first")
        << QStringList{"--sprache", "de", "--datei", "options.dat", "import", "good.csv"} << Import;
    QTest::newRow("import: options last")
        << QStringList{"import", "good.csv", "--datei", "options.dat", "--sprache", "de"} << Import;
    QTest::newRow("import: between the command and its file")
        << QStringList{"--datei", "options.dat", "import", "--sprache=de", "good.csv"} << Import;
    QTest::newRow("import: --datei=") << QStringList{"import", "--datei=options.dat", "good.csv"} << Import;
    QTest::newRow("import: the file after --")
        << QStringList{"--datei", "options.dat", "import", "--", "good.csv"} << Import;
    QTest::newRow("import: after Qt's style")
        << QStringList{"-style", "windows", "import", "good.csv", "--datei", "options.dat"} << Import;
    QTest::newRow("plan: options between the arguments")
        << QStringList{"plan", "WS", "--datei", "options.dat", "2026", "--sprache", "en", "3"} << Plan;
    QTest::newRow("plan: options first") << QStringList{"--datei=options.dat", "plan", "WS", "2026", "3"} << Plan;
}

void TstCommandLine::optionsAnywhere()
{
    QFETCH(QStringList, Arguments);
    QFETCH(QStringList, Plain);
    const TCommandFolder Expected;
    const TCommandFolder Folder;
    QVERIFY(Expected.Valid && Folder.Valid);
    const TRun Reference = Semtaro(Plain, Expected.Path());
    QVERIFY2(Reference.Code == 0 && !Reference.Out.isEmpty() && Reference.Err.isEmpty(),
             qPrintable(Describe(Reference)));

    const TRun Run = Semtaro(Arguments, Folder.Path());
    QVERIFY2(Run.Code == 0 && Run.Err.isEmpty(), qPrintable(Describe(Run)));
    QCOMPARE(Run.Out, Reference.Out);
    QCOMPARE(ReadAllBytes(Folder.FilePath("options.dat")), ReadAllBytes(Expected.FilePath("options.dat")));
    QCOMPARE(EntriesWithoutSystem(Folder.Path()), EntriesWithoutSystem(Expected.Path()));
}

// What a script sees when the standard output cannot take the output: exit 4 and a word on the
// standard error, never 0; a reader that stops early ends the program as any filter ends (SIGPIPE,
// 141 in the shell). The same for a file "-", the standard output, which then leaves no file "-" behind.
// Data is Unchanged, or Imported as the plain import leaves it.
void TstCommandLine::brokenOutput_data()
{
    QTest::addColumn<QStringList>("Arguments");
    QTest::addColumn<QString>("Tail");
    QTest::addColumn<int>("Code");
    QTest::addColumn<QString>("Said");
    QTest::addColumn<bool>("Imported");
    const QString Failed = QStringLiteral("Die Standardausgabe kann nicht geschrieben werden: ");
    // A closed output is never taken by a file or descriptor the program opens: what it prints meets
    // the closed descriptor (in the C locale the program runs in here).
    const QString Closed = Failed + QStringLiteral("Bad file descriptor\n");
    const QStringList Plan{"plan", "WS", "2026", "--datei", "options.dat"};
    const QStringList LongPlan{"plan", "WS", "2026", "10000", "--datei", "options.dat"};
    QTest::newRow("the plan, read whole") << LongPlan << "| cat >/dev/null" << 0 << "" << false;
    QTest::newRow("the plan into a full disk") << Plan << ">/dev/full" << 4 << Failed << false;
    QTest::newRow("a long plan into a full disk") << LongPlan << ">/dev/full" << 4 << Failed << false;
    QTest::newRow("the list into a full disk")
        << QStringList{"liste", "WS", "2026", "--datei", "options.dat"} << ">/dev/full" << 4 << Failed << false;
    QTest::newRow("the help into a full disk") << QStringList{"--help"} << ">/dev/full" << 4 << Failed << false;
    QTest::newRow("the plan to a closed output") << Plan << ">&-" << 4 << Closed << false;
    QTest::newRow("the version to a closed output") << QStringList{"--version"} << ">&-" << 4 << Closed << false;
    QTest::newRow("a probe to a closed output")
        << QStringList{"import", "good.csv", "--probe", "--datei", "options.dat"} << ">&-" << 4 << Closed << false;
    QTest::newRow("an import to a closed output: saved, not reported")
        << QStringList{"import", "good.csv", "--datei", "options.dat"} << ">&-" << 4 << Closed << true;
    const QStringList List{"liste", "WS", "2026", "--datei", "options.dat"};
    const QStringList Export{"export", "-", "--datei", "options.dat"};
    const QStringList ListCsv = List + QStringList{"--csv", "-"};
    const QStringList ListPdf = List + QStringList{"--pdf", "-"};
    QTest::newRow("export - into a full disk") << Export << ">/dev/full" << 4 << Failed << false;
    QTest::newRow("liste --csv - into a full disk") << ListCsv << ">/dev/full" << 4 << Failed << false;
    QTest::newRow("liste --pdf - into a full disk") << ListPdf << ">/dev/full" << 4 << Failed << false;
    QTest::newRow("export - to a closed output") << Export << ">&-" << 4 << Closed << false;
    QTest::newRow("liste --csv - to a closed output") << ListCsv << ">&-" << 4 << Closed << false;
    QTest::newRow("liste --pdf - to a closed output") << ListPdf << ">&-" << 4 << Closed << false;
    QTest::newRow("wrong use into a full disk stays wrong use")
        << QStringList{"liste", "WS", "-2026"} << ">/dev/full" << 2 << "„-2026“" << false;
    QTest::newRow("a reader that stops after one byte") << LongPlan << "| head -c1 >/dev/null" << 141 << "" << false;
}

void TstCommandLine::brokenOutput()
{
    QFETCH(QStringList, Arguments);
    QFETCH(QString, Tail);
    QFETCH(int, Code);
    QFETCH(QString, Said);
    QFETCH(bool, Imported);
    const TCommandFolder Folder;
    QVERIFY(Folder.Valid);
    const QStringList Before = EntriesWithoutSystem(Folder.Path());
    const TRun Run = SemtaroInShell(Arguments, Tail, Folder.Path());
    QVERIFY2(Run.Code == Code, qPrintable(Describe(Run)));
    if (Said.isEmpty())
        QVERIFY2(Run.Err.isEmpty(), qPrintable(Describe(Run)));
    else
        QVERIFY2(Run.Err.contains(Said), qPrintable(Describe(Run)));
    const QByteArray Data = ReadAllBytes(Folder.FilePath("options.dat"));
    QStringList After = Before;
    if (Imported) {
        QVERIFY(Data != Folder.Data);
        QCOMPARE(Data, ImportedData());
        // An import keeps the plan it replaced as a version.
        After << QStringLiteral("options.dat.versionen");
        After.sort();
    } else {
        QCOMPARE(Data, Folder.Data);
    }
    QCOMPARE(EntriesWithoutSystem(Folder.Path()), After);
}

// "-" as the file of "export", "liste --csv", "liste --pdf", "plan --pdf" and "kalender" is the standard output: it
// gets the very bytes the same command writes into a file, and nothing else, and no file "-" is made; "./-" still names
// such a file. Arguments have OUT where the file's name goes.
void TstCommandLine::dashIsTheStandardOutput_data()
{
    QTest::addColumn<QStringList>("Arguments");
    QTest::addColumn<QString>("File");
    const QStringList List{"liste", "WS", "2026", "--datei", "options.dat"};
    QTest::newRow("export -") << QStringList{"export", "OUT", "--datei", "options.dat"} << "plan.csv";
    QTest::newRow("liste --csv -") << List + QStringList{"--csv", "OUT"} << "liste.csv";
    QTest::newRow("liste --pdf -") << List + QStringList{"--pdf", "OUT"} << "liste.pdf";
    QTest::newRow("--csv=- before the command") << QStringList{"--csv=OUT"} + List << "liste.csv";
    QTest::newRow("plan --pdf -") << QStringList{"plan", "WS", "2026", "2", "--pdf", "OUT", "--datei", "options.dat"}
                                  << "plan.pdf";
    QTest::newRow("kalender -") << QStringList{"kalender", "OUT", "WS", "2026", "--datei", "options.dat"} << "plan.ics";
}

void TstCommandLine::dashIsTheStandardOutput()
{
    QFETCH(QStringList, Arguments);
    QFETCH(QString, File);
    const TCommandFolder Folder(ManyProfs());
    QVERIFY(Folder.Valid);
    const auto Writing = [&Arguments](const QString &Name) {
        QStringList Filled = Arguments;
        return Filled.replaceInStrings(QStringLiteral("OUT"), Name);
    };
    // A PDF on the standard output is no text to show when a check fails.
    const auto Said = [](const TRun &Run) {
        return QStringLiteral("exit %1, %2 bytes out, error: %3").arg(Run.Code).arg(Run.OutBytes.size()).arg(Run.Err);
    };

    const TRun ToFile = Semtaro(Writing(File), Folder.Path());
    QVERIFY2(ToFile.Code == 0 && ToFile.Out.isEmpty() && ToFile.Err.isEmpty(), qPrintable(Said(ToFile)));
    const auto [Expected, Dates] = WithoutMakingTime(ReadAllBytes(Folder.FilePath(File)));
    QVERIFY2(Expected.size() > 65536, qPrintable(QString::number(Expected.size())));
    const QStringList Before = EntriesWithoutSystem(Folder.Path());

    const TRun ToOut = Semtaro(Writing(QStringLiteral("-")), Folder.Path());
    QVERIFY2(ToOut.Code == 0 && ToOut.Err.isEmpty(), qPrintable(Said(ToOut)));
    QCOMPARE(EntriesWithoutSystem(Folder.Path()), Before);
    const auto [Out, OutDates] = WithoutMakingTime(ToOut.OutBytes);
    QCOMPARE(OutDates, Dates);
    QCOMPARE(Out, Expected);

    const TRun Named = Semtaro(Writing(QStringLiteral("./-")), Folder.Path());
    QVERIFY2(Named.Code == 0 && Named.Out.isEmpty() && Named.Err.isEmpty(), qPrintable(Said(Named)));
    QCOMPARE(WithoutMakingTime(ReadAllBytes(Folder.FilePath(QStringLiteral("-")))).first, Expected);
}

// What a save of the data file cut short left beside it goes when a command that writes the file
// holds its lock, as at the window's start; a command that only reads, or that may not take the lock,
// leaves it. Another file's leftover is never touched.
void TstCommandLine::writingCommandsRemoveTheirLeftovers_data()
{
    QTest::addColumn<QStringList>("Arguments");
    QTest::addColumn<int>("Code");
    QTest::addColumn<bool>("Removed");
    QTest::newRow("an import") << QStringList{"import", "good.csv", "--datei", "options.dat"} << 0 << true;
    QTest::newRow("an import with errors, which writes nothing")
        << QStringList{"import", "bad.csv", "--datei", "options.dat"} << 5 << false;
    QTest::newRow("a probe") << QStringList{"import", "good.csv", "--probe", "--datei", "options.dat"} << 0 << false;
    QTest::newRow("a list") << QStringList{"liste", "WS", "2026", "--datei", "options.dat"} << 0 << false;
    QTest::newRow("an import while the window holds the lock")
        << QStringList{"import", "good.csv", "--datei", "options.dat"} << 1 << false;
}

void TstCommandLine::writingCommandsRemoveTheirLeftovers()
{
    QFETCH(QStringList, Arguments);
    QFETCH(int, Code);
    QFETCH(bool, Removed);
    const TCommandFolder Folder;
    QVERIFY(Folder.Valid);
    // The window's lock is taken first: its own clean-up at taking it is the window's, not the command's.
    std::optional<TDataFileLock> Window;
    if (Code == 1) {
        Window.emplace(TDataFilePath::InFolder(platform::FileSystemPath(Folder.Path() + '/')));
        QCOMPARE(int(Window->State()), int(TDataFileLock::Held));
    }
    const QString Pid = QString::number(GonePid());
    const QString Leftover = Folder.FilePath("options.dat.tmp-" + Pid + "-0");
    const QString Foreign = Folder.FilePath("other.dat.tmp-" + Pid + "-0");
    QVERIFY(WriteAllBytes(Leftover, "half a save"));
    QVERIFY(WriteAllBytes(Foreign, "half a save of another file"));
    const TRun Run = Semtaro(Arguments, Folder.Path());
    QVERIFY2(Run.Code == Code, qPrintable(Describe(Run)));
    QCOMPARE(QFile::exists(Leftover), !Removed);
    QCOMPARE(ReadAllBytes(Foreign), QByteArray("half a save of another file"));
}

// The export's clean-up in the user's folder leaves a file and a link that only look like what an
// export cut short leaves.
void TstCommandLine::exportKeepsTheUsersLookAlikes()
{
    const TCommandFolder Folder;
    QTemporaryDir Elsewhere;
    QVERIFY(Folder.Valid && Elsewhere.isValid());
    const QString Pid = QString::number(GonePid());
    const QString UsersFile = Folder.FilePath("Bericht.csv.semtaro-export-" + Pid + "-1");
    const QString Link = Folder.FilePath("Bericht.csv.semtaro-export-" + Pid + "-2");
    QVERIFY(WriteAllBytes(UsersFile, "the user's own bytes"));
    QVERIFY(WriteAllBytes(Elsewhere.filePath("target"), "target bytes"));
    QVERIFY(QFile::link(Elsewhere.filePath("target"), Link));
    const QStringList Before = EntriesWithoutSystem(Folder.Path());

    const TRun Run = Semtaro({"export", "Bericht.csv", "--datei", "options.dat"}, Folder.Path());
    QVERIFY2(Run.Code == 0 && Run.Err.isEmpty(), qPrintable(Describe(Run)));
    QStringList After = EntriesWithoutSystem(Folder.Path());
    After.removeOne(QStringLiteral("Bericht.csv"));
    QCOMPARE(After, Before);
    QCOMPARE(ReadAllBytes(UsersFile), QByteArray("the user's own bytes"));
    QVERIFY(QFileInfo(Link).isSymLink());
    QCOMPARE(ReadAllBytes(Elsewhere.filePath("target")), QByteArray("target bytes"));
    QVERIFY(ReadAllBytes(Folder.FilePath("Bericht.csv")).contains("Weber;Analysis;AN;"));
}

// An export onto a shared drive's file system (sshfs: no unnamed files, no marks) writes what it
// writes on a local disk, leaves nothing of its own behind and the user's look-alike where it was.
void TstCommandLine::exportOntoSshfs()
{
    const TSshfsMount Mount;
    if (!Mount.Why().isEmpty())
        QSKIP(qPrintable(Mount.Why()));
    const TCommandFolder Folder;
    QVERIFY(Folder.Valid);
    const QString LookAlike = "Bericht.csv.semtaro-export-" + QString::number(GonePid()) + "-1";
    QVERIFY(WriteAllBytes(Mount.Remote() + "/" + LookAlike, "the user's own bytes"));

    const TRun Local = Semtaro({"export", "Bericht.csv", "--datei", "options.dat"}, Folder.Path());
    QVERIFY2(Local.Code == 0, qPrintable(Describe(Local)));
    const TRun Shared = Semtaro({"export", Mount.Mounted() + "/Bericht.csv", "--datei", "options.dat"}, Folder.Path());
    QVERIFY2(Shared.Code == 0 && Shared.Out.isEmpty() && Shared.Err.isEmpty(), qPrintable(Describe(Shared)));
    QCOMPARE(ReadAllBytes(Mount.Remote() + "/Bericht.csv"), ReadAllBytes(Folder.FilePath("Bericht.csv")));
    QCOMPARE(EntriesWithoutSystem(Mount.Remote()), (QStringList{"Bericht.csv", LookAlike}));
    QCOMPARE(ReadAllBytes(Mount.Remote() + "/" + LookAlike), QByteArray("the user's own bytes"));
}

QTEST_MAIN(TstCommandLine)
#include "tst_commandline.moc"
