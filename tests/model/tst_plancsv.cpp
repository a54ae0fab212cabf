// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/DataFileFormat.h"
#include "model/PlanCsv.h"
#include "output/ImportTexts.h"
#include "tests/support/ModelFixture.h"

#include <QRandomGenerator>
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

QStringList WarningTexts(const TPlanImport &Import)
{
    QStringList Out;
    for (const TCsvError &E : Import.Warnings)
        Out << CsvErrorText(E);
    return Out;
}

// Text as UTF-16 in the byte order given, with its byte-order mark, as a spreadsheet's "Unicode text".
QByteArray Utf16(const QString &Text, bool BigEndian)
{
    QByteArray Out = BigEndian ? QByteArray("\xFE\xFF", 2) : QByteArray("\xFF\xFE", 2);
    for (const QChar C : Text) {
        const char High = char(C.unicode() >> 8), Low = char(C.unicode() & 0xFF);
        Out += BigEndian ? QByteArray(1, High) + Low : QByteArray(1, Low) + High;
    }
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
    void importTakesTheUnusualWithAWarning_data();
    void importTakesTheUnusualWithAWarning();
    void exportThenImportGivesEveryDataFileBack_data();
    void exportThenImportGivesEveryDataFileBack();
    void numberedImportMeetsProfessorsAndSubjectsInTurn();
    void mergeAddsAndChangesButNeverRemoves();
    void importGroupsEachProfessorsRows();
};

