// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/DataFileBytes.h"
#include "tests/support/PdfText.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestFiles.h"

#include <QtTest>

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>

// The board's document ("plan ... --pdf") and the calendar ("kalender") made by the real program: the
// document holds every semester and every due evaluation that "liste" names for it, in its order; the
// calendar's days come from the settings of the user and of the machine, and a bad value is named with
// its file and ignored.

namespace {

// Professors of one name, umlauts, a subject without abbreviation and one due every semester, over
// enough semesters that the document takes more than one page.
QByteArray Plan()
{
    QList<TProfBytes> Profs{
        {"Prof. J\xfcrgen M\xfcller", {{"Analysis", "AN", 1, 2027, 2}, {"Statistik", "", 2, 2027, 3}}},
        {"Dr. Anna Sch\xf6n", {{"Lineare Algebra, Teil 1", "LA1", 1, 2027, 1}}},
        {"Weber", {{"Logik", "LO", 2, 2026, 4}}},
        {"Weber", {{"Logik", "LO", 1, 2027, 1}}},
    };
    for (int I = 0; I < 12; ++I)
        Profs << TProfBytes{"Prof. Nr. " + QByteArray::number(I), {{"Fach " + QByteArray::number(I), "", 1, 2027, 2}}};
    return DataFileBytes(Profs);
}

// The PDF's lines as laid out on its pages (pdftotext -layout), blanks collapsed, empty lines dropped: a
// heading and the count at its right end are one line.
QStringList LayoutLines(const QString &Path)
{
    QProcess P;
    P.start(QStringLiteral("pdftotext"), {"-layout", "-enc", "UTF-8", Path, "-"});
    if (!P.waitForFinished(30000) || P.exitCode() != 0)
        return {};
    QStringList Lines;
    static const QRegularExpression LineEnd(QStringLiteral("[\n\f]"));
    for (const QString &Line : QString::fromUtf8(P.readAllStandardOutput()).split(LineEnd))
        if (!Line.trimmed().isEmpty())
            Lines << Line.simplified();
    return Lines;
}

// A run in Dir with configuration folders of Dir's own: the user's in "home-config", the machine's in
// "etc-xdg".
TProgramRun Run(const QStringList &Arguments, const QTemporaryDir &Dir)
{
    QProcessEnvironment Env = ProgramEnvironment();
    Env.insert("HOME", Dir.path());
    Env.insert("XDG_CONFIG_HOME", Dir.filePath("home-config"));
    Env.insert("XDG_CONFIG_DIRS", Dir.filePath("etc-xdg"));
    return RunProcess(qEnvironmentVariable("SEMTARO_PROGRAM"), Arguments, Dir.path(), Env);
}

bool WriteSettings(const QTemporaryDir &Dir, const QString &Folder, const QByteArray &Text)
{
    if (Text.isNull())
        return true;
    return QDir().mkpath(Dir.filePath(Folder + "/Semtaro")) &&
           WriteAllBytes(Dir.filePath(Folder + "/Semtaro/Semtaro.conf"), Text);
}

// The calendar's event days, in the order of the file.
QStringList EventDays(const QByteArray &Calendar)
{
    QStringList Days;
    for (const QByteArray &Line : Calendar.split('\n'))
        if (Line.startsWith("DTSTART;VALUE=DATE:"))
            Days << QString::fromLatin1(Line.mid(19).trimmed());
    return Days;
}

} // namespace

class TstPlanCommands : public QObject
{
    Q_OBJECT

private slots:
    void documentHoldsEveryList();
    void calendarDaysFromSettings_data();
    void calendarDaysFromSettings();
    void madeWhileAnotherCopyEdits_data();
    void madeWhileAnotherCopyEdits();
};

