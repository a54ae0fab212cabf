// SPDX-License-Identifier: GPL-3.0-or-later
// The board's document printed: one job on the default queue of a private CUPS server started by this
// test, titled with the document's title, its pages holding every section and line of the plan.
#include "model/FachValues.h"
#include "model/ProfModel.h"
#include "output/PlanDocument.h"
#include "tests/support/PdfText.h"
#include "tests/support/cups/PrivateCups.h"

#include <QDate>
#include <QTest>

#include <memory>

class TstPlanPrint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { Cups.reset(); }
    void printsOneTitledJobWithEverySection();

private:
    QTemporaryDir CupsDir;
    std::unique_ptr<TPrivateCups> Cups;
};

void TstPlanPrint::initTestCase()
{
    if (const QString Missing = TPrivateCups::MissingTools(); !Missing.isEmpty())
        QSKIP(qPrintable(Missing));
    if (const QStringList Missing = MissingPdfTools(); !Missing.isEmpty())
        QSKIP(qPrintable(QStringLiteral("not installed: ") + Missing.join(QLatin1Char(' '))));
    QString Error;
    Cups = TPrivateCups::StartIn(CupsDir, true, Error);
    QVERIFY2(Cups, qPrintable(Error));
}

void TstPlanPrint::printsOneTitledJobWithEverySection()
{
    // Enough professors due in every semester for the document to run over more than one page.
    TProfModel Model;
    for (int P = 0; P < 40; ++P)
        AddProf(Model.Profs, Model.CurProf, Model.CurFach, "Prof. Dr. Nummer " + std::to_string(P),
                {{"Fach " + std::to_string(P), "F" + std::to_string(P), 1 + P % 2, 2027, 2}});
    const TPlanDocument Doc =
        MakePlanDocument(Model.Profs, 0, 2027, 12, QStringLiteral("options.dat"), QDate(2026, 12, 18));
    const int Before = int(Cups->Jobs().size());

    PrintPlanDocument(Doc);

    QVERIFY(Cups->WaitForJobs(Before + 1));
    const QList<TPrivateCups::TJob> Jobs = Cups->Jobs().mid(Before);
    QCOMPARE(Jobs.size(), 1);
    QCOMPARE(Jobs[0].Name, Doc.Title);
    const QStringList Printed = PdfLines(Jobs[0].Document);
    const QString Text = Printed.join(QLatin1Char('\n'));
    QVERIFY2(Printed.contains(Doc.Title), qPrintable(Text));
    QVERIFY(Text.contains(QStringLiteral("Seite 1 von ")));
    QVERIFY2(!Text.contains(QStringLiteral("Seite 1 von 1")), "the plan should need more than one page");
    for (const TPlanSection &Section : Doc.Sections) {
        QVERIFY2(Printed.contains(Section.Heading), qPrintable(Section.Heading));
        for (const QString &Line : Section.Lines)
            QVERIFY2(Printed.contains(Line), qPrintable(Line));
    }
}

QTEST_MAIN(TstPlanPrint)
#include "tst_planprint.moc"
