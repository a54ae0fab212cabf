// SPDX-License-Identifier: GPL-3.0-or-later
// "Speichern unter..." in the output window: the PDF against the job "Drucken" sends to a private CUPS
// queue, the CSV against the due entries, and a folder that cannot take the file.
#include "AusgabeFixture.h"
#include "PrintServer.h"

#include "controls/ButtonsXP.h"
#include "platform/FileDialogs.h"
#include "system/ReplacementFile.h"
#include "tests/support/HookGuards.h"
#include "tests/support/PdfText.h"
#include "tests/support/SmallTmpfs.h"
#include "tests/support/TestFiles.h"
#include "tests/support/UmaskGuard.h"
#include "tests/support/cups/PrivateCups.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// What a file dialog was asked and what it answered.
struct TAsked
{
    QString Caption, Proposed, Filter;
};

mode_t BitsOf(const QString &Path)
{
    struct stat Info;
    return ::stat(QFile::encodeName(Path).constData(), &Info) == 0 ? Info.st_mode & 07777 : 0;
}

// What kind of file Bytes are: "PDF", "CSV" or "?".
QString KindOf(const QByteArray &Bytes)
{
    if (Bytes.startsWith("%PDF"))
        return QStringLiteral("PDF");
    if (Bytes.startsWith("\xEF\xBB\xBFProfessor;"))
        return QStringLiteral("CSV");
    return QStringLiteral("?");
}

const QString PdfFilter = QStringLiteral("PDF-Dateien (*.pdf)");
const QString CsvFilter = QStringLiteral("CSV-Dateien (*.csv)");

} // namespace

class TestAusgabeSave : public TPrintServerTest
{
    Q_OBJECT

private:
    // Shows List (with its entries as the main window hands them over) and presses "Speichern
    // unter...", the file dialog answering Answer with the filter Chosen; when Print is set, presses
    // "Drucken" first. Returns what the dialog was asked.
    TAsked SaveWhileShown(const TSemesterList &List, const std::string &Semester, const QString &Answer,
                          bool Print = false, const QString &Chosen = {})
    {
        TAsked Asked;
        TFileDialogGuard Dialog{[&](platform::TFileDialogKind Kind, const QString &Caption, const QString &Proposed,
                                    const QString &Filter) {
            if (Kind == platform::TFileDialogKind::Save)
                Asked = {Caption, Proposed, Filter};
            return platform::TFileChoice{Answer, Chosen};
        }};
        bool Shown = false;
        QTimer::singleShot(0, Form.get(), [&] {
            Shown = Form->isVisible() && Form->IsModalShowing();
            if (Print)
                Form->BitBtn2->click();
            Form->SaveBtn->click();
            Form->BitBtn1->click();
        });
        Form->ShowList(List.Lines, List.Entries, Semester);
        if (!Shown)
            qWarning("the window was not shown");
        return Asked;
    }

private slots:
    // The new button is made last and takes no role of OK; its place in the tab order is checked by
    // tst_ausgabe's tabChain.
    void buttonComesLastWithoutRole()
    {
        QCOMPARE(Form->SaveBtn->text(), QStringLiteral("Speichern unter..."));
        QCOMPARE(Form->DefaultButton(), Form->BitBtn1);
        QVERIFY(Form->SaveBtn->Default() == false);
        const QList<platform::TButton *> Buttons = Form->findChildren<platform::TButton *>();
        QCOMPARE(Buttons.last(), Form->SaveBtn);
        QVERIFY(Form->SaveBtn->geometry().left() > Form->BitBtn2->geometry().right());
    }

    // The PDF holds the text of the job "Drucken" prints, page for page.
    void pdfHoldsThePrintedText_data()
    {
        QTest::addColumn<int>("Kind");
        QTest::newRow("list of the winter semester 2011") << 0;
        QTest::newRow("list of an empty model") << 1;
        QTest::newRow("150 lines over several pages") << 2;
    }