void TstPlanCommands::documentHoldsEveryList()
{
    if (!MissingPdfTools().isEmpty())
        QSKIP(qPrintable("missing: " + MissingPdfTools().join(' ')));
    QTemporaryDir Dir;
    QVERIFY(WriteAllBytes(Dir.filePath("options.dat"), Plan()));
    const TProgramRun Made = Run({"plan", "SS", "2027", "12", "--pdf", "plan.pdf", "--datei", "options.dat"}, Dir);
    QVERIFY2(Made.Code == 0 && Made.Out.isEmpty() && Made.Err.isEmpty(), qPrintable(Describe(Made)));
    const QString Pdf = Dir.filePath("plan.pdf");
    const QStringList Lines = LayoutLines(Pdf);
    QVERIFY(!Lines.isEmpty());
    QCOMPARE(Lines.first(), "Evaluationsplan SS 2027 bis WS 2032/2033");
    QCOMPARE(PdfInfo(Pdf, "Title"), "Evaluationsplan SS 2027 bis WS 2032/2033");
    QCOMPARE(PdfInfo(Pdf, "Page size"), "595 x 842 pts (A4)");
    QVERIFY(Lines.contains("Erstellt am " + QDate::currentDate().toString("dd.MM.yyyy") +
                           " aus der Datendatei options.dat"));

    // Each semester's heading, its count and its lines in the order "liste" lists them, one after the other.
    qsizetype At = 0;
    qsizetype Total = 0;
    int Year = 2027;
    for (int K = 0; K < 12; ++K) {
        const bool Summer = K % 2 == 0;
        const QString Name = Summer ? QString("SS %1").arg(Year) : QString("WS %1/%2").arg(Year).arg(Year + 1);
        const TProgramRun List =
            Run({"liste", Summer ? "SS" : "WS", QString::number(Year), "--csv", "-", "--datei", "options.dat"}, Dir);
        QVERIFY2(List.Code == 0, qPrintable(Describe(List)));
        QStringList Expected;
        for (const QString &Row : List.Out.split("\r\n").mid(1, -1)) {
            if (Row.isEmpty())
                continue;
            const QStringList Cells = Row.split(';');
            const QString Fach = Cells[1].startsWith('"') ? Cells[1].mid(1, Cells[1].size() - 2) : Cells[1];
            Expected << Cells[0] + " – " + Fach + (Cells[2].isEmpty() ? QString() : " (" + Cells[2] + ")");
        }
        const QString Count = Expected.isEmpty()     ? QString("keine Evaluation fällig")
                              : Expected.size() == 1 ? QString("1 Evaluation fällig")
                                                     : QString("%1 Evaluationen fällig").arg(Expected.size());
        At = Lines.indexOf(Name + ' ' + Count, At);
        QVERIFY2(At >= 0, qPrintable(Name + ' ' + Count));
        QStringList Section;
        for (qsizetype I = At + 1; I < Lines.size() && Section.size() < Expected.size(); ++I)
            if (!Lines[I].startsWith("Seite "))
                Section << Lines[I];
        QCOMPARE(Section, Expected);
        Total += Expected.size();
        if (!Summer)
            ++Year;
    }
    QVERIFY(Total > 60);
    const QString Pages = PdfInfo(Pdf, "Pages");
    QVERIFY(Pages.toInt() >= 2);
    QVERIFY(Lines.contains("Seite 1 von " + Pages));
    QVERIFY(Lines.contains("Seite " + Pages + " von " + Pages));
}

void TstPlanCommands::calendarDaysFromSettings_data()
{
    QTest::addColumn<QByteArray>("User");    // null: no file
    QTest::addColumn<QByteArray>("Machine"); // null: no file
    QTest::addColumn<QStringList>("Days");   // of the events of SS 2027 and WS 2027/2028
    QTest::addColumn<QStringList>("Said");   // on the standard error, one a line; {FILE} the file's path
    const QStringList Defaults{"20270401", "20271001"};
    QTest::newRow("no settings") << QByteArray() << QByteArray() << Defaults << QStringList();
    QTest::newRow("the user's days") << QByteArray("[Kalender]\nSommersemester=03-15\nWintersemester=09-30\n")
                                     << QByteArray() << QStringList{"20270315", "20270930"} << QStringList();
    QTest::newRow("the machine's days") << QByteArray()
                                        << QByteArray("[Kalender]\nSommersemester=04-12\nWintersemester=10-14\n")
                                        << QStringList{"20270412", "20271014"} << QStringList();
    QTest::newRow("the user's before the machine's, key by key")
        << QByteArray("[Kalender]\nWintersemester=10-16\n")
        << QByteArray("[Kalender]\nSommersemester=04-12\nWintersemester=10-14\n") << QStringList{"20270412", "20271016"}
        << QStringList();
    QTest::newRow("a bad user's value, the machine's taken")
        << QByteArray("[Kalender]\nSommersemester=13-01\n") << QByteArray("[Kalender]\nSommersemester=04-12\n")
        << QStringList{"20270412", "20271001"}
        << QStringList{"„Sommersemester=13-01“ in „{USER}“ ist kein Tag (MM-TT) jedes Jahres und wird nicht beachtet."};
    QTest::newRow("bad values everywhere, the defaults taken")
        << QByteArray("[Kalender]\nWintersemester=Oktober\n") << QByteArray("[Kalender]\nWintersemester=02-29\n")
        << Defaults
        << QStringList{
               "„Wintersemester=Oktober“ in „{USER}“ ist kein Tag (MM-TT) jedes Jahres und wird nicht beachtet.",
               "„Wintersemester=02-29“ in „{MACHINE}“ ist kein Tag (MM-TT) jedes Jahres und wird nicht beachtet."};
    QTest::newRow("the data file's choice beside them")
        << QByteArray("[General]\nDatendatei=options.dat\n\n[Kalender]\nSommersemester=4-2\n") << QByteArray()
        << QStringList{"20270402", "20271001"} << QStringList();
}

