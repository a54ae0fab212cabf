// "Speichern unter..." in the output window: the PDF against the job "Drucken" sends to a private CUPS
// queue, the CSV against the due entries, and a folder that cannot take the file.
#include "AusgabeFixture.h"
#include "PrintServer.h"

#include "controls/ButtonsXP.h"
#include "tests/support/HookGuards.h"
#include "tests/support/PdfText.h"
#include "tests/support/cups/PrivateCups.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

using TSaveFileNameGuard = THookGuard<TSaveFileNameHook, &SetSaveFileNameHook>;

// What a file dialog was asked and what it answered.
struct TAsked
{
    QString Caption, Proposed, Filter;
};

QByteArray FileBytes(const QString &Path)
{
    QFile F(Path);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray("<missing>");
}

} // namespace

class TestAusgabeSave : public TPrintServerTest
{
    Q_OBJECT

private:
    // Shows List (with its entries as the main window hands them over) and presses "Speichern
    // unter...", the file dialog answering Answer; when Print is set, presses "Drucken" first.
    // Returns what the dialog was asked.
    TAsked SaveWhileShown(const TSemesterList &List, const std::string &Semester, const QString &Answer,
                          bool Print = false)
    {
        TAsked Asked;
        TSaveFileNameGuard Dialog{[&](const QString &Caption, const QString &Proposed, const QString &Filter) {
            Asked = {Caption, Proposed, Filter};
            return Answer;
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
        QCOMPARE(QDir(Dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("Liste.pdf")});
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
        const QByteArray Bytes = FileBytes(Path);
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
        QCOMPARE(QDir(Dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("Liste.CSV")});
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
        QVERIFY2(Boxes[0].Text.startsWith(QStringLiteral("Die Datei \"%1\" kann nicht gespeichert werden: ").arg(Path)),
                 qPrintable(Boxes[0].Text));
        QCOMPARE(QDir(Dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("file.txt")});
        QCOMPARE(QFileInfo(Blocker.fileName()).size(), 0);
    }
};

QTEST_MAIN(TestAusgabeSave)
#include "tst_ausgabe_save.moc"