    void pdfHoldsThePrintedText()
    {
        QFETCH(int, Kind);
        TModelFixture Model;
        if (Kind == 0)
            FillWs2011(Model);
        TSemesterList List = BuildSemesterList(Model.Profs, 1, "WS", 2011);
        if (Kind == 2) {
            List.Lines.clear();
            for (int I = 1; I <= 150; ++I)
                List.Lines.push_back({"Zeile " + std::to_string(1000 + I), Black12});
        }
        QTemporaryDir Dir;
        const QString Path = Dir.filePath(QStringLiteral("Liste.pdf"));
        const int Before = int(Cups->Jobs().size());
        SaveWhileShown(List, "WS 2011/2012", Path, true);
        QCOMPARE(BoxTexts(), QStringList{});
        QVERIFY(Cups->WaitForJobs(Before + 1));
        const QString Printed = PdfText(Cups->Jobs()[Before].Document);
        QVERIFY(!Printed.isEmpty());
        QCOMPARE(PdfText(Path), Printed);
        QCOMPARE(PdfInfo(Path, QStringLiteral("Pages")),
                 PdfInfo(Cups->Jobs()[Before].Document, QStringLiteral("Pages")));
        if (Kind == 0)
            QCOMPARE(PdfLines(Path), QStringList{QStringLiteral("Evalutions Liste WS 2011/2012")} + DueIn2011Ws);
        // Nothing but the file is left in the folder.
        QCOMPARE(EntriesWithoutSystem(Dir.path()), QStringList{QStringLiteral("Liste.pdf")});
    }

    // One row per due entry after the header, quoted where a field needs it, in UTF-8 with a BOM.
    void csvHoldsTheDueEntries_data()
    {
        QTest::addColumn<QByteArray>("Prof");
        QTest::addColumn<QByteArray>("Fach");
        QTest::addColumn<QByteArray>("Kuerzel");
        QTest::addColumn<QByteArray>("Row");
        QTest::newRow("umlauts, no abbreviation")
            << QByteArray("Prof. Dr. J\xF6rg M\xFCller")
            << QByteArray("Gr\xF6\xDF"
                          "en")
            << QByteArray() << QByteArray("Prof. Dr. Jörg Müller;Größen;;WS 2026/2027");
        QTest::newRow("separator in a field") << QByteArray("Dr. A") << QByteArray("Mess; Regel") << QByteArray("MR")
                                              << QByteArray("Dr. A;\"Mess; Regel\";MR;WS 2026/2027");
        QTest::newRow("quotes in a field") << QByteArray("Dr. \"Bee\" B") << QByteArray("Chemie") << QByteArray("C\"H")
                                           << QByteArray("\"Dr. \"\"Bee\"\" B\";Chemie;\"C\"\"H\";WS 2026/2027");
        QTest::newRow("names a spreadsheet would run as formulas")
            << QByteArray("=HYPERLINK(\"x\")") << QByteArray("-Minus") << QByteArray("@P")
            << QByteArray("\"'=HYPERLINK(\"\"x\"\")\";'-Minus;'@P;WS 2026/2027");
    }