void TstPlanCommands::calendarDaysFromSettings()
{
    QFETCH(QByteArray, User);
    QFETCH(QByteArray, Machine);
    QFETCH(QStringList, Days);
    QFETCH(QStringList, Said);
    QTemporaryDir Dir;
    QVERIFY(WriteAllBytes(Dir.filePath("options.dat"), DataFileBytes({{"Weber", {{"Analysis", "AN", 1, 2027, 1}}}})));
    QVERIFY(WriteSettings(Dir, "home-config", User));
    QVERIFY(WriteSettings(Dir, "etc-xdg", Machine));
    const TProgramRun Made = Run({"kalender", "k.ics", "SS", "2027", "2", "--datei", "options.dat"}, Dir);
    QVERIFY2(Made.Code == 0 && Made.Out.isEmpty(), qPrintable(Describe(Made)));
    QCOMPARE(EventDays(ReadAllBytes(Dir.filePath("k.ics"))), Days);
    QString Expected = Said.isEmpty() ? QString() : Said.join('\n') + '\n';
    Expected.replace("{USER}", Dir.filePath("home-config/Semtaro/Semtaro.conf"));
    Expected.replace("{MACHINE}", Dir.filePath("etc-xdg/Semtaro/Semtaro.conf"));
    QCOMPARE(Made.Err, Expected);
}

QTEST_GUILESS_MAIN(TstPlanCommands)
void TstPlanCommands::madeWhileAnotherCopyEdits_data()
{
    QTest::addColumn<QStringList>("Arguments");
    QTest::addColumn<QString>("Output");
    QTest::newRow("plan --pdf") << QStringList{"plan", "SS", "2027", "4", "--pdf", "out.pdf", "--datei", "options.dat"}
                                << "out.pdf";
    QTest::newRow("kalender") << QStringList{"kalender", "out.ics", "SS", "2027", "--datei", "options.dat"}
                              << "out.ics";
}

// Both outputs only read the plan: made while another machine's window holds the data file, as a
// window that only looks makes them, they neither wait for its lock nor touch it or the data file.
void TstPlanCommands::madeWhileAnotherCopyEdits()
{
    QFETCH(QStringList, Arguments);
    QFETCH(QString, Output);
    QTemporaryDir Dir;
    const QByteArray Data = Plan();
    const QByteArray Lock = "4242\nSemtaro\nhostB\n0123456789abcdef\nkollegin\n" +
                            QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toUtf8() + "\nwindow\n5a5a5a\n";
    QVERIFY(WriteAllBytes(Dir.filePath("options.dat"), Data) && WriteAllBytes(Dir.filePath("options.dat.lock"), Lock));
    const QStringList Before = VisibleEntries(Dir.path());

    const TProgramRun Made = Run(Arguments, Dir);

    QVERIFY2(Made.Code == 0 && Made.Err.isEmpty(), qPrintable(Describe(Made)));
    QVERIFY(ReadAllBytes(Dir.filePath(Output)).size() > 100);
    QCOMPARE(ReadAllBytes(Dir.filePath("options.dat")), Data);
    QCOMPARE(ReadAllBytes(Dir.filePath("options.dat.lock")), Lock);
    QStringList After = VisibleEntries(Dir.path());
    After.removeAll(Output);
    After.removeAll(QStringLiteral("home-config"));
    QCOMPARE(After, Before);
}

#include "tst_plancommands.moc"
