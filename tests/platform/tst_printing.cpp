// SPDX-License-Identifier: GPL-3.0-or-later
// The page loop of platform/Printing.h on a PDF printer: what lands in the file, on which pages,
// and that the document handed in stays as it was.
#include "platform/Printing.h"

#include "tests/support/PdfText.h"

#include <QtTest>

#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// A document of Count numbered lines, one paragraph each.
void FillLines(QTextDocument &Doc, int Count, QStringList &Lines)
{
    QTextCursor Cursor(&Doc);
    for (int I = 1; I <= Count; ++I) {
        if (I > 1)
            Cursor.insertBlock();
        Lines << QStringLiteral("Zeile %1").arg(1000 + I);
        Cursor.insertText(Lines.last());
    }
}

} // namespace

class TstPrinting : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (const QStringList Missing = MissingPdfTools(); !Missing.isEmpty())
            QSKIP(qPrintable(QStringLiteral("not installed: ") + Missing.join(QLatin1Char(' '))));
    }

    // Every line once and in order, in one file of one or several pages, under the job's title; the
    // text starts at the corner of the sheet, which a PDF can print edge to edge.
    void printsAllPagesAsOneJob_data()
    {
        QTest::addColumn<int>("Lines");
        QTest::addColumn<bool>("SeveralPages");
        QTest::newRow("one line") << 1 << false;
        QTest::newRow("a page") << 20 << false;
        QTest::newRow("200 lines over several pages") << 200 << true;
    }

    void printsAllPagesAsOneJob()
    {
        QFETCH(int, Lines);
        QFETCH(bool, SeveralPages);
        QTemporaryDir Dir;
        QVERIFY(Dir.isValid());
        QTextDocument Doc;
        QStringList Expected;
        FillLines(Doc, Lines, Expected);
        const QString Html = Doc.toHtml();
        const QSizeF PageSize = Doc.pageSize();

        QPrinter Printer(QPrinter::HighResolution);
        Printer.setOutputFormat(QPrinter::PdfFormat);
        Printer.setOutputFileName(Dir.filePath(QStringLiteral("job.pdf")));
        const platform::TPrintResult Result =
            platform::PrintDocument(Printer, Doc, QStringLiteral("Evalutions-Liste Ü"), 96);
        QCOMPARE(Result.Outcome, platform::TPrintResult::Printed);
        QVERIFY(Result.Reason.isEmpty());

        const QString Pdf = Printer.outputFileName();
        QCOMPARE(PdfLines(Pdf), Expected);
        QCOMPARE(PdfInfo(Pdf, QStringLiteral("Title")), QStringLiteral("Evalutions-Liste Ü"));
        QCOMPARE(PdfInfo(Pdf, QStringLiteral("Pages")).toInt() > 1, SeveralPages);
        const QList<TPdfWord> Words = PdfWords(Pdf);
        QVERIFY(!Words.isEmpty());
        QVERIFY2(Words[0].Box.left() < 1.0 && Words[0].Box.top() < 1.0,
                 qPrintable(QStringLiteral("%1, %2").arg(Words[0].Box.left()).arg(Words[0].Box.top())));

        // The copy was laid out for the printer, not the document handed in.
        QCOMPARE(Doc.toHtml(), Html);
        QCOMPARE(Doc.pageSize(), PageSize);
    }

    // A default font sized in screen pixels prints at the size it has on that screen.
    void pixelFontKeepsItsSize_data()
    {
        QTest::addColumn<int>("ScreenDpi");
        QTest::newRow("96 dpi") << 96;
        QTest::newRow("144 dpi") << 144;
    }

    void pixelFontKeepsItsSize()
    {
        QFETCH(int, ScreenDpi);
        QTemporaryDir Dir;
        QVERIFY(Dir.isValid());
        QTextDocument Doc;
        QFont Font = Doc.defaultFont();
        Font.setPixelSize(48);
        Doc.setDefaultFont(Font);
        Doc.setPlainText(QStringLiteral("Gross"));
        QPrinter Printer(QPrinter::HighResolution);
        Printer.setOutputFormat(QPrinter::PdfFormat);
        Printer.setOutputFileName(Dir.filePath(QStringLiteral("font.pdf")));
        QCOMPARE(platform::PrintDocument(Printer, Doc, QStringLiteral("Schrift"), ScreenDpi).Outcome,
                 platform::TPrintResult::Printed);
        const QList<TPdfWord> Words = PdfWords(Printer.outputFileName());
        QCOMPARE(Words.size(), 1);
        // 48 pixels at ScreenDpi are 48 * 72 / ScreenDpi points; a word's box is about the font's
        // height (ascent and descent).
        const double Points = 48.0 * 72.0 / ScreenDpi;
        QVERIFY2(qAbs(Words[0].Box.height() - Points) < Points * 0.35,
                 qPrintable(QString::number(Words[0].Box.height())));
    }

    // A file that cannot be made gives no job at all.
    void unwritableFileIsNotStarted()
    {
        QTemporaryDir Dir;
        QVERIFY(Dir.isValid());
        QTextDocument Doc(QStringLiteral("Text"));
        QPrinter Printer(QPrinter::HighResolution);
        Printer.setOutputFormat(QPrinter::PdfFormat);
        Printer.setOutputFileName(Dir.filePath(QStringLiteral("missing/job.pdf")));
        QCOMPARE(platform::PrintDocument(Printer, Doc, QStringLiteral("Titel"), 96).Outcome,
                 platform::TPrintResult::NotStarted);
        QVERIFY(!QFileInfo::exists(Printer.outputFileName()));
    }
};

QTEST_MAIN(TstPrinting)
#include "tst_printing.moc"
