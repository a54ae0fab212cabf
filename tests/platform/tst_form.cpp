// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Button.h"
#include "platform/Edit.h"
#include "platform/Form.h"
#include "platform/ListView.h"
#include "platform/MessageBoxes.h"
#include "platform/RxSpinEdit.h"

#include "tests/support/HookGuards.h"
#include "tests/support/ShowActive.h"
#include "tests/support/TypeText.h"

#include <QtTest>

#include <QPointer>

#include <QComboBox>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// A dialog with every kind of control and three buttons: Cancel1 and Cancel2 have Cancel set
// (Cancel1 created first, inside a panel), OkBtn is the default button, Other is neither.
class TTestDialog : public platform::TForm
{
public:
    // Each control has the form or Panel as its parent, so Qt deletes it together with the form.
    // Cancel1 must be created before Cancel2, because the Escape tests expect the first of the two
    // to be pressed.
    TTestDialog() : platform::TForm(Qt::Dialog)
    {
        auto *Column = new QVBoxLayout(this);
        Edit = new platform::TEdit(this);
        Panel = new QWidget(this);
        auto *PanelRow = new QHBoxLayout(Panel);
        Cancel1 = new platform::TButton(QStringLiteral("Fach löschen"), Panel);
        Cancel1->SetCancel(true);
        PanelRow->addWidget(Cancel1);
        Spin = new platform::TRxSpinEdit(this);
        Spin->SetMaxValue(9999);
        Spin->SetMinValue(1900);
        List = new platform::TListView(this);
        List->SetColumns({QStringLiteral("Fach")}, {120});
        List->AddItem(QStringLiteral("Analysis"));
        List->AddItem(QStringLiteral("Algebra"));
        Combo = new QComboBox(this);
        Combo->addItems({QStringLiteral("SS"), QStringLiteral("WS")});
        Text = new QTextEdit(this);
        Other = new platform::TButton(QStringLiteral("&Neues Fach"), this);
        Cancel2 = new platform::TButton(QStringLiteral("Beenden"), this);
        Cancel2->SetCancel(true);
        OkBtn = new platform::TButton(QStringLiteral("OK"), this);
        OkBtn->SetDefault(true);
        // The element type is spelled out because the pointers have different classes and no
        // common type could be deduced. Cancel1 is missing here since it already sits in the row
        // inside Panel.
        for (QWidget *W : std::initializer_list<QWidget *>{Edit, Panel, Spin, List, Combo, Text, Other, Cancel2, OkBtn})
            Column->addWidget(W);
        for (platform::TButton *B : {Cancel1, Cancel2, OkBtn, Other}) {
            // B is captured by value, as the loop variable is gone when a click comes. The caption
            // is recorded with its ampersand, so Other shows up as "&Neues Fach". Some tests
            // replace this handler, and then Pressed gets no entry for that button.
            B->OnClick = [this, B] { Pressed << B->Caption(); };
        }
    }

    // Turns the control names in the test rows into widgets. A new name in a row needs a branch
    // here, as Press uses the result without checking for null.
    QWidget *Control(const QString &Name) const
    {
        if (Name == QLatin1String("edit"))
            return Edit;
        if (Name == QLatin1String("spin edit"))
            return Spin;
        if (Name == QLatin1String("list"))
            return List;
        if (Name == QLatin1String("drop-down list"))
            return Combo;
        if (Name == QLatin1String("other button"))
            return Other;
        if (Name == QLatin1String("default button"))
            return OkBtn;
        if (Name == QLatin1String("text view"))
            return Text;
        return nullptr;
    }

    platform::TEdit *Edit;
    QWidget *Panel;
    platform::TButton *Cancel1;
    platform::TRxSpinEdit *Spin;
    platform::TListView *List;
    QComboBox *Combo;
    QTextEdit *Text;
    platform::TButton *Other;
    platform::TButton *Cancel2;
    platform::TButton *OkBtn;
    // Captions in the order of the clicks, repeated ones included. A test that presses in several
    // steps clears the list between them.
    QStringList Pressed;
};

// Sends the key to the widget that really holds the focus, as a user's key press would go, which
// may be the focus proxy of the control asked for. The form must be shown and active first, or the
// wait for the focus runs out. A failed wait leaves only this function: the test is marked as
// failed but goes on with its next line.
void Press(QWidget *Focus, Qt::Key Key)
{
    Focus->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), Focus->focusProxy() ? Focus->focusProxy() : Focus);
    QTest::keyClick(QApplication::focusWidget(), Key);
}

} // namespace

