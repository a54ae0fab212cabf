// "Drucken" when the system has no default printer: a private CUPS server without any queue.
#include "AusgabeFixture.h"

#include "platform/Application.h"
#include "controls/ButtonsXP.h"
#include "platform/MessageBoxes.h"
#include "tests/support/HookGuards.h"
#include "tests/support/cups/PrivateCups.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

class TestAusgabeNoPrinter : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir Dir;
    std::unique_ptr<TPrivateCups> Cups;

private slots:
    void initTestCase()
    {
        if (const QString Missing = TPrivateCups::MissingTools(); !Missing.isEmpty())
            QSKIP(qPrintable(Missing));
        QString Error;
        Cups = TPrivateCups::StartIn(Dir, false, Error);
        QVERIFY2(Cups, qPrintable(Error));
        platform::SetApplicationTitle(QStringLiteral("Semtaro"));
    }

    void cleanupTestCase() { Cups.reset(); }

    // The error box says so, nothing is printed, and the window goes on; each press tells again.
    void noDefaultPrinter()
    {
        QStringList Titles, Texts;
        const TErrorBoxGuard ErrorBox([&](const QString &Title, const QString &Text) {
            Titles << Title;
            Texts << Text;
        });
        TAusgabeForm Form;
        bool StayedOpen = false;
        QString Content;
        TModelFixture Model;
        FillWs2011(Model);
        const bool Shown = ShowListWhile(Form, ListSemester(Model.Profs, 1, "WS", 2011), [&] {
            Content = Form.RichEdit1->toPlainText();
            Form.BitBtn2->click();
            Form.BitBtn2->click();
            StayedOpen = Form.isVisible() && Form.IsModalShowing();
        });
        QVERIFY(Shown);
        QVERIFY(StayedOpen);
        QCOMPARE(Titles, QStringList({"Semtaro", "Semtaro"}));
        const QString Expected = QStringLiteral("Zur Zeit ist kein Standard-Drucker gewählt.");
        QCOMPARE(Texts, QStringList({Expected, Expected}));
        QCOMPARE(Form.RichEdit1->toPlainText(), Content);
        QVERIFY(Content.contains(QStringLiteral("Evalutions Liste WS 2011/2012")));
        QCOMPARE(Cups->Jobs().size(), 0);
    }
};

QTEST_MAIN(TestAusgabeNoPrinter)
#include "tst_ausgabe_noprinter.moc"
