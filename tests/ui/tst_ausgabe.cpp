// SPDX-License-Identifier: GPL-3.0-or-later
// The output window without printing: its controls, and what ShowList puts into the view.
#include "AusgabeFixture.h"

#include "controls/ButtonsXP.h"
#include "tests/support/ShowActive.h"

#include <QTest>
#include <QTextCharFormat>
#include <QTextCursor>

#include <memory>
#include <optional>

namespace {

constexpr TLineAttrs Black18{0x000000, 0, 18};

// The character format of the text of block Index.
QTextCharFormat FormatOfBlock(const QTextEdit *Edit, int Index)
{
    const QTextBlock Block = Edit->document()->findBlockByNumber(Index);
    QTextCursor C(Block);
    C.movePosition(QTextCursor::NextCharacter); // the format of the first character
    return C.charFormat();
}

} // namespace

class TestAusgabe : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TAusgabeForm> Form;

private slots:
    void init() { Form = std::make_unique<TAusgabeForm>(); }
    void cleanup() { Form.reset(); }

    // The button bar above the view, the view taking every size change of the window.
    void layoutFollowsTheWindow()
    {
        QVERIFY(Form->windowFlags() & Qt::WindowMaximizeButtonHint);
        QVERIFY(ShowActive(Form.get()));
        for (const QSize Size : {QSize(1000, 700), QSize(500, 300)}) {
            Form->resize(Size);
            QTRY_COMPARE(Form->size(), Size);
            QTRY_COMPARE(Form->RichEdit1->geometry().bottomRight(), Form->rect().bottomRight());
            QCOMPARE(Form->Panel1->geometry().bottom() + 1, Form->RichEdit1->y());
            QCOMPARE(Form->Panel1->width(), Size.width());
            QCOMPARE(Form->RichEdit1->x(), 0);
            QVERIFY(Form->BitBtn1->geometry().right() < Form->BitBtn2->x());
        }
    }

    // OK is the default button, nothing answers Escape: Enter anywhere but in the view ends the
    // window with OK, Escape leaves it open.
    void rolesOfTheButtons()
    {
        QCOMPARE(Form->DefaultButton(), Form->BitBtn1);
        QCOMPARE(Form->CancelButton(), nullptr);
        QCOMPARE(Form->BitBtn1->ModalResult(), int(platform::mrOk));
        QCOMPARE(Form->BitBtn2->ModalResult(), int(platform::mrNone));
        bool EnterWithFocusOnDrucken = false;
        bool OpenAfterEscape = false;
        QVERIFY(ShowListWhile(*Form, {{"Liste", Black12}}, [&] {
            Form->BitBtn2->setFocus();
            EnterWithFocusOnDrucken = Form->EnterButton() == Form->BitBtn2;
            Form->BitBtn1->setFocus();
            QTest::keyClick(Form->BitBtn1, Qt::Key_Escape);
            OpenAfterEscape = Form->isVisible() && Form->IsModalShowing();
        }));
        QVERIFY(EnterWithFocusOnDrucken);
        QVERIFY(OpenAfterEscape);
    }

    // Tab and Shift+Tab go round OK, Drucken and the view, also out of the view: no tab is typed
    // into the list.
    void tabChain()
    {
        QList<QWidget *> Forward, Backward;
        QString Text;
        QVERIFY(ShowListWhile(*Form, {{"Liste", Black12}}, [&] {
            if (!QTest::qWaitForWindowActive(Form.get()))
                return;
            Form->BitBtn1->setFocus();
            for (int I = 0; I < 4; ++I) {
                QTest::keyClick(Form->focusWidget(), Qt::Key_Tab);
                Forward << Form->focusWidget();
            }
            Form->RichEdit1->setFocus();
            for (int I = 0; I < 4; ++I) {
                QTest::keyClick(Form->focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
                Backward << Form->focusWidget();
            }
            Text = Form->RichEdit1->toPlainText();
        }));
        // "Speichern unter..." closes the round, after OK, "Drucken" and the view.
        QCOMPARE(Forward, (QList<QWidget *>{Form->BitBtn2, Form->RichEdit1, Form->SaveBtn, Form->BitBtn1}));
        QCOMPARE(Backward, (QList<QWidget *>{Form->BitBtn2, Form->BitBtn1, Form->SaveBtn, Form->RichEdit1}));
        QCOMPARE(Text, QStringLiteral("Liste\n"));
    }

    // The evaluation list of a real model: one paragraph per line, the header at 18 points, the
    // entries at 12, and the text converted from Windows-1252.
    void evaluationList()
    {
        TModelFixture Model;
        FillWs2011(Model);
        const auto Lines = ListSemester(Model.Profs, 1, "WS", 2011);
        QCOMPARE(Lines.size(), size_t(7 + 3));
        QVERIFY(ShowListWhile(*Form, Lines));

        const QString Spacer(13, QLatin1Char(' '));
        QStringList Expected{Spacer, Spacer, Spacer, Spacer, Spacer + QStringLiteral("Evalutions Liste WS 2011/2012"),
                             Spacer, Spacer};
        for (const QString &Entry : DueIn2011Ws)
            Expected << QString(20, QLatin1Char(' ')) + Entry;
        QCOMPARE(Paragraphs(Form->RichEdit1), Expected << QString());

        for (int I = 4; I < 7; ++I)
            QCOMPARE(FormatOfBlock(Form->RichEdit1, I).fontPointSize(), 18.0);
        for (int I = 7; I < 10; ++I)
            QCOMPARE(FormatOfBlock(Form->RichEdit1, I).fontPointSize(), 12.0);
        for (int I = 4; I < 10; ++I) {
            const QTextCharFormat F = FormatOfBlock(Form->RichEdit1, I);
            QCOMPARE(F.foreground().color(), QColor(Qt::black));
            QVERIFY(F.fontWeight() <= QFont::Normal);
            QVERIFY(!F.fontItalic() && !F.fontUnderline() && !F.fontStrikeOut());
        }
    }

    void attributes_data()
    {
        QTest::addColumn<TLineAttrs>("Attrs");
        QTest::addColumn<QColor>("Color");
        QTest::newRow("bold red 14") << TLineAttrs{0x0000FF, fsBold, 14} << QColor(255, 0, 0);
        QTest::newRow("italic green 9") << TLineAttrs{0x00FF00, fsItalic, 9} << QColor(0, 255, 0);
        QTest::newRow("underline blue 20") << TLineAttrs{0xFF0000, fsUnderline, 20} << QColor(0, 0, 255);
        QTest::newRow("strike-out, red lowest byte")
            << TLineAttrs{0x332211, fsStrikeOut, 11} << QColor(0x11, 0x22, 0x33);
        QTest::newRow("all styles") << TLineAttrs{0x808080, fsBold | fsItalic | fsUnderline | fsStrikeOut, 30}
                                    << QColor(128, 128, 128);
        QTest::newRow("plain black 12") << Black12 << QColor(0, 0, 0);
    }

    void attributes()
    {
        QFETCH(TLineAttrs, Attrs);
        QFETCH(QColor, Color);
        QVERIFY(ShowListWhile(*Form, {{"davor", Black18}, {"Zeile mit Attributen", Attrs}}));
        QCOMPARE(Paragraphs(Form->RichEdit1), QStringList({"davor", "Zeile mit Attributen", ""}));
        const QTextCharFormat F = FormatOfBlock(Form->RichEdit1, 1);
        QCOMPARE(F.foreground().color(), Color);
        QCOMPARE(F.fontWeight() > QFont::Normal, (Attrs.Style & fsBold) != 0);
        QCOMPARE(F.fontItalic(), (Attrs.Style & fsItalic) != 0);
        QCOMPARE(F.fontUnderline(), (Attrs.Style & fsUnderline) != 0);
        QCOMPARE(F.fontStrikeOut(), (Attrs.Style & fsStrikeOut) != 0);
        QCOMPARE(F.fontPointSize(), double(Attrs.Size));
        // The whole line has them, not only its first character.
        QTextCursor C(Form->RichEdit1->document()->findBlockByNumber(1));
        C.movePosition(QTextCursor::EndOfBlock);
        QCOMPARE(C.charFormat().fontPointSize(), double(Attrs.Size));
        QCOMPARE(C.charFormat().foreground().color(), Color);
    }

    // A line without attributes takes those in effect: the ones of the last line that had some.
    void linesWithoutAttrsTakeCurrent()
    {
        const TLineAttrs BoldRed{0x0000FF, fsBold, 20};
        const TLineAttrs Italic{0x000000, fsItalic, 10};
        QVERIFY(ShowListWhile(*Form, {{"eins", BoldRed}, {"zwei", {}}, {"drei", Italic}, {"vier", {}}, {"fünf", {}}}));
        QCOMPARE(Paragraphs(Form->RichEdit1).size(), 5 + 1);
        for (int I : {0, 1}) {
            const QTextCharFormat F = FormatOfBlock(Form->RichEdit1, I);
            QCOMPARE(F.foreground().color(), QColor(255, 0, 0));
            QVERIFY(F.fontWeight() > QFont::Normal);
            QCOMPARE(F.fontPointSize(), 20.0);
        }
        for (int I : {2, 3, 4}) {
            const QTextCharFormat F = FormatOfBlock(Form->RichEdit1, I);
            QCOMPARE(F.foreground().color(), QColor(0, 0, 0));
            QVERIFY(F.fontWeight() <= QFont::Normal);
            QVERIFY(F.fontItalic());
            QCOMPARE(F.fontPointSize(), 10.0);
        }
    }

    // Lines before any attributes take the view's own font: the window's.
    void firstLinesTakeTheViewsFont()
    {
        QVERIFY(ShowListWhile(*Form, {{"ohne", {}}, {"gross", TLineAttrs{0, 0, 18}}}));
        const QFont Shown = QTextCursor(Form->RichEdit1->document()->findBlockByNumber(0)).charFormat().font();
        QCOMPARE(QFontInfo(Shown).pointSizeF(), QFontInfo(Form->font()).pointSizeF());
        QCOMPARE(Shown.family(), Form->font().family());
    }

    void windows1252()
    {
        QVERIFY(ShowListWhile(*Form, {{"M\xFCller \x80 \xDF", Black12}}));
        QCOMPARE(Paragraphs(Form->RichEdit1), (QStringList{QStringLiteral("Müller € ß"), QString()}));
    }

    void emptyAndBlankLines()
    {
        QVERIFY(ShowListWhile(*Form, {{"", {}}, {"   ", Black12}, {"", Black18}}));
        QCOMPARE(Paragraphs(Form->RichEdit1), QStringList({"", "   ", "", ""}));
    }

    void nextListingReplacesTheContent()
    {
        std::vector<TListLine> Long;
        for (int I = 0; I < 40; ++I)
            Long.push_back({"alte Zeile " + std::to_string(I), Black12});
        QVERIFY(ShowListWhile(*Form, Long));
        QCOMPARE(Paragraphs(Form->RichEdit1).size(), 40 + 1);

        QVERIFY(ShowListWhile(*Form, {{"neu 1", Black18}, {"neu 2", {}}}));
        QCOMPARE(Paragraphs(Form->RichEdit1), QStringList({"neu 1", "neu 2", ""}));
    }

    // Text typed behind the list starts a line of its own, in the last line's attributes; it stays
    // while the window is hidden and is gone after the next listing.
    void typedTextBehindTheListStartsALine()
    {
        const TLineAttrs BoldRed{0x0000FF, fsBold, 14};
        QStringList Typed;
        QVERIFY(ShowListWhile(*Form, {{"Kopf", Black18}, {"Liste", BoldRed}}, [&] {
            Form->RichEdit1->setFocus();
            QTest::keyClick(Form->RichEdit1, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClicks(Form->RichEdit1, QStringLiteral("von Hand"));
            Typed = Paragraphs(Form->RichEdit1);
        }));
        QCOMPARE(Typed, QStringList({"Kopf", "Liste", "von Hand"}));
        QCOMPARE(Paragraphs(Form->RichEdit1), Typed);
        const QTextCharFormat F = FormatOfBlock(Form->RichEdit1, 2);
        QCOMPARE(F.foreground().color(), QColor(255, 0, 0));
        QVERIFY(F.fontWeight() > QFont::Normal);
        QCOMPARE(F.fontPointSize(), 14.0);

        QVERIFY(ShowListWhile(*Form, {{"Liste", Black12}}));
        QCOMPARE(Paragraphs(Form->RichEdit1), QStringList({"Liste", ""}));
    }

    // Enter on OK, or closing by the title bar, ends ShowList; the content stays.
    void closing_data()
    {
        QTest::addColumn<int>("How");
        QTest::newRow("Enter with no button focused (default button)") << 0;
        QTest::newRow("title bar (close)") << 1;
        QTest::newRow("mouse on OK") << 2;
    }

    void closing()
    {
        QFETCH(int, How);
        bool Shown = false;
        QTimer::singleShot(0, Form.get(), [&] {
            Shown = Form->isVisible();
            if (How == 0) {
                if (QWidget *Focused = QApplication::focusWidget())
                    Focused->clearFocus();
                QVERIFY(Form->EnterButton() == Form->BitBtn1);
                QTest::keyClick(Form.get(), Qt::Key_Return);
            } else if (How == 1) {
                Form->close();
            } else {
                QTest::mouseClick(Form->BitBtn1, Qt::LeftButton);
            }
        });
        // A safety net so that a window that does not close fails instead of hanging.
        bool Forced = false;
        QTimer Guard;
        Guard.setSingleShot(true);
        connect(&Guard, &QTimer::timeout, Form.get(), [&] {
            Forced = true;
            Form->SetModalResult(platform::mrAbort);
        });
        Guard.start(5000);
        Form->ShowList({{"bleibt", Black12}});
        QVERIFY(Shown);
        QVERIFY(!Forced);
        QVERIFY(!Form->isVisible());
        QCOMPARE(Form->RichEdit1->toPlainText(), QStringLiteral("bleibt\n"));
    }

    // Enter in the view makes a new line there; it does not close the window.
    void enterInTheViewStaysThere()
    {
        bool StillShown = false;
        QString Text;
        QVERIFY(ShowListWhile(*Form, {{"Zeile", Black12}}, [&] {
            Form->RichEdit1->setFocus();
            QTest::keyClick(Form->RichEdit1, Qt::Key_Home, Qt::ControlModifier);
            QTest::keyClick(Form->RichEdit1, Qt::Key_End);
            QTest::keyClick(Form->RichEdit1, Qt::Key_Return);
            QTest::keyClicks(Form->RichEdit1, QStringLiteral("neu"));
            StillShown = Form->isVisible() && Form->IsModalShowing();
            Text = Form->RichEdit1->toPlainText();
        }));
        QVERIFY(StillShown);
        QCOMPARE(Text, QStringLiteral("Zeile\nneu\n"));
    }
};

QTEST_MAIN(TestAusgabe)
#include "tst_ausgabe.moc"