// The tests drive TTestDialog in two ways. Shown without a loop of its own, the form is made
// active by ShowActive and gets its keys through Press. Shown by ShowModal, which returns only
// when the form is done, it needs its clicks and keys queued beforehand in a timer that fires
// inside the modal loop. Without such a timer the test would hang.
class TstForm : public QObject
{
    Q_OBJECT

private slots:
    void escapePressesFirstCancelButton_data();
    void escapePressesFirstCancelButton();
    void escapeSkipsDisabledAndHiddenCancelButtons();
    void escapeWithoutCancelButtonDoesNothing();
    void enterPressesDefaultOrFocusedButton_data();
    void enterPressesDefaultOrFocusedButton();
    void enterSkipsDisabledDefaultButton();
    void enterInTextViewMakesNewLine();
    void enterAndEscapeEndInPlaceEdit();
    void acceleratorPressesButton();
    void modalResultEndsShowModal_data();
    void modalResultEndsShowModal();
    void closingEndsShowModalWithCancel();
    void deletedDuringShowModalEndsIt();
    void modalResultIsSetBeforeClickHandler();
    void zeroModalResultKeepsFormOpen();
    void formIsReusable();
    void nestedModalForms();
    void enterButtonFollowsFocus();
    void listViewItemIndexAndDoubleClick();
    void listViewDoubleClickButtons_data();
    void listViewDoubleClickButtons();
};

void TstForm::escapePressesFirstCancelButton_data()
{
    QTest::addColumn<QString>("Focus");
    // The text view is in this list but not in the one for Enter: it keeps Enter for itself, while
    // Escape still goes to the Cancel button.
    for (const char *Name :
         {"edit", "spin edit", "list", "drop-down list", "other button", "default button", "text view"})
        QTest::newRow(Name) << QString::fromLatin1(Name);
}

void TstForm::escapePressesFirstCancelButton()
{
    QFETCH(QString, Focus);
    TTestDialog Form;
    QVERIFY(ShowActive(&Form));
    Press(Form.Control(Focus), Qt::Key_Escape);
    QCOMPARE(Form.Pressed, QStringList{QStringLiteral("Fach löschen")});
    // Escape does no more than click the button. Cancel1 has been given no modal result, so the
    // form stays open.
    QVERIFY(Form.isVisible());
}

// Takes Cancel1 out in three ways, one at a time: disabled itself, inside a disabled panel, and
// hidden. Each time Escape must move on to Cancel2.
void TstForm::escapeSkipsDisabledAndHiddenCancelButtons()
{
    TTestDialog Form;
    QVERIFY(ShowActive(&Form));
    Form.Cancel1->setEnabled(false);
    Press(Form.Edit, Qt::Key_Escape);
    QCOMPARE(Form.Pressed, QStringList{QStringLiteral("Beenden")});

    // A disabled panel disables the button inside it, too.
    Form.Cancel1->setEnabled(true);
    Form.Panel->setEnabled(false);
    Form.Pressed.clear();
    Press(Form.Edit, Qt::Key_Escape);
    QCOMPARE(Form.Pressed, QStringList{QStringLiteral("Beenden")});

    // The panel is enabled again so that being hidden is the only thing left that rules Cancel1
    // out.
    Form.Panel->setEnabled(true);
    Form.Cancel1->hide();
    Form.Pressed.clear();
    Press(Form.Edit, Qt::Key_Escape);
    QCOMPARE(Form.Pressed, QStringList{QStringLiteral("Beenden")});
}

void TstForm::escapeWithoutCancelButtonDoesNothing()
{
    TTestDialog Form;
    Form.Cancel1->SetCancel(false);
    Form.Cancel2->SetCancel(false);
    QVERIFY(ShowActive(&Form));
    Press(Form.Edit, Qt::Key_Escape);
    QVERIFY(Form.Pressed.isEmpty());
    // A plain QDialog closes on Escape; this form must not, even when no button takes the key.
    QVERIFY(Form.isVisible());
}

void TstForm::enterPressesDefaultOrFocusedButton_data()
{
    QTest::addColumn<QString>("Focus");
    QTest::addColumn<QString>("Pressed");
    QTest::newRow("edit: default button") << "edit"
                                          << "OK";
    QTest::newRow("spin edit: default button") << "spin edit"
                                               << "OK";
    QTest::newRow("list: default button") << "list"
                                          << "OK";
    QTest::newRow("drop-down list: default button") << "drop-down list"
                                                    << "OK";
    // A focused button goes before the default one, so OkBtn is not pressed here.
    QTest::newRow("focused other button: that button") << "other button"
                                                       << "&Neues Fach";
    QTest::newRow("focused default button: the default button") << "default button"
                                                                << "OK";
}