    void csvHoldsTheDueEntries()
    {
        QFETCH(QByteArray, Prof);
        QFETCH(QByteArray, Fach);
        QFETCH(QByteArray, Kuerzel);
        QFETCH(QByteArray, Row);
        TModelFixture Model;
        FillWs2011(Model);
        // Due in the winter semester 2026 along with the professors of FillWs2011 that are due every semester.
        Model.AddProf(Prof, {{Fach.toStdString(), Kuerzel.toStdString(), 2, 2026, 4}});
        const TSemesterList List = BuildSemesterList(Model.Profs, 1, "WS", 2026);
        QTemporaryDir Dir;
        const QString Path = Dir.filePath(QStringLiteral("Liste.CSV"));
        SaveWhileShown(List, "WS 2026/2027", Path);
        QCOMPARE(BoxTexts(), QStringList{});
        const QByteArray Bytes = ReadAllBytes(Path);
        QVERIFY(Bytes.startsWith("\xEF\xBB\xBF"));
        QList<QByteArray> Rows = Bytes.mid(3).split('\n');
        QCOMPARE(Rows.takeLast(), QByteArray());
        QCOMPARE(Rows.takeFirst(), QByteArray("Professor;Fach;K\xC3\xBCrzel;Semester\r"));
        QCOMPARE(Rows.size(), qsizetype(List.Entries.size()));
        QVERIFY(List.Entries.size() >= 2);
        for (qsizetype I = 0; I + 1 < Rows.size(); ++I) {
            const TDueEntry &Due = List.Entries[std::size_t(I)];
            // The stored names here are Latin-1 characters, which Windows-1252 holds alike.
            QCOMPARE(Rows[I],
                     QString::fromLatin1(Due.Prof + ";" + Due.Fach + ";" + Due.Kuerzel).toUtf8() + ";WS 2026/2027\r");
        }
        QCOMPARE(Rows.last(), Row + '\r');
        QCOMPARE(EntriesWithoutSystem(Dir.path()), QStringList{QStringLiteral("Liste.CSV")});
    }

    // The name proposed in the documents folder, after the listed semester; no answer writes nothing.
    void proposedNameAndCancel_data()
    {
        QTest::addColumn<int>("SemesterIndex");
        QTest::addColumn<int>("Year");
        QTest::addColumn<QString>("Name");
        QTest::newRow("summer semester") << 0 << 2027 << "Evalutions-Liste SS 2027.pdf";
        QTest::newRow("winter semester") << 1 << 2026 << "Evalutions-Liste WS 2026-2027.pdf";
    }

    void proposedNameAndCancel()
    {
        QFETCH(int, SemesterIndex);
        QFETCH(int, Year);
        QFETCH(QString, Name);
        TModelFixture Model;
        FillWs2011(Model);
        const std::string Semester = SemesterIndex == 0 ? "SS" : "WS";
        const std::string Title = Semester + " " + std::to_string(Year) +
                                  (SemesterIndex == 1 ? "/" + std::to_string(Year + 1) : std::string());
        const QString Documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        const QStringList Before = QDir(Documents).entryList(QDir::Files);
        const TAsked Asked =
            SaveWhileShown(BuildSemesterList(Model.Profs, SemesterIndex, Semester, Year), Title, QString());
        QCOMPARE(Asked.Proposed, QDir(Documents).filePath(Name));
        QVERIFY(Asked.Filter.contains(QLatin1String("*.pdf")));
        QVERIFY(Asked.Filter.contains(QLatin1String("*.csv")));
        QCOMPARE(BoxTexts(), QStringList{});
        QCOMPARE(QDir(Documents).entryList(QDir::Files), Before);
    }

    // The filter chosen in the dialog decides the kind of file; its extension is added to a name that lacks it.
    void filterDecidesTheKind_data()
    {
        QTest::addColumn<QString>("Answer");
        QTest::addColumn<QString>("Filter");
        QTest::addColumn<QString>("Written");
        QTest::addColumn<QString>("Kind");
        QTest::newRow("CSV filter, no extension") << "liste" << CsvFilter << "liste.csv"
                                                  << "CSV";
        QTest::newRow("PDF filter, no extension") << "liste" << PdfFilter << "liste.pdf"
                                                  << "PDF";
        QTest::newRow("CSV filter, another extension") << "liste.txt" << CsvFilter << "liste.txt.csv"
                                                       << "CSV";
        QTest::newRow("CSV filter, extension in capitals") << "Liste.CSV" << CsvFilter << "Liste.CSV"
                                                           << "CSV";
        QTest::newRow("PDF filter, a .csv name") << "liste.csv" << PdfFilter << "liste.csv.pdf"
                                                 << "PDF";
    }

