// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/PlanCsv.h"
#include "output/ImportTexts.h"
#include "tests/support/ModelFixture.h"

#include <QtTest>

// The whole plan to and from a spreadsheet file: the export's bytes, what the import accepts from
// spreadsheet programs, every error it reports (in the words both faces say it), and how it merges into
// the model.

namespace {

// A plan as lines, one per professor and subject: "P name" and "  F name|kürzel|code|year|interval",
// strings shown as Windows-1252.
QStringList Lines(const std::vector<TProfValues> &Profs)
{
    QStringList Out;
    for (const TProfValues &P : Profs) {
        Out << "P " + QString::fromLatin1(P.Name.c_str());
        for (const TFachValues &F : P.Faecher)
            Out << QString("  F %1|%2|%3|%4|%5")
                       .arg(QString::fromLatin1(F.Name.c_str()), QString::fromLatin1(F.Kuerzel.c_str()))
                       .arg(F.Semester)
                       .arg(F.StartJahr)
                       .arg(F.Interval);
    }
    return Out;
}

// Expected lines written with Windows-1252 bytes, as Lines shows them.
QStringList Latin1(std::initializer_list<const char *> Texts)
{
    QStringList Out;
    for (const char *T : Texts)
        Out << QString::fromLatin1(T);
    return Out;
}

QStringList ErrorTexts(const TPlanImport &Import)
{
    QStringList Out;
    for (const TCsvError &E : Import.Errors)
        Out << CsvErrorText(E);
    return Out;
}

// A model with what a CSV file makes hard: umlauts, quotes, the separator, a line break-free comma,
// a name a spreadsheet takes for a formula, an apostrophe, a professor without subjects.
void FillAwkward(TModelFixture &M)
{
    M.AddProf("Prof. Dr. J\xfcrgen \"Jupp\" Wei\xdf",
              {{"Analysis; Teil 1", "AN1", 1, 2020, 2}, {"=SUMME(A1)", "", 2, 2021, 4}});
    M.AddProf("Dr. M\xfcller, Anna");
    M.AddProf("'Tis", {{"-Logik", "@L", 2, 1900, 9999}, {"'", "+", 1, 9999, 1}});
    M.AddProf("\x80uro \x84Zitat\x93", {{"\xc4rger mit \xdc", "\xd6", 2, 2008, 3}});
    // A name of blanks only, without subjects: its row must not read as a row of empty cells.
    M.AddProf("   ");
}

} // namespace

class TstPlanCsv : public QObject
{
    Q_OBJECT

private slots:
    void exportWritesTheRowsAsSpreadsheetsReadThem();
    void exportThenImportChangesNothing();
    void importAcceptsWhatSpreadsheetsWrite_data();
    void importAcceptsWhatSpreadsheetsWrite();
    void importReportsEveryError_data();
    void importReportsEveryError();
    void mergeAddsAndChangesButNeverRemoves();
    void importGroupsEachProfessorsRows();
};

void TstPlanCsv::exportWritesTheRowsAsSpreadsheetsReadThem()
{
    TModelFixture M;
    M.AddProf("Dr. M\xfcller", {{"Analysis", "AN", 1, 2020, 2}, {"Say \"hi\"; now", "", 2, 2021, 4}});
    M.AddProf("=Weber");
    const QByteArray Expected = "\xEF\xBB\xBF"
                                "Professor;Fach;K\xC3\xBCrzel;Start Semester;Startjahr;Intervall\r\n"
                                "Dr. M\xC3\xBCller;Analysis;AN;SS;2020;2\r\n"
                                "Dr. M\xC3\xBCller;\"Say \"\"hi\"\"; now\";;WS;2021;4\r\n"
                                "'=Weber;;;;;\r\n";
    QCOMPARE(QByteArray::fromStdString(PlanToCsv(M.Profs)), Expected);
}