void TstForm::enterPressesDefaultOrFocusedButton()
{
    QFETCH(QString, Focus);
    QFETCH(QString, Pressed);
    // Key_Return is the main key and Key_Enter the one on the keypad. Each gets a new form, so
    // Pressed starts out empty.
    for (Qt::Key Key : {Qt::Key_Return, Qt::Key_Enter}) {
        TTestDialog Form;
        QVERIFY(ShowActive(&Form));
        Press(Form.Control(Focus), Key);
        QCOMPARE(Form.Pressed, QStringList{Pressed});
    }
}

void TstForm::enterSkipsDisabledDefaultButton()
{
    TTestDialog Form;
    QVERIFY(ShowActive(&Form));
    Form.OkBtn->setEnabled(false);
    Press(Form.Edit, Qt::Key_Return);
    // Enter does not look for a substitute: Other and Cancel2 are enabled, yet neither is pressed.
    QVERIFY(Form.Pressed.isEmpty());
}

void TstForm::enterInTextViewMakesNewLine()
{
    TTestDialog Form;
    QVERIFY(ShowActive(&Form));
    // Only the first key needs Press, which moves the focus to the text view; the next two are
    // sent straight to it.
    Press(Form.Text, Qt::Key_A);
    QTest::keyClick(Form.Text, Qt::Key_Return);
    QTest::keyClick(Form.Text, Qt::Key_B);
    QCOMPARE(Form.Text->toPlainText(), QStringLiteral("a\nb"));
    QVERIFY(Form.Pressed.isEmpty());
}

void TstForm::enterAndEscapeEndInPlaceEdit()
{
    TTestDialog Form;
    QVERIFY(ShowActive(&Form));
    // F2 edits the current item, so there has to be one before the key is sent.
    Form.List->SetItemIndex(0);
    Press(Form.List, Qt::Key_F2);
    QWidget *Editor = QApplication::focusWidget();
    QVERIFY(qobject_cast<platform::TEdit *>(Editor));
    // Selects the old text, "Analysis", so that typing replaces it. The in-place editor is a TEdit
    // and refuses the arrow, which leaves "Numerik".
    QTest::keyClick(Editor, Qt::Key_A, Qt::ControlModifier);
    TypeText(Editor, QStringLiteral("Numerik→"));
    QTest::keyClick(Editor, Qt::Key_Return);
    // The delegate takes the text over from the event loop.
    QTRY_COMPARE(Form.List->topLevelItem(0)->text(0), QStringLiteral("Numerik"));
    QTRY_VERIFY(!qobject_cast<platform::TEdit *>(QApplication::focusWidget()));

    Press(Form.List, Qt::Key_F2);
    Editor = QApplication::focusWidget();
    QVERIFY(qobject_cast<platform::TEdit *>(Editor));
    QTest::keyClicks(Editor, QStringLiteral("xyz"));
    QTest::keyClick(Editor, Qt::Key_Escape);
    QTRY_VERIFY(!qobject_cast<platform::TEdit *>(QApplication::focusWidget()));
    // The item already reads "Numerik", so a waiting comparison would pass at once. The pause
    // gives a wrongly accepted "xyz" time to arrive before the check.
    QTest::qWait(20);
    QCOMPARE(Form.List->topLevelItem(0)->text(0), QStringLiteral("Numerik"));
    // Neither Return nor Escape got through to the form, where they would have pressed OkBtn and
    // Cancel1.
    QVERIFY(Form.Pressed.isEmpty());
}

void TstForm::acceleratorPressesButton()
{
    TTestDialog Form;
    QVERIFY(ShowActive(&Form));
    // The letter itself does not matter; this puts the focus in the edit, so that the accelerator
    // has to work from another control.
    Press(Form.Edit, Qt::Key_X);
    // Alt+N matches the N after the ampersand in "&Neues Fach". The check that follows waits, as
    // the click may come only after the key call has returned.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
    QTRY_COMPARE(Form.Pressed, QStringList{QStringLiteral("&Neues Fach")});
}

void TstForm::modalResultEndsShowModal_data()
{
    QTest::addColumn<int>("Result");
    QTest::newRow("OK") << int(platform::mrOk);
    QTest::newRow("Cancel") << int(platform::mrCancel);
    QTest::newRow("All") << int(platform::mrAll);
}