    void filterDecidesTheKind()
    {
        QFETCH(QString, Answer);
        QFETCH(QString, Filter);
        QFETCH(QString, Written);
        QFETCH(QString, Kind);
        TModelFixture Model;
        FillWs2011(Model);
        QTemporaryDir Dir;
        SaveWhileShown(BuildSemesterList(Model.Profs, 1, "WS", 2011), "WS 2011/2012", Dir.filePath(Answer), false,
                       Filter);
        QCOMPARE(BoxTexts(), QStringList{});
        QCOMPARE(Entries(Dir.path()), QStringList{Written});
        QCOMPARE(KindOf(ReadAllBytes(Dir.filePath(Written))), Kind);
    }

    // A new file gets the usual bits, 0666 less the umask; a file replaced keeps its own bits; a link is
    // written through to the file it names and stays a link.
    void permissionsAndLinks_data()
    {
        QTest::addColumn<QString>("Name");
        QTest::addColumn<int>("Umask");
        QTest::addColumn<int>("Existing");
        QTest::addColumn<int>("Bits");
        for (const char *Name : {"list.pdf", "list.csv"}) {
            QTest::addRow("%s, umask 022", Name) << QString::fromLatin1(Name) << 022 << 0 << 0644;
            QTest::addRow("%s, umask 077", Name) << QString::fromLatin1(Name) << 077 << 0 << 0600;
            QTest::addRow("%s over a file of bits 0640", Name) << QString::fromLatin1(Name) << 022 << 0640 << 0640;
        }
    }

    void permissionsAndLinks()
    {
        QFETCH(QString, Name);
        QFETCH(int, Umask);
        QFETCH(int, Existing);
        QFETCH(int, Bits);
        TModelFixture Model;
        FillWs2011(Model);
        const TSemesterList List = BuildSemesterList(Model.Profs, 1, "WS", 2011);
        QTemporaryDir Dir;
        const QString Target = Dir.filePath(Name);
        if (Existing != 0) {
            QFile Old(Target);
            QVERIFY(Old.open(QIODevice::WriteOnly));
            Old.close();
            QVERIFY(::chmod(QFile::encodeName(Target).constData(), mode_t(Existing)) == 0);
        }
        {
            const TUmaskGuard Mask{mode_t(Umask)};
            SaveWhileShown(List, "WS 2011/2012", Target);
        }
        QCOMPARE(BoxTexts(), QStringList{});
        QCOMPARE(int(BitsOf(Target)), Bits);

        // Through a link: the file it names gets the new contents, the link stays a link.
        const QString Link = Dir.filePath(QStringLiteral("link-") + Name);
        QVERIFY(QFile::link(Target, Link));
        const QByteArray Before = ReadAllBytes(Target);
        QVERIFY(QFile::remove(Target));
        SaveWhileShown(List, "WS 2011/2012", Link);
        QCOMPARE(BoxTexts(), QStringList{});
        QVERIFY(QFileInfo(Link).isSymLink());
        QCOMPARE(KindOf(ReadAllBytes(Target)), KindOf(Before));
        QCOMPARE(Entries(Dir.path()), (QStringList{QStringLiteral("link-") + Name, Name}));
    }