// Exported and imported into an empty model, the plan gives the same data file bytes; imported into
// the model it came from, it changes nothing.
void TstPlanCsv::exportThenImportChangesNothing()
{
    TModelFixture Original;
    FillAwkward(Original);
    const std::string Csv = PlanToCsv(Original.Profs);
    const TPlanImport Import = ReadPlanCsv(Csv);
    QCOMPARE(ErrorTexts(Import), QStringList());

    TModelFixture Copy;
    const TPlanMerge Merge = PlanMerge(Copy.Profs, Import.Profs);
    for (const TProfValues &P : Merge.Added)
        AddProf(Copy.Profs, Copy.CurProf, Copy.CurFach, P.Name, P.Faecher);
    QCOMPARE(EncodeProfs(Copy.Profs, Copy.CurProf, Copy.CurFach),
             EncodeProfs(Original.Profs, Original.CurProf, Original.CurFach));
    QVERIFY(PlanMerge(Original.Profs, Import.Profs).Empty());
}

void TstPlanCsv::importAcceptsWhatSpreadsheetsWrite_data()
{
    QTest::addColumn<QByteArray>("File");
    QTest::addColumn<QStringList>("Expected");
    const QStringList Two =
        Latin1({"P Dr. M\xfcller", "  F Analysis|AN|1|2020|2", "  F Lineare Algebra||2|2021|4", "P Weber"});

    // LibreOffice Calc, "Text CSV" with its defaults: comma, UTF-8 without byte-order mark, LF, quotes
    // only where a cell needs them.
    QTest::newRow("LibreOffice: comma, UTF-8, LF")
        << QByteArray("Professor,Fach,K\xC3\xBCrzel,Start Semester,Startjahr,Intervall\n"
                      "Dr. M\xC3\xBCller,Analysis,AN,SS,2020,2\n"
                      "Dr. M\xC3\xBCller,Lineare Algebra,,WS,2021,4\n"
                      "Weber,,,,,\n")
        << Two;
    // Excel on a German desktop, "CSV UTF-8": semicolon, byte-order mark, CRLF.
    QTest::newRow("Excel: CSV UTF-8, semicolon, BOM, CRLF")
        << QByteArray("\xEF\xBB\xBFProfessor;Fach;K\xC3\xBCrzel;Start Semester;Startjahr;Intervall\r\n"
                      "Dr. M\xC3\xBCller;Analysis;AN;SS;2020;2\r\n"
                      "Dr. M\xC3\xBCller;Lineare Algebra;;WS;2021;4\r\n"
                      "Weber;;;;;\r\n")
        << Two;
    // Excel on a German desktop, "CSV (Trennzeichen-getrennt)": Windows-1252.
    QTest::newRow("Excel: Windows-1252, semicolon, CRLF")
        << QByteArray("Professor;Fach;K\xFCrzel;Start Semester;Startjahr;Intervall\r\n"
                      "Dr. M\xFCller;Analysis;AN;SS;2020;2\r\n"
                      "Dr. M\xFCller;Lineare Algebra;;WS;2021;4\r\n"
                      "Weber;;;;;\r\n")
        << Two;
    QTest::newRow("tab, columns in another order and case, extra columns")
        << QByteArray("INTERVALL\tBemerkung\tprofessor\tstartjahr\tKÜRZEL\tFach\tstart semester\n"
                      "2\tneu\tDr. M\xC3\xBCller\t2020\tAN\tAnalysis\tss\n"
                      "4\t\tDr. M\xC3\xBCller\t2021\t\tLineare Algebra\tWs\n"
                      "\t\tWeber\t\t\t\t\n")
        << Two;
    QTest::newRow("quoted fields, doubled quotes, a note over several lines, empty lines")
        << QByteArray(
               "\n\"Professor\";Fach;K\xC3\xBCrzel;Start Semester;Startjahr;Intervall;Notiz\r\n"
               "\r\n"
               "\"Dr. \"\"Doc\"\" M\xC3\xBCller\";\"Analysis; I\";AN;SS;2020;2;\"erste Zeile\r\nzweite Zeile\"\r\n"
               ";;;;;;\r\n"
               "Weber;;;;;;\r\n")
        << Latin1({"P Dr. \"Doc\" M\xfcller", "  F Analysis; I|AN|1|2020|2", "P Weber"});
    QTest::newRow("a quoted name of blanks is a name, a row of blank cells is skipped")
        << QByteArray("Professor;Fach;K\xC3\xBCrzel;Start Semester;Startjahr;Intervall\n"
                      "\"  \";;;;;\n"
                      "  ; \t;;;;\n"
                      "\"\";\"\";;;;\n"
                      "Weber;;;;;\n")
        << QStringList{"P   ", "P Weber"};
    QTest::newRow("formula guard taken off, numbers with blanks, a repeated subject takes the later values")
        << QByteArray("Professor;Fach;K\xC3\xBCrzel;Start Semester;Startjahr;Intervall\n"
                      "'=Weber;'-Logik;'@L; WS ; 2020 ;3\n"
                      "'=Weber;'-Logik;'@L;SS;2022;2\n"
                      "'Tis;;;;;\n")
        << QStringList{"P =Weber", "  F -Logik|@L|2|2020|3", "  F -Logik|@L|1|2022|2", "P 'Tis"};
}