void TstForm::modalResultEndsShowModal()
{
    QFETCH(int, Result);
    TTestDialog Form;
    Form.Other->SetModalResult(Result);
    // Queued before ShowModal and run by its loop, so the click meets a form that is already
    // modal. The button's modal result must then come back as the return value.
    QTimer::singleShot(0, Form.Other, [&Form] { Form.Other->click(); });
    QCOMPARE(Form.ShowModal(), Result);
    QVERIFY(!Form.isVisible());
    QVERIFY(!Form.IsModalShowing());
}

void TstForm::closingEndsShowModalWithCancel()
{
    TTestDialog Form;
    QTimer::singleShot(0, &Form, [&Form] { Form.close(); });
    QCOMPARE(Form.ShowModal(), int(platform::mrCancel));
    QVERIFY(!Form.isVisible());
    // The mrCancel comes from closing alone; no Cancel button was clicked on the way.
    QVERIFY(Form.Pressed.isEmpty());
}

// A form that goes while it is shown modally (a timer, the end of the program) ends its loop, and
// ShowModal touches nothing of it afterwards: under AddressSanitizer a touch would be a use after free.
void TstForm::deletedDuringShowModalEndsIt()
{
    // Created with new because the timer deletes it while ShowModal is still running. From then on
    // Form dangles and only Alive may be asked, which Qt sets to null when the object goes.
    auto *Form = new TTestDialog;
    const QPointer<TTestDialog> Alive(Form);
    QTimer::singleShot(0, [Form] { delete Form; });
    QCOMPARE(Form->ShowModal(), int(platform::mrCancel));
    QVERIFY(!Alive);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

void TstForm::modalResultIsSetBeforeClickHandler()
{
    TTestDialog Form;
    Form.OkBtn->SetModalResult(platform::mrOk);
    // Starts at a value other than mrOk, so a handler that never ran fails the test as well.
    int SeenInHandler = -1;
    Form.OkBtn->OnClick = [&] { SeenInHandler = Form.ModalResult(); };
    QTimer::singleShot(0, &Form, [&Form] {
        Form.Edit->setFocus();
        QTest::keyClick(Form.Edit, Qt::Key_Return);
    });
    QCOMPARE(Form.ShowModal(), int(platform::mrOk));
    QCOMPARE(SeenInHandler, int(platform::mrOk));
}

void TstForm::zeroModalResultKeepsFormOpen()
{
    TTestDialog Form;
    Form.OkBtn->SetModalResult(platform::mrOk);
    bool OpenAfterOther = false;
    // Other has no modal result, so its click runs the handler and the loop goes on. The second
    // timer leaves 50 ms in which a wrongly ended loop would have hidden the form, and then OkBtn
    // ends the loop for good.
    QTimer::singleShot(0, &Form, [&] {
        Form.Other->click();
        QTimer::singleShot(50, &Form, [&] {
            OpenAfterOther = Form.isVisible();
            Form.OkBtn->click();
        });
    });
    QCOMPARE(Form.ShowModal(), int(platform::mrOk));
    QVERIFY(OpenAfterOther);
    QCOMPARE(Form.Pressed, (QStringList{QStringLiteral("&Neues Fach"), QStringLiteral("OK")}));
}

void TstForm::formIsReusable()
{
    TTestDialog Form;
    Form.OkBtn->SetModalResult(platform::mrOk);
    QTimer::singleShot(0, &Form, [&Form] {
        Form.Edit->setText(QStringLiteral("bleibt"));
        Form.OkBtn->click();
    });
    QCOMPARE(Form.ShowModal(), int(platform::mrOk));
    // The second round ends by closing and must give mrCancel, so the mrOk of the first round may
    // not linger. The text is still there because it is the same form, only shown again.
    QTimer::singleShot(0, &Form, [&Form] { Form.close(); });
    QCOMPARE(Form.ShowModal(), int(platform::mrCancel));
    QCOMPARE(Form.Edit->text(), QStringLiteral("bleibt"));
}

void TstForm::nestedModalForms()
{
    TTestDialog Outer;
    TTestDialog Inner;
    // The two forms get different results, so a result that reached the wrong loop would be
    // noticed.
    Outer.OkBtn->SetModalResult(platform::mrOk);
    Inner.OkBtn->SetModalResult(platform::mrYes);
    int InnerResult = -1;
    bool OuterOpenAfterInner = false;
    // Runs the inner loop inside a click of the outer form. The timer is queued first, since
    // ShowModal does not return until the inner form has ended.
    Outer.Other->OnClick = [&] {
        QTimer::singleShot(0, &Inner, [&Inner] {
            Inner.Edit->setFocus();
            QTest::keyClick(Inner.Edit, Qt::Key_Return);
        });
        InnerResult = Inner.ShowModal();
        OuterOpenAfterInner = Outer.isVisible() && Outer.IsModalShowing();
    };
    QTimer::singleShot(0, &Outer, [&Outer] {
        // This click returns only after the inner form has closed, so the click on OkBtn finds the
        // outer form alone and still modal.
        Outer.Other->click();
        Outer.OkBtn->click();
    });
    QCOMPARE(Outer.ShowModal(), int(platform::mrOk));
    QCOMPARE(InnerResult, int(platform::mrYes));
    QVERIFY(OuterOpenAfterInner);
    QVERIFY(!Inner.isVisible());
}

// EnterButton names the button Enter would press: the default button from the edit, the focused
// button itself when there is one, and null from the text view or when no default button is set.
void TstForm::enterButtonFollowsFocus()
{
    TTestDialog Form;
    QVERIFY(ShowActive(&Form));
    Form.Edit->setFocus();
    QTRY_COMPARE(Form.EnterButton(), Form.OkBtn);
    Form.Cancel2->setFocus();
    QTRY_COMPARE(Form.EnterButton(), Form.Cancel2);
    Form.Text->setFocus();
    QTRY_COMPARE(Form.EnterButton(), static_cast<platform::TButton *>(nullptr));
    Form.OkBtn->SetDefault(false);
    Form.Edit->setFocus();
    QTRY_COMPARE(Form.EnterButton(), static_cast<platform::TButton *>(nullptr));
}

void TstForm::listViewItemIndexAndDoubleClick()
{
    TTestDialog Form;
    QVERIFY(ShowActive(&Form));
    int DblClicks = 0;
    // Starts at -2 because -1 is a real answer, meaning no item.
    int IndexAtDblClick = -2;
    Form.List->OnDblClick = [&] {
        ++DblClicks;
        IndexAtDblClick = Form.List->ItemIndex();
        // The exception must not escape from the list's event handling. It ends in the error box,
        // where the guard below collects its text, and the message gains a full stop on the way:
        // "handled" becomes "handled.".
        throw std::runtime_error("handled");
    };
    QStringList Errors;
    const TErrorBoxGuard ErrorBox([&Errors](const QString &, const QString &Text) { Errors << Text; });
    QCOMPARE(Form.List->ItemIndex(), -1);
    const QRect Second = Form.List->visualItemRect(Form.List->topLevelItem(1));
    QTest::mouseDClick(Form.List->viewport(), Qt::LeftButton, {}, Second.center());
    QCOMPARE(DblClicks, 1);
    // The item under the mouse is already the current one when the handler runs, so a handler can
    // rely on ItemIndex.
    QCOMPARE(IndexAtDblClick, 1);
    QCOMPARE(Form.List->ItemIndex(), 1);
    // Below the last item there is no item, yet the list's double-click still runs.
    Form.List->SetItemIndex(-1);
    // Three pixels above the lower edge of the list, which two short rows do not reach.
    QTest::mouseDClick(Form.List->viewport(), Qt::LeftButton, {}, QPoint(5, Form.List->viewport()->height() - 3));
    QCOMPARE(DblClicks, 2);
    QCOMPARE(IndexAtDblClick, -1);
    QCOMPARE(Errors, (QStringList{QStringLiteral("handled."), QStringLiteral("handled.")}));
}

void TstForm::listViewDoubleClickButtons_data()
{
    QTest::addColumn<Qt::MouseButton>("Button");
    // How often one double-click runs the handler.
    QTest::addColumn<int>("Runs");
    QTest::newRow("left: runs the handler") << Qt::LeftButton << 1;
    QTest::newRow("right: does not") << Qt::RightButton << 0;
    QTest::newRow("middle: does not") << Qt::MiddleButton << 0;
}

void TstForm::listViewDoubleClickButtons()
{
    QFETCH(Qt::MouseButton, Button);
    QFETCH(int, Runs);
    TTestDialog Form;
    QVERIFY(ShowActive(&Form));
    int DblClicks = 0;
    Form.List->OnDblClick = [&DblClicks] { ++DblClicks; };
    const QPoint OnItem = Form.List->visualItemRect(Form.List->topLevelItem(0)).center();
    const QPoint BelowItems(5, Form.List->viewport()->height() - 3);
    QTest::mouseDClick(Form.List->viewport(), Button, {}, OnItem);
    QTest::mouseDClick(Form.List->viewport(), Button, {}, BelowItems);
    // Each row double-clicks twice, once on an item and once below the items, so the left button
    // counts 2 * 1 = 2 and the others 2 * 0 = 0.
    QCOMPARE(DblClicks, 2 * Runs);
}

QTEST_MAIN(TstForm)
#include "tst_form.moc"