    // On a real file system that runs full, the save fails with the reason shown, the good file of that
    // name stays byte for byte as it was, and nothing else is left behind.
    void fullDiskKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("Name");
        QTest::newRow("PDF") << "list.pdf";
        QTest::newRow("CSV") << "list.csv";
    }

    void fullDiskKeepsTheOldFile()
    {
        QFETCH(QString, Name);
        TModelFixture Model;
        FillWs2011(Model);
        // Long enough that neither file fits into what is left.
        for (int I = 0; I < 200; ++I)
            Model.AddProf("Prof. Dr. F\xfcllstand " + QByteArray::number(I), {{"Fach", "F", 2, 2011, 1}});
        QTemporaryDir Dir;
        TSmallTmpfs Disk(Dir.path(), 64);
        if (!Disk.Mounted())
            QSKIP("mounting a tmpfs needs root");
        const QString Target = Dir.filePath(Name);
        const QByteArray Old = "the good file of before\n";
        {
            QFile File(Target);
            QVERIFY(File.open(QIODevice::WriteOnly));
            QCOMPARE(File.write(Old), Old.size());
        }
        QVERIFY(Disk.Fill());
        SaveWhileShown(BuildSemesterList(Model.Profs, 1, "WS", 2011), "WS 2011/2012", Target);
        QCOMPARE(Boxes.size(), 1);
        QVERIFY2(Boxes[0].Text.startsWith(QStringLiteral("Die Datei „%1“ kann nicht gespeichert werden: ").arg(Target)),
                 qPrintable(Boxes[0].Text));
        QCOMPARE(ReadAllBytes(Target), Old);
        QCOMPARE(Entries(Dir.path()), (QStringList{QStringLiteral("filler"), Name}));
    }

    // A version left behind by an export that was killed says what it is, and the next export into that
    // folder removes it; one that a running program is still writing stays.
    void exportRemovesWhatAKilledExportLeft()
    {
        TModelFixture Model;
        FillWs2011(Model);
        QTemporaryDir Dir;
        QProcess Gone;
        Gone.start(QStringLiteral("true"));
        QVERIFY(Gone.waitForStarted());
        const qint64 GonePid = Gone.processId();
        QVERIFY(Gone.waitForFinished());
        // An export cut short by a kill where files are named from the start: a child process writes
        // the new version and ends without putting it in place.
        const pid_t Child = ::fork();
        QVERIFY(Child >= 0);
        if (Child == 0) {
            const TUnnamedFilesGuard Named(false);
            sys::TReplacementFile File(Dir.filePath("alt.pdf").toStdString(), sys::TReplacementFile::ExportInfix);
            File.Write("half an export");
            ::_exit(0);
        }
        int Status = 0;
        QCOMPARE(::waitpid(Child, &Status, 0), Child);
        QCOMPARE(Entries(Dir.path()).size(), 1);
        // Only named as one: the user's file stays, as does what a running export writes.
        const QString LookAlike = QStringLiteral("alt.pdf.semtaro-export-%1-0").arg(GonePid);
        const QString Running = QStringLiteral("anders.csv.semtaro-export-%1-3").arg(::getpid());
        for (const QString &Leftover : {LookAlike, Running}) {
            QFile File(Dir.filePath(Leftover));
            QVERIFY(File.open(QIODevice::WriteOnly));
        }
        SaveWhileShown(BuildSemesterList(Model.Profs, 1, "WS", 2011), "WS 2011/2012", Dir.filePath("neu.csv"));
        QCOMPARE(BoxTexts(), QStringList{});
        QCOMPARE(Entries(Dir.path()), (QStringList{LookAlike, Running, QStringLiteral("neu.csv")}));
    }

    // A folder that cannot take the file: the error box tells why, and no file is left behind.
    void unwritableFolderGivesTheError_data()
    {
        QTest::addColumn<QString>("Name");
        QTest::newRow("PDF") << "list.pdf";
        QTest::newRow("CSV") << "list.csv";
    }

    void unwritableFolderGivesTheError()
    {
        QFETCH(QString, Name);
        TModelFixture Model;
        FillWs2011(Model);
        QTemporaryDir Dir;
        // A regular file where the folder should be: no one, root included, can write beneath it.
        QFile Blocker(Dir.filePath(QStringLiteral("file.txt")));
        QVERIFY(Blocker.open(QIODevice::WriteOnly));
        Blocker.close();
        const QString Path = Dir.filePath(QStringLiteral("file.txt/") + Name);
        SaveWhileShown(BuildSemesterList(Model.Profs, 1, "WS", 2011), "WS 2011/2012", Path);
        QCOMPARE(Boxes.size(), 1);
        QVERIFY2(Boxes[0].Text.startsWith(QStringLiteral("Die Datei „%1“ kann nicht gespeichert werden: ").arg(Path)),
                 qPrintable(Boxes[0].Text));
        QCOMPARE(EntriesWithoutSystem(Dir.path()), QStringList{QStringLiteral("file.txt")});
        QCOMPARE(QFileInfo(Blocker.fileName()).size(), 0);
    }
};

QTEST_MAIN(TestAusgabeSave)
#include "tst_ausgabe_save.moc"
