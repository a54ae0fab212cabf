// SPDX-License-Identifier: GPL-3.0-or-later
// "Drucken" when the system has no default printer: a private CUPS server without any queue.
#include "AusgabeFixture.h"
#include "PrintServer.h"

#include "controls/ButtonsXP.h"
#include "tests/support/cups/PrivateCups.h"

#include <QTest>

class TestAusgabeNoPrinter : public TPrintServerTest
{
    Q_OBJECT

public:
    TestAusgabeNoPrinter() : TPrintServerTest(false) {}

private slots:
    // The error box says so, nothing is printed, and the window goes on; each press tells again.
    void noDefaultPrinter()
    {
        bool StayedOpen = false;
        QString Content;
        TModelFixture Model;
        FillWs2011(Model);
        const bool Shown = ShowListWhile(*Form, ListSemester(Model.Profs, 1, "WS", 2011), [&] {
            Content = Form->RichEdit1->toPlainText();
            Form->BitBtn2->click();
            Form->BitBtn2->click();
            StayedOpen = Form->isVisible() && Form->IsModalShowing();
        });
        QVERIFY(Shown);
        QVERIFY(StayedOpen);
        const QString Expected = QStringLiteral("Zur Zeit ist kein Standard-Drucker gewählt.");
        QCOMPARE(Boxes.size(), 2);
        for (const TBox &Box : Boxes) {
            QCOMPARE(Box.Title, QStringLiteral("Semtaro"));
            QCOMPARE(Box.Text, Expected);
        }
        QCOMPARE(Form->RichEdit1->toPlainText(), Content);
        QVERIFY(Content.contains(QStringLiteral("Evalutions Liste WS 2011/2012")));
        QCOMPARE(Cups->Jobs().size(), 0);
    }
};

QTEST_MAIN(TestAusgabeNoPrinter)
#include "tst_ausgabe_noprinter.moc"