void TstPlanCsv::importAcceptsWhatSpreadsheetsWrite()
{
    QFETCH(QByteArray, File);
    QFETCH(QStringList, Expected);
    const TPlanImport Import = ReadPlanCsv(File.toStdString());
    QCOMPARE(ErrorTexts(Import), QStringList());
    QCOMPARE(Lines(Import.Profs), Expected);
}

void TstPlanCsv::importReportsEveryError_data()
{
    QTest::addColumn<QByteArray>("File");
    QTest::addColumn<QStringList>("Errors");
    const QByteArray Header = "Professor;Fach;K\xC3\xBCrzel;Start Semester;Startjahr;Intervall\n";
    QTest::newRow("empty file") << QByteArray("\n\n") << QStringList{"Zeile 3: die Kopfzeile fehlt"};
    QTest::newRow("columns missing") << QByteArray("Professor;Fach;Jahr\n")
                                     << QStringList{"Zeile 1: die Spalte „Kürzel“ fehlt",
                                                    "Zeile 1: die Spalte „Start Semester“ fehlt",
                                                    "Zeile 1: die Spalte „Startjahr“ fehlt",
                                                    "Zeile 1: die Spalte „Intervall“ fehlt"};
    QTest::newRow("every kind of row error, each with its line")
        << Header + "A;Fach;F;XS;2020;2\n"
                    "B;Fach;F;SS;20x6;2\n"
                    "C;Fach;F;WS;1899;0\n"
                    ";Fach;F;SS;2020;2\n"
                    "D;\"zwei\nZeilen\";F;SS;2020;2\n"
                    "E;\xC5\x82\xC3\xB3"
                    "d\xC5\xBA;F;SS;2020;2\n"
                    "F;Fach;F;;;\n"
                    "G;Fach;F;SS;99999999999;10000\n"
        << QStringList{"Zeile 2, Start Semester: „XS“ ist weder SS noch WS",
                       "Zeile 3, Startjahr: „20x6“ ist keine Zahl",
                       "Zeile 4, Startjahr: 1899 liegt nicht zwischen 1900 und 9999",
                       "Zeile 4, Intervall: 0 liegt nicht zwischen 1 und 9999",
                       "Zeile 5, Professor: der Name fehlt",
                       "Zeile 6, Fach: enthält ein Steuerzeichen (U+000A)",
                       "Zeile 8, Fach: das Zeichen „ł“ (U+0142) kann nicht gespeichert werden",
                       "Zeile 9, Start Semester: der Wert fehlt",
                       "Zeile 9, Startjahr: der Wert fehlt",
                       "Zeile 9, Intervall: der Wert fehlt",
                       "Zeile 10, Startjahr: 99999999999 liegt nicht zwischen 1900 und 9999",
                       "Zeile 10, Intervall: 10000 liegt nicht zwischen 1 und 9999"};
    QTest::newRow("a control character of Windows-1252's unassigned bytes")
        << QByteArray("Professor;Fach;K\xFCrzel;Start Semester;Startjahr;Intervall\nA\x81;;;;;\n")
        << QStringList{"Zeile 2, Professor: enthält ein Steuerzeichen (U+0081)"};
    QTest::newRow("a quote never closed") << Header + "A;\"offen;F;SS;2020;2\nB;;;;;\n"
                                          << QStringList{"Zeile 2: ein Anführungszeichen wird nicht geschlossen"};
}

// A file with errors yields no professor at all, and every error names its line, column and reason.
void TstPlanCsv::importReportsEveryError()
{
    QFETCH(QByteArray, File);
    QFETCH(QStringList, Errors);
    const TPlanImport Import = ReadPlanCsv(File.toStdString());
    QCOMPARE(ErrorTexts(Import), Errors);
    QVERIFY(Import.Profs.empty());
}

