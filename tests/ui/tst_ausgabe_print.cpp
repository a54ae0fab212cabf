// SPDX-License-Identifier: GPL-3.0-or-later
// "Drucken" against a real CUPS queue: a private server started by this test, whose default queue
// keeps every job's PDF in its spool.
#include "AusgabeFixture.h"
#include "PrintServer.h"

#include "controls/ButtonsXP.h"
#include "tests/support/PdfText.h"
#include "tests/support/cups/PrivateCups.h"

#include <QProcess>
#include <QTest>
#include <QTextCursor>

class TestAusgabePrint : public TPrintServerTest
{
    Q_OBJECT

private:
    // Presses "Drucken" Times times while the window shows Lines (after Typing, when given) and
    // returns the jobs that came of it. Checks that the window stayed open with its content.
    QList<TPrivateCups::TJob> PrintWhileShown(const std::vector<TListLine> &Lines, int Times,
                                              const QString &Typing = {})
    {
        const int Before = int(Cups->Jobs().size());
        bool StayedOpen = true;
        bool ContentKept = true;
        const bool Shown = ShowListWhile(*Form, Lines, [&] {
            if (!Typing.isEmpty()) {
                Form->RichEdit1->setFocus();
                Form->RichEdit1->moveCursor(QTextCursor::End);
                const QStringList TypedLines = Typing.split(QLatin1Char('\n'));
                for (qsizetype I = 0; I < TypedLines.size(); ++I) {
                    if (I > 0)
                        QTest::keyClick(Form->RichEdit1, Qt::Key_Return);
                    QTest::keyClicks(Form->RichEdit1, TypedLines[I]);
                }
            }
            const QString Content = Form->RichEdit1->toHtml();
            for (int I = 0; I < Times; ++I) {
                Form->BitBtn2->click();
                StayedOpen = StayedOpen && Form->isVisible() && Form->IsModalShowing();
                ContentKept = ContentKept && Form->RichEdit1->toHtml() == Content;
            }
        });
        if (!Shown || !StayedOpen || !ContentKept) {
            qWarning("window shown %d, stayed open %d, content kept %d", Shown, StayedOpen, ContentKept);
            return {};
        }
        if (!Cups->WaitForJobs(Before + Times))
            qWarning("the server recorded %d of %d jobs", int(Cups->Jobs().size()) - Before, Times);
        return Cups->Jobs().mid(Before);
    }

private slots:
    // Two presses, two jobs with the same content: the header and the due entries in order.
    void printTwice()
    {
        TModelFixture Model;
        FillWs2011(Model);
        const auto Jobs = PrintWhileShown(ListSemester(Model.Profs, 1, "WS", 2011), 2);
        QCOMPARE(Boxes.size(), 0);
        QCOMPARE(Jobs.size(), 2);
        const QStringList Expected = QStringList{QStringLiteral("Evalutions Liste WS 2011/2012")} + DueIn2011Ws;
        for (const auto &Job : Jobs) {
            QCOMPARE(Job.Name, QStringLiteral("Evalutions-Liste"));
            QCOMPARE(PdfInfo(Job.Document, QStringLiteral("Title")), QStringLiteral("Evalutions-Liste"));
            QCOMPARE(PdfInfo(Job.Document, QStringLiteral("Pages")), QStringLiteral("1"));
            QCOMPARE(PdfLines(Job.Document), Expected);
        }
    }

    // An empty model still prints the header.
    void emptyModelPrintsTheHeader()
    {
        TModelFixture Model;
        const auto Jobs = PrintWhileShown(ListSemester(Model.Profs, 0, "SS", 2008), 1);
        QCOMPARE(Boxes.size(), 0);
        QCOMPARE(Jobs.size(), 1);
        QCOMPARE(PdfLines(Jobs[0].Document), QStringList{QStringLiteral("Evalutions Liste SS 2008")});
    }

    // 150 lines need several pages, all in one job, no line lost or doubled at a page break; the
    // text starts at the printable area's top left corner (no margins of our own).
    void longListInOneJob()
    {
        std::vector<TListLine> Lines;
        QStringList Expected;
        for (int I = 1; I <= 150; ++I) {
            const std::string Text = "Zeile " + std::to_string(1000 + I);
            Lines.push_back({Text, Black12});
            Expected << QString::fromStdString(Text);
        }
        const auto Jobs = PrintWhileShown(Lines, 1);
        QCOMPARE(Boxes.size(), 0);
        QCOMPARE(Jobs.size(), 1);
        QCOMPARE(Jobs[0].Name, QStringLiteral("Evalutions-Liste"));
        QVERIFY(PdfInfo(Jobs[0].Document, QStringLiteral("Pages")).toInt() > 1);
        QCOMPARE(PdfLines(Jobs[0].Document), Expected);
    }

    // The text area is the printable area: the text starts at its top left corner and wraps at its
    // right edge. semtaro-null can print the whole A4 sheet; semtaro-margins only from 36 points
    // inside each edge. A margin of our own (Qt's default for documents is 20 mm, 57 points) would
    // move the text further in.
    void printableArea_data()
    {
        QTest::addColumn<QString>("Queue");
        QTest::addColumn<double>("Edge");
        QTest::newRow("whole sheet printable") << QStringLiteral("semtaro-null") << 0.0;
        QTest::newRow("36 points unprintable at each edge") << QStringLiteral("semtaro-margins") << 36.0;
    }