void TstPlanCsv::exportWritesTheRowsAsSpreadsheetsReadThem()
{
    TModelFixture M;
    M.AddProf("Dr. M\xfcller", {{"Analysis", "AN", 1, 2020, 2}, {"Say \"hi\"; now", "", 2, 2021, 4}});
    M.AddProf("=Weber");
    M.AddProf("", {{"Alt", "A\t", 7, 1899, 0}});
    const QByteArray Expected = "\xEF\xBB\xBF"
                                "Professor;Fach;K\xC3\xBCrzel;Start Semester;Startjahr;Intervall;Professor-Nr\r\n"
                                "Dr. M\xC3\xBCller;Analysis;AN;SS;2020;2;1\r\n"
                                "Dr. M\xC3\xBCller;\"Say \"\"hi\"\"; now\";;WS;2021;4;1\r\n"
                                "'=Weber;;;;;;2\r\n"
                                ";Alt;A\t;7;1899;0;3\r\n";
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
    // A spreadsheet's "Unicode text": UTF-16 with its byte-order mark, Tab between the cells, CRLF.
    const QString Tabbed = QStringLiteral("Professor\tFach\tKürzel\tStart Semester\tStartjahr\tIntervall\r\n"
                                          "Dr. Müller\tAnalysis\tAN\tSS\t2020\t2\r\n"
                                          "Dr. Müller\tLineare Algebra\t\tWS\t2021\t4\r\n"
                                          "Weber\t\t\t\t\t\r\n");
    QTest::newRow("UTF-16 little endian, Tab") << Utf16(Tabbed, false) << Two;
    QTest::newRow("UTF-16 big endian, Tab") << Utf16(Tabbed, true) << Two;
    QTest::newRow("CR alone as the line end")
        << QByteArray("Professor;Fach;K\xFCrzel;Start Semester;Startjahr;Intervall\r"
                      "Dr. M\xFCller;Analysis;AN;SS;2020;2\r"
                      "Dr. M\xFCller;\"Lineare\rAlgebra\";;WS;2021;4\r"
                      "Weber;;;;;\r")
        << Latin1({"P Dr. M\xfcller", "  F Analysis|AN|1|2020|2", "  F Lineare\nAlgebra||2|2021|4", "P Weber"});
    // The export's own column: the rows of a number are one professor, a row without one goes to the
    // first professor of its name.
    QTest::newRow("numbered: two of one name, one without a name, a subject twice, a row without a number")
        << QByteArray("Professor;Fach;K\xC3\xBCrzel;Start Semester;Startjahr;Intervall;Professor-Nr\n"
                      "Weber;Logik;L;SS;2020;2;1\n"
                      "Weber;Logik;L;WS;2021;3;1\n"
                      ";;;;;;2\n"
                      "Weber;;;;;;3\n"
                      "Weber;Physik;PH;SS;2020;2;\n")
        << QStringList{"P Weber", "  F Logik|L|1|2020|2", "  F Logik|L|2|2021|3", "  F Physik|PH|1|2020|2", "P ",
                       "P Weber"};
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
                    ";Fach;F;SS;2020;2\n"
                    "E;\xC5\x82\xC3\xB3"
                    "d\xC5\xBA;F;SS;2020;2\n"
                    "F;Fach;F;;;\n"
                    "G;Fach;F;SS;99999999999;3000000000\n"
                    "D,E,F,WS,2001,3\n"
                    "H;\xC2\x80;;SS;2020;2\n"
        << QStringList{"Zeile 2, Start Semester: „XS“ ist weder SS noch WS",
                       "Zeile 3, Startjahr: „20x6“ ist keine Zahl",
                       "Zeile 4, Professor: der Name fehlt",
                       "Zeile 5, Fach: das Zeichen „ł“ (U+0142) kann nicht gespeichert werden",
                       "Zeile 6, Start Semester: der Wert fehlt",
                       "Zeile 6, Startjahr: der Wert fehlt",
                       "Zeile 6, Intervall: der Wert fehlt",
                       "Zeile 7, Startjahr: 99999999999 liegt nicht zwischen 1900 und 9999",
                       "Zeile 7, Intervall: 3000000000 liegt nicht zwischen 1 und 9999",
                       "Zeile 8: die Zeile hat nur 1 von 6 Zellen",
                       "Zeile 9, Fach: enthält ein Steuerzeichen (U+0080)"};
    QTest::newRow("a zero character, which the data file cannot give back")
        << Header + QByteArray("A\0B;;;;;\n", 9)
        << QStringList{"Zeile 2, Professor: enthält ein Steuerzeichen (U+0000)"};
    QTest::newRow("a Windows-1252 header over UTF-8 rows")
        << QByteArray("Professor;Fach;K\xFCrzel;Start Semester;Startjahr;Intervall\nJos\xC3\xA9;;;;;\n")
        << QStringList{"Zeile 1: das Byte FC an Stelle 17 ist nicht UTF-8"};
    QTest::newRow("a Windows-1252 row under a UTF-8 header")
        << Header + "Weber;;;;;\nJos\xE9;;;;;\n"
        << QStringList{"Zeile 3: das Byte E9 an Stelle 4 ist nicht UTF-8"};
    QTest::newRow("UTF-8 by its byte-order mark, a byte that is not")
        << QByteArray("\xEF\xBB\xBFProfessor;Fach;K\xFCrzel;Start Semester;Startjahr;Intervall\r\n")
        << QStringList{"Zeile 1: das Byte FC an Stelle 17 ist nicht UTF-8"};
    const QString Tabbed = QStringLiteral("Professor\tFach\tKürzel\tStart Semester\tStartjahr\tIntervall\r\nA");
    QTest::newRow("UTF-16 cut off in a character")
        << Utf16(Tabbed, false) + 'B'
        << QStringList{QStringLiteral("Zeile 2: ab Byte %1 der Datei steht kein gültiges UTF-16")
                           .arg(Utf16(Tabbed, false).size() + 1)};
    QTest::newRow("UTF-16 with half a surrogate pair")
        << Utf16(Tabbed + QChar(0xD800) + QStringLiteral("\t\t\t\t\t\r\n"), true)
        << QStringList{QStringLiteral("Zeile 2: ab Byte %1 der Datei steht kein gültiges UTF-16")
                           .arg(Utf16(Tabbed, true).size() + 1)};
    QTest::newRow("a column named twice")
        << QByteArray("Professor;Fach;K\xC3\xBCrzel;Start Semester;Startjahr;Intervall;fach\n")
        << QStringList{"Zeile 1: die Spalte „Fach“ steht zweimal da, an Stelle 2 und 7"};
    const QByteArray Numbered = "Professor;Fach;K\xC3\xBCrzel;Start Semester;Startjahr;Intervall;Professor-Nr\n";
    QTest::newRow("a professor's number with two names, a number that is none")
        << Numbered + "A;;;;;;1\nB;;;;;;1\nC;;;;;;x\nD;;;;;;0\nE;;;;;\n"
        << QStringList{"Zeile 3, Professor-Nr: die Nummer 1 gehört schon zu „A“ (Zeile 2)",
                       "Zeile 4, Professor-Nr: „x“ ist keine Zahl",
                       "Zeile 5, Professor-Nr: 0 liegt nicht zwischen 1 und 2147483647",
                       "Zeile 6: die Zeile hat nur 6 von 7 Zellen"};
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

void TstPlanCsv::importTakesTheUnusualWithAWarning_data()
{
    QTest::addColumn<QByteArray>("File");
    QTest::addColumn<QStringList>("Expected");
    QTest::addColumn<QStringList>("Warnings");
    const QByteArray Header = "Professor;Fach;K\xC3\xBCrzel;Start Semester;Startjahr;Intervall\n";
    QTest::newRow("a stored semester code, a year and an interval outside the usual")
        << Header + "A;Fach;F;7;1899;0\nA;Alt;;-3;-2147483648;2147483647\n"
        << QStringList{"P A", "  F Fach|F|7|1899|0", "  F Alt||-3|-2147483648|2147483647"}
        << QStringList{"Zeile 2, Start Semester: der Code 7 ist weder 1 (SS) noch 2 (WS)",
                       "Zeile 2, Startjahr: 1899 liegt nicht zwischen 1900 und 9999",
                       "Zeile 2, Intervall: 0 liegt nicht zwischen 1 und 9999",
                       "Zeile 3, Start Semester: der Code -3 ist weder 1 (SS) noch 2 (WS)",
                       "Zeile 3, Startjahr: -2147483648 liegt nicht zwischen 1900 und 9999",
                       "Zeile 3, Intervall: 2147483647 liegt nicht zwischen 1 und 9999"};
    QTest::newRow("control characters: Tab, a line break, a byte Windows-1252 has no character for")
        << QByteArray("Professor;Fach;K\xFCrzel;Start Semester;Startjahr;Intervall\n"
                      "A\x81\x9D;\"zwei\nZeilen\";\tT;SS;2020;2\n")
        << Latin1({"P A\x81\x9D", "  F zwei\nZeilen|\tT|1|2020|2"})
        << QStringList{"Zeile 2, Professor: enthält ein Steuerzeichen (U+0081)",
                       "Zeile 2, Fach: enthält ein Steuerzeichen (U+000A)",
                       "Zeile 2, Kürzel: enthält ein Steuerzeichen (U+0009)"};
    QTest::newRow("a professor without a name, in a numbered file")
        << QByteArray("Professor;Fach;K\xC3\xBCrzel;Start Semester;Startjahr;Intervall;Professor-Nr\n;;;;;;1\n")
        << QStringList{"P "} << QStringList{"Zeile 2, Professor: der Name fehlt"};
}

// What the data file holds and a load keeps is taken as it is; the warnings say what is unusual.
void TstPlanCsv::importTakesTheUnusualWithAWarning()
{
    QFETCH(QByteArray, File);
    QFETCH(QStringList, Expected);
    QFETCH(QStringList, Warnings);
    const TPlanImport Import = ReadPlanCsv(File.toStdString());
    QCOMPARE(ErrorTexts(Import), QStringList());
    QCOMPARE(Lines(Import.Profs), Expected);
    QCOMPARE(WarningTexts(Import), Warnings);
}

namespace {

// A data file of Profs professors made from Seed: names and abbreviations of any bytes but zero (often
// empty, often repeated), any codes and numbers, subjects that come twice.
QByteArray RandomDataFile(quint32 Seed, int Profs)
{
    QRandomGenerator Random(Seed);
    const auto Text = [&Random] {
        switch (Random.bounded(6)) {
        case 0:
            return QByteArray();
        case 1:
            return QByteArray("Weber");
        case 2:
            return QByteArray(int(Random.bounded(1, 4)), ' ');
        default: {
            QByteArray T;
            for (int I = Random.bounded(1, 12); I > 0; --I)
                T += char(Random.bounded(1, 256));
            return T;
        }
        }
    };
    const auto Number = [&Random]() -> std::int32_t {
        switch (Random.bounded(4)) {
        case 0:
            return std::int32_t(Random.generate());
        case 1:
            return Random.bounded(-3, 4);
        default:
            return Random.bounded(1900, 2100);
        }
    };
    QList<TProfBytes> List;
    for (int P = 0; P < Profs; ++P) {
        TProfBytes Prof{Text(), {}};
        for (int F = Random.bounded(0, 5); F > 0; --F) {
            if (!Prof.Faecher.isEmpty() && Random.bounded(4) == 0)
                Prof.Faecher << Prof.Faecher.back();
            else
                Prof.Faecher << TFachBytes{Text(), Text(), Number(), Number(), Number()};
        }
        List << Prof;
    }
    return DataFileBytes(List);
}

} // namespace

void TstPlanCsv::exportThenImportGivesEveryDataFileBack_data()
{
    QTest::addColumn<QByteArray>("Data");
    QTest::newRow("no professor") << DataFileBytes({});
    QTest::newRow("a nameless professor without subjects") << DataFileBytes({{"", {}}, {"Weber", {}}});
    QTest::newRow("a nameless professor with subjects")
        << DataFileBytes({{"", {{"Logik", "L", 1, 2020, 2}}}, {"", {{"Logik", "L", 1, 2020, 2}}}});
    QTest::newRow("two professors of one name") << DataFileBytes(
        {{"Weber", {{"Logik", "L", 1, 2020, 2}}}, {"Lang", {}}, {"Weber", {{"Physik", "", 2, 2021, 4}}}});
    QTest::newRow("one subject twice with other values") << DataFileBytes(
        {{"Weber", {{"Logik", "L", 1, 2020, 2}, {"Physik", "", 2, 2021, 4}, {"Logik", "L", 2, 2030, 3}}}});
    QTest::newRow("codes, years and intervals the load keeps") << DataFileBytes(
        {{"Weber", {{"A", "", 0, 1899, 0}, {"B", "", 3, 10000, -1}, {"C", "", -2147483647 - 1, -5, 2147483647}}}});
    QTest::newRow("control characters and the bytes without a character") << DataFileBytes(
        {{"\t\x01\x1F\x7F", {{"\r", "\n", 1, 2020, 2}, {"\r\n\"", "\x81\x8D\x8F\x90\x9D", 2, 2020, 2}}}});
    QTest::newRow("blanks around names, formulas, quotes, separators") << DataFileBytes(
        {{" Weber ", {{"'", "=1", 1, 2020, 2}, {"\";\"", ",\t", 2, 2020, 2}}}, {"   ", {}}, {"\t", {}}});
    for (quint32 Seed = 1; Seed <= 40; ++Seed)
        QTest::addRow("random model %u", Seed) << RandomDataFile(Seed, int(Seed % 7) * 3);
}

// For every data file a load takes, the export imported into an empty data file gives the same bytes,
// in the same order, and imported into the model it came from changes nothing.
void TstPlanCsv::exportThenImportGivesEveryDataFileBack()
{
    QFETCH(QByteArray, Data);
    TModelFixture Original;
    DecodeProfs(Data.toStdString(), Original.Profs, Original.CurFach);
    const std::string Csv = PlanToCsv(Original.Profs);
    const TPlanImport Import = ReadPlanCsv(Csv);
    QCOMPARE(ErrorTexts(Import), QStringList());
    QVERIFY(Import.Numbered);

    TModelFixture Copy;
    ApplyPlanMerge(Copy.Profs, Copy.CurProf, Copy.CurFach, PlanMerge(Copy.Profs, Import.Profs, Import.Numbered));
    QCOMPARE(QByteArray::fromStdString(EncodeProfs(Copy.Profs, Copy.CurProf, Copy.CurFach)),
             QByteArray::fromStdString(EncodeProfs(Original.Profs, Original.CurProf, Original.CurFach)));
    QVERIFY(PlanMerge(Original.Profs, Import.Profs, Import.Numbered).Empty());
}

// A numbered file meets the model's professors of a name, and a professor's subjects of a name and
// abbreviation, one after the other: the second Weber of the file is the second of the model.
void TstPlanCsv::numberedImportMeetsProfessorsAndSubjectsInTurn()
{
    TModelFixture M;
    M.AddProf("Weber", {{"Logik", "L", 1, 2020, 2}, {"Logik", "L", 1, 2020, 2}});
    M.AddProf("Weber", {{"Physik", "PH", 1, 2020, 2}});
    const TPlanImport Import =
        ReadPlanCsv("Professor;Fach;K\xC3\xBCrzel;Start Semester;Startjahr;Intervall;Professor-Nr\n"
                    "Weber;Logik;L;SS;2020;2;1\n"
                    "Weber;Logik;L;WS;2022;3;1\n"
                    "Weber;Logik;L;WS;2023;3;1\n"
                    "Weber;Physik;PH;WS;2020;2;2\n"
                    "Weber;;;;;;3\n");
    QCOMPARE(ErrorTexts(Import), QStringList());
    const TPlanMerge Merge = PlanMerge(M.Profs, Import.Profs, Import.Numbered);
    QCOMPARE(int(Merge.Changed.size()), 2);
    QCOMPARE(Lines({Merge.Changed[0].After}),
             (QStringList{"P Weber", "  F Logik|L|1|2020|2", "  F Logik|L|2|2022|3", "  F Logik|L|2|2023|3"}));
    QCOMPARE(Merge.Changed[1].Row, 1u);
    QCOMPARE(Lines({Merge.Changed[1].After}), (QStringList{"P Weber", "  F Physik|PH|2|2020|2"}));
    QCOMPARE(Lines(Merge.Added), QStringList{"P Weber"});
    QCOMPARE(Merge.ChangedFaecher, std::size_t(2));
    QCOMPARE(Merge.AddedFaecher, std::size_t(1));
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