void TstPlanCsv::mergeAddsAndChangesButNeverRemoves()
{
    TModelFixture M;
    M.AddProf("Weber", {{"Analysis", "AN", 1, 2020, 2}, {"Logik", "L", 2, 2021, 4}});
    M.AddProf("Weber", {{"Zweiter", "Z", 1, 2020, 2}});
    M.AddProf("Lang", {{"Physik", "PH", 1, 2019, 2}});
    const QByteArray Before = QByteArray::fromStdString(EncodeProfs(M.Profs, M.CurProf, M.CurFach));
    const TPlanImport Import = ReadPlanCsv("Professor;Fach;K\xC3\xBCrzel;Start Semester;Startjahr;Intervall\n"
                                           "Neu;Chemie;CH;WS;2030;2\n"
                                           "Weber;Analysis;AN;WS;2022;3\n"
                                           "Weber;Analysis;AX;SS;2022;3\n"
                                           "Lang;Physik;PH;SS;2019;2\n"
                                           "Neu;Biologie;BI;SS;2020;1\n"
                                           "Neu;Chemie;CH;SS;2031;4\n"
                                           "Neu;Alte Chemie;AC;SS;2020;1\n"
                                           "Neu;Neue Chemie;NC;SS;2020;1\n"
                                           "Neu;Chemie;CX;SS;2020;1\n"
                                           "Leer;;;;;\n");
    QCOMPARE(ErrorTexts(Import), QStringList());
    const TPlanMerge Merge = PlanMerge(M.Profs, Import.Profs);

    // The first Weber takes the new values of Analysis and a new subject; Logik stays; the second
    // Weber and Lang (the same values) are not touched; two professors come at the end, in file order.
    // A new professor's subject that comes twice keeps its first place and takes its last values;
    // subjects alike in their name's length and end, or in their name alone, stay apart.
    QCOMPARE(int(Merge.Changed.size()), 1);
    QCOMPARE(Merge.Changed[0].Row, 0u);
    QCOMPARE(Lines({Merge.Changed[0].After}),
             (QStringList{"P Weber", "  F Analysis|AN|2|2022|3", "  F Logik|L|2|2021|4", "  F Analysis|AX|1|2022|3"}));
    QCOMPARE(Lines(Merge.Added),
             (QStringList{"P Neu", "  F Chemie|CH|1|2031|4", "  F Biologie|BI|1|2020|1", "  F Alte Chemie|AC|1|2020|1",
                          "  F Neue Chemie|NC|1|2020|1", "  F Chemie|CX|1|2020|1", "P Leer"}));
    QCOMPARE(Merge.AddedProfs, std::size_t(2));
    QCOMPARE(Merge.AddedFaecher, std::size_t(6));
    QCOMPARE(Merge.ChangedFaecher, std::size_t(1));
    QCOMPARE(QByteArray::fromStdString(EncodeProfs(M.Profs, M.CurProf, M.CurFach)), Before);
}

// A professor's rows need not follow one another: 300 professors, each with a row in the first half
// of the file and one in the second, are 300 professors with two subjects each, in the order of their
// first rows. Names that differ only at their start or end stay apart.
void TstPlanCsv::importGroupsEachProfessorsRows()
{
    std::string File = "Professor;Fach;K\xC3\xBCrzel;Start Semester;Startjahr;Intervall\n";
    const auto Name = [](int P) { return (P % 2 ? "Prof. " : "Dr. ") + std::to_string(P) + " Meier"; };
    for (const char *Fach : {"Analysis", "Logik"}) {
        for (int P = 0; P < 300; ++P)
            File += Name(P) + ";" + Fach + ";;SS;2020;2\n";
    }
    const TPlanImport Import = ReadPlanCsv(File);
    QCOMPARE(ErrorTexts(Import), QStringList());
    QCOMPARE(int(Import.Profs.size()), 300);
    for (int P = 0; P < 300; ++P) {
        QCOMPARE(Import.Profs[std::size_t(P)].Name, Name(P));
        QCOMPARE(Import.Profs[std::size_t(P)].Faecher.size(), std::size_t(2));
        QCOMPARE(Import.Profs[std::size_t(P)].Faecher[1].Name, std::string("Logik"));
    }
}

QTEST_APPLESS_MAIN(TstPlanCsv)
#include "tst_plancsv.moc"