    void printableArea()
    {
        QFETCH(QString, Queue);
        QFETCH(double, Edge);
        QCOMPARE(QProcess::execute(QStringLiteral("lpadmin"), {QStringLiteral("-d"), Queue}), 0);
        // One paragraph longer than a line: it must wrap within the printable width.
        std::string Long;
        for (int I = 1; I <= 60; ++I)
            Long += "Wort" + std::to_string(I) + " ";
        const auto Jobs = PrintWhileShown({{"Erste", Black12}, {Long, Black12}}, 1);
        QProcess::execute(QStringLiteral("lpadmin"), {QStringLiteral("-d"), QStringLiteral("semtaro-null")});
        QCOMPARE(Boxes.size(), 0);
        QCOMPARE(Jobs.size(), 1);
        QCOMPARE(PdfInfo(Jobs[0].Document, QStringLiteral("Page size")).left(17), QStringLiteral("595 x 842 pts (A4"));

        const QList<TPdfWord> Words = PdfWords(Jobs[0].Document);
        QCOMPARE(Words.size(), 61);
        QCOMPARE(Words[0].Text, QStringLiteral("Erste"));
        double Left = 1e9, Top = 1e9, Right = -1e9;
        for (const TPdfWord &Word : Words) {
            Left = qMin(Left, Word.Box.left());
            Top = qMin(Top, Word.Box.top());
            Right = qMax(Right, Word.Box.right());
        }
        QVERIFY2(qAbs(Left - Edge) < 1.0, qPrintable(QString::number(Left)));
        QVERIFY2(qAbs(Top - Edge) < 1.0, qPrintable(QString::number(Top)));
        // Wrapped within the printable width, and using most of it.
        QVERIFY2(Right <= 595 - Edge + 0.5, qPrintable(QString::number(Right)));
        QVERIFY2(Right > 595 - Edge - 80, qPrintable(QString::number(Right)));
    }

    // What the user typed into the view is printed with the list.
    void typedTextIsPrinted()
    {
        TModelFixture Model;
        FillWs2011(Model);
        const auto Jobs =
            PrintWhileShown(ListSemester(Model.Profs, 1, "WS", 2011), 1, QStringLiteral("\nNachtrag von Hand"));
        QCOMPARE(Boxes.size(), 0);
        QCOMPARE(Jobs.size(), 1);
        const QStringList Lines = PdfLines(Jobs[0].Document);
        QCOMPARE(Lines.size(), 1 + DueIn2011Ws.size() + 1);
        QCOMPARE(Lines.last(), QStringLiteral("Nachtrag von Hand"));
    }

    // A job that cannot be made or that the queue refuses reaches the error box; the window
    // stays open with its content, and a later press prints again.
    void failingJob_data()
    {
        QTest::addColumn<int>("How");
        QTest::newRow("no temporary file for the job") << 0;
        QTest::newRow("queue refuses jobs") << 1;
    }

    void failingJob()
    {
        QFETCH(int, How);
        const int Before = int(Cups->Jobs().size());
        const QByteArray OldTmp = qgetenv("TMPDIR");
        const auto Break = [&] {
            if (How == 0)
                qputenv("TMPDIR", CupsDir.filePath(QStringLiteral("missing")).toLocal8Bit());
            else
                QVERIFY(QProcess::execute(QStringLiteral("cupsreject"), {QStringLiteral("semtaro-null")}) == 0);
        };
        const auto Mend = [&] {
            if (How == 0)
                qputenv("TMPDIR", OldTmp);
            else
                QProcess::execute(QStringLiteral("cupsaccept"), {QStringLiteral("semtaro-null")});
        };

        bool StayedOpen = false;
        bool ContentKept = false;
        int BoxesAfterFailure = -1;
        const bool Shown = ShowListWhile(*Form, {{"Nicht gedruckt", Black12}}, [&] {
            const QString Content = Form->RichEdit1->toHtml();
            Break();
            Form->BitBtn2->click();
            Mend();
            BoxesAfterFailure = int(Boxes.size());
            StayedOpen = Form->isVisible() && Form->IsModalShowing();
            ContentKept = Form->RichEdit1->toHtml() == Content;
            Form->BitBtn2->click(); // mended: prints
        });
        Mend();
        QVERIFY(Shown);
        QVERIFY(StayedOpen);
        QVERIFY(ContentKept);
        QCOMPARE(BoxesAfterFailure, 1);
        QCOMPARE(Boxes.size(), 1);
        QCOMPARE(Boxes[0].Title, QStringLiteral("Semtaro"));
        QVERIFY2(Boxes[0].Text.contains(QStringLiteral("„semtaro-null“")), qPrintable(Boxes[0].Text));
        if (How == 1)
            QVERIFY2(Boxes[0].Text.contains(QStringLiteral("not accepting jobs")), qPrintable(Boxes[0].Text));
        QVERIFY(Cups->WaitForJobs(Before + 1));
        const auto Jobs = Cups->Jobs().mid(Before);
        QCOMPARE(Jobs.size(), 1); // only the mended press
        QCOMPARE(PdfLines(Jobs[0].Document), QStringList{QStringLiteral("Nicht gedruckt")});
    }
};

QTEST_MAIN(TestAusgabePrint)
#include "tst_ausgabe_print.moc"
