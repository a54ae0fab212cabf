// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/ProfModel.h"
#include "output/PlanDocument.h"

#include <QtTest>

#include <QApplication>
#include <QBuffer>
#include <QPageSize>
#include <QPdfWriter>

// The board's document laid out offscreen: every section and line once and in order, a section that fits
// on a page never cut, a longer one never from its heading, nothing below the footer, and the footers
// counting the pages.

namespace {

constexpr double Margin = 56.7;

// Sections of the given numbers of lines, each line naming its section and place.
TPlanDocument Document(const QList<int> &Sizes)
{
    TPlanDocument Doc;
    Doc.Title = QStringLiteral("Evaluationsplan SS 2027 bis WS 2032/2033");
    Doc.Made = QStringLiteral("Erstellt am 18.12.2026 aus der Datendatei options.dat");
    for (qsizetype S = 0; S < Sizes.size(); ++S) {
        TPlanSection Section{QStringLiteral("Semester %1").arg(S), QStringLiteral("%1 fällig").arg(Sizes[S]), {}};
        for (int L = 0; L < Sizes[S]; ++L)
            Section.Lines << QStringLiteral("Prof. %1.%2 – Fach").arg(S).arg(L);
        Doc.Sections.push_back(Section);
    }
    Doc.Chart.Counts.assign(12, 1);
    return Doc;
}

} // namespace

class TstPlanDocument : public QObject
{
    Q_OBJECT

private slots:
    void sectionsKeepTheirHeadings_data();
    void sectionsKeepTheirHeadings();
    void chartLabelsStayReadable_data();
    void chartLabelsStayReadable();
};

void TstPlanDocument::sectionsKeepTheirHeadings_data()
{
    QTest::addColumn<QList<int>>("sizes");
    QTest::addColumn<int>("minPages");
    QTest::newRow("one short page") << QList<int>{2, 0, 1} << 1;
    QTest::newRow("twelve middling sections") << QList<int>{5, 8, 3, 9, 7, 6, 4, 8, 9, 5, 7, 6} << 2;
    QTest::newRow("empty sections at a page's end") << QList<int>{20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0} << 1;
    QTest::newRow("a section longer than a page") << QList<int>{3, 120, 2} << 3;
    QTest::newRow("each fills most of a page") << QList<int>{50, 50, 50} << 3;
}

void TstPlanDocument::sectionsKeepTheirHeadings()
{
    QFETCH(QList<int>, sizes);
    QFETCH(int, minPages);
    QBuffer Buffer;
    Buffer.open(QIODevice::WriteOnly);
    QPdfWriter Device(&Buffer);
    Device.setResolution(72);
    const QSizeF Page = QPageSize(QPageSize::A4).size(QPageSize::Point);
    const TPlanDocument Doc = Document(sizes);
    const std::vector<TPlacedPage> Pages = LayOutPlanDocument(Doc, Page, Margin, Device);
    QVERIFY(int(Pages.size()) >= minPages);

    QStringList Headings, Lines;
    QList<int> HeadingPage, FirstLinePage, LastLinePage;
    for (std::size_t P = 0; P < Pages.size(); ++P) {
        const TPlacedPage &Items = Pages[P];
        QVERIFY(!Items.empty());
        const TPlacedItem &Footer = Items.back();
        QCOMPARE(Footer.Kind, TPlacedItem::Footer);
        QCOMPARE(Footer.Text, QStringLiteral("Seite %1 von %2").arg(P + 1).arg(Pages.size()));
        QVERIFY(Footer.Box.bottom() <= Page.height() - Margin + 0.01);
        for (const TPlacedItem &Item : Items) {
            if (Item.Kind == TPlacedItem::Footer)
                continue;
            QVERIFY2(Item.Box.bottom() <= Footer.Box.top(), qPrintable(Item.Text));
            QVERIFY(Item.Box.top() >= Margin - 0.01);
            if (Item.Kind == TPlacedItem::Chart || Item.Kind == TPlacedItem::Title || Item.Kind == TPlacedItem::Made)
                QCOMPARE(P, std::size_t(0));
            if (Item.Kind == TPlacedItem::Heading) {
                Headings << Item.Text;
                HeadingPage << int(P);
                FirstLinePage << -1;
                LastLinePage << -1;
            }
            if (Item.Kind == TPlacedItem::Line) {
                Lines << Item.Text;
                if (FirstLinePage.back() < 0)
                    FirstLinePage.back() = int(P);
                LastLinePage.back() = int(P);
            }
        }
    }
    QStringList ExpectedHeadings, ExpectedLines;
    for (const TPlanSection &S : Doc.Sections) {
        ExpectedHeadings << S.Heading;
        ExpectedLines << S.Lines;
    }
    QCOMPARE(Headings, ExpectedHeadings);
    QCOMPARE(Lines, ExpectedLines);

    // 50 lines and a heading fit on an A4 page within the margins.
    for (qsizetype S = 0; S < sizes.size(); ++S) {
        if (sizes[S] == 0)
            continue;
        QVERIFY2(FirstLinePage[S] == HeadingPage[S], qPrintable(Headings[S] + " is cut from its heading"));
        if (sizes[S] <= 50)
            QVERIFY2(LastLinePage[S] == HeadingPage[S], qPrintable(Headings[S] + " is cut though it fits a page"));
    }
}

QTEST_MAIN(TstPlanDocument)
// The semesters under the chart's bars stay readable on a page of the document, where twelve of them
// share the width of an A4 column at 72 dots per inch: they go on two lines, at 7 points at least,
// instead of shrinking to 5. The plan window's chart keeps them on one line.
void TstPlanDocument::chartLabelsStayReadable_data()
{
    QTest::addColumn<bool>("OnPage");
    QTest::addColumn<int>("Width");
    QTest::addColumn<int>("Lines");
    QTest::addColumn<double>("LeastPoints");
    QTest::newRow("a page of the document") << true << int(595 - 2 * Margin) << 2 << 7.0;
    QTest::newRow("the plan window") << false << 800 << 1 << 5.0;
}

void TstPlanDocument::chartLabelsStayReadable()
{
    QFETCH(bool, OnPage);
    QFETCH(int, Width);
    QFETCH(int, Lines);
    QFETCH(double, LeastPoints);
    QBuffer Bytes;
    QVERIFY(Bytes.open(QIODevice::WriteOnly));
    QPdfWriter Page(&Bytes);
    Page.setResolution(72);
    TProfModel Empty;
    TPlanChartState Chart = MakePlanDocument(Empty.Profs, 1, 2026, 12, QStringLiteral("options.dat"), QDate()).Chart;
    QCOMPARE(Chart.Labels.size(), 12);
    if (!OnPage) { // as the plan window paints it
        Chart.Font = QApplication::font();
        Chart.WrapLabels = false;
    }
    Chart.Rect = QRect(0, 0, Width, 200);
    Chart.Device = OnPage ? &Page : nullptr;
    QCOMPARE(PlanChartLabelLines(Chart), Lines);
    const double Points = PlanChartLabelFont(Chart).pointSizeF();
    QVERIFY2(Points >= LeastPoints, qPrintable(QString::number(Points)));
}

#include "tst_plandocument.moc"
