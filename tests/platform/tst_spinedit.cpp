// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Button.h"
#include "platform/Edit.h"
#include "platform/Form.h"
#include "platform/RxSpinEdit.h"

#include "tests/support/ShowActive.h"

#include <QtTest>

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QVBoxLayout>

namespace {

// A year field (1900 to 9999, 2008) and a second field to leave it for.
class TYearForm : public platform::TForm
{
public:
    TYearForm() : platform::TForm(Qt::Dialog)
    {
        auto *Column = new QVBoxLayout(this);
        Jahr = new platform::TRxSpinEdit(this);
        Jahr->SetMaxValue(9999);
        Jahr->SetMinValue(1900);
        // Set after both bounds, since SetValue clamps to the range in force at that moment.
        Jahr->SetValue(2008);
        Other = new platform::TEdit(this);
        Column->addWidget(Jahr);
        Column->addWidget(Other);
    }

    // The editor inside the spin box, so that tests can compare the raw text on screen separately
    // from the number Value() gives.
    QLineEdit *Line() const { return Jahr->findChild<QLineEdit *>(); }

    // Both fields are children of the form, which deletes them.
    platform::TRxSpinEdit *Jahr;
    platform::TEdit *Other;
};

} // namespace

// Drives the year field with key presses and mouse clicks and checks the text on screen apart from
// the number behind it. While the field has the focus its text may be out of range or no number at
// all, yet Value() already gives a number within the bounds. Leaving the field then rewrites the
// text to match that number.
class TstSpinEdit : public QObject
{
    Q_OBJECT

private slots:
    void typingAndLeaving_data();
    void typingAndLeaving();
    void valueReadsWithoutLeaving_data();
    void valueReadsWithoutLeaving();
    void stepsByOne_data();
    void stepsByOne();
    void arrowButtonsStep();
    void settingOutsideRangeClamps_data();
    void settingOutsideRangeClamps();
    void changingBoundsClampsValue();
    void enterPressesDefaultButton();
};

// Shown is the text while the field still has the focus, Left the value once it has gone. Digits
// and signs are taken at any position and other characters are dropped; text that is no number
// then counts as the lower bound, and a number outside the range goes to the nearer bound.
void TstSpinEdit::typingAndLeaving_data()
{
    QTest::addColumn<QString>("Typed");
    QTest::addColumn<QString>("Shown");
    QTest::addColumn<int>("Left");
    QTest::newRow("12345 above the range") << "12345"
                                           << "12345" << 9999;
    QTest::newRow("year in range") << "2024"
                                   << "2024" << 2024;
    QTest::newRow("letters are refused") << "abc"
                                         << "" << 1900;
    QTest::newRow("digits between refused letters") << "2x0y2z5"
                                                    << "2025" << 2025;
    QTest::newRow("empty text reads as the lower bound") << ""
                                                         << "" << 1900;
    QTest::newRow("plus sign alone") << "+"
                                     << "+" << 1900;
    QTest::newRow("minus sign alone") << "-"
                                      << "-" << 1900;
    QTest::newRow("plus sign before a year") << "+2030"
                                             << "+2030" << 2030;
    QTest::newRow("negative number") << "-5"
                                     << "-5" << 1900;
    QTest::newRow("below the range") << "25"
                                     << "25" << 1900;
    // Dropping the point joins the digits to 20105, which is above 9999 and so ends at the upper
    // bound.
    QTest::newRow("decimal point is refused") << "2010.5"
                                              << "20105" << 9999;
    QTest::newRow("sign inside digits is not a number") << "20-10"
                                                        << "20-10" << 1900;
    // Twenty nines overflow even a 64-bit integer. They still have to count as too large and give
    // 9999, not as unreadable text, which would give 1900.
    QTest::newRow("more digits than any integer") << "99999999999999999999"
                                                  << "99999999999999999999" << 9999;
    QTest::newRow("blank is refused") << "20 11"
                                      << "2011" << 2011;
}

void TstSpinEdit::typingAndLeaving()
{
    QFETCH(QString, Typed);
    QFETCH(QString, Shown);
    QFETCH(int, Left);
    TYearForm Form;
    QVERIFY(ShowActive(&Form));
    Form.Jahr->setFocus();
    QTRY_VERIFY(Form.Jahr->hasFocus());
    // The field starts with 2008, so it is emptied first; otherwise the typed characters would be
    // added to that year.
    QTest::keyClick(Form.Jahr, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Form.Jahr, Qt::Key_Backspace);
    QCOMPARE(Form.Line()->text(), QString());
    QTest::keyClicks(Form.Jahr, Typed);
    QCOMPARE(Form.Line()->text(), Shown);

    Form.Other->setFocus();
    QTRY_VERIFY(Form.Other->hasFocus());
    QCOMPARE(Form.Jahr->Value(), Left);
    // Leaving also replaces the text: "12345" turns into "9999", and an empty field into "1900".
    QCOMPARE(Form.Line()->text(), QString::number(Left));
}

void TstSpinEdit::valueReadsWithoutLeaving_data()
{
    QTest::addColumn<QString>("Text");
    QTest::addColumn<int>("Value");
    QTest::newRow("above the range") << "12345" << 9999;
    QTest::newRow("below the range") << "12" << 1900;
    QTest::newRow("not a number") << "1-2" << 1900;
    QTest::newRow("in range") << "1999" << 1999;
}

void TstSpinEdit::valueReadsWithoutLeaving()
{
    QFETCH(QString, Text);
    QFETCH(int, Value);
    TYearForm Form;
    QVERIFY(ShowActive(&Form));
    Form.Jahr->setFocus();
    // With everything selected, the first typed character replaces the old year, so no Backspace
    // is needed.
    QTest::keyClick(Form.Jahr, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(Form.Jahr, Text);
    // The focus has not moved, so this is the value worked out from unfinished text: "12345" reads
    // as 9999 and "1-2", which is no number, as 1900.
    QCOMPARE(Form.Jahr->Value(), Value);
}

void TstSpinEdit::stepsByOne_data()
{
    QTest::addColumn<int>("Start");
    QTest::addColumn<int>("Key");
    QTest::addColumn<int>("After");
    QTest::newRow("up") << 2008 << int(Qt::Key_Up) << 2009;
    QTest::newRow("down") << 2008 << int(Qt::Key_Down) << 2007;
    // Stepping stops at a bound and does not wrap round to the other one.
    QTest::newRow("up at the upper bound") << 9999 << int(Qt::Key_Up) << 9999;
    QTest::newRow("down at the lower bound") << 1900 << int(Qt::Key_Down) << 1900;
    // Qt's own spin boxes take ten steps for Page Up and Page Down; this field takes one.
    QTest::newRow("page up is one step too") << 2008 << int(Qt::Key_PageUp) << 2009;
    QTest::newRow("page down is one step too") << 2008 << int(Qt::Key_PageDown) << 2007;
}

void TstSpinEdit::stepsByOne()
{
    QFETCH(int, Start);
    QFETCH(int, Key);
    QFETCH(int, After);
    TYearForm Form;
    QVERIFY(ShowActive(&Form));
    Form.Jahr->SetValue(Start);
    Form.Jahr->setFocus();
    QTest::keyClick(Form.Jahr, Qt::Key(Key));
    QCOMPARE(Form.Jahr->Value(), After);
    // A step changes the text at once, without the field being left.
    QCOMPARE(Form.Line()->text(), QString::number(After));
}

void TstSpinEdit::arrowButtonsStep()
{
    TYearForm Form;
    QVERIFY(ShowActive(&Form));
    // Filled by hand so that the style can be asked where it puts the two arrow buttons. The
    // clicks then land on them whatever their place and size in the style in use.
    QStyleOptionSpinBox Option;
    Option.initFrom(Form.Jahr);
    Option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    Option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    Option.buttonSymbols = QAbstractSpinBox::UpDownArrows;
    Option.frame = true;
    const QRect Up = Form.Jahr->style()->subControlRect(QStyle::CC_SpinBox, &Option, QStyle::SC_SpinBoxUp, Form.Jahr);
    const QRect Down =
        Form.Jahr->style()->subControlRect(QStyle::CC_SpinBox, &Option, QStyle::SC_SpinBoxDown, Form.Jahr);
    QTest::mouseClick(Form.Jahr, Qt::LeftButton, {}, Up.center());
    QCOMPARE(Form.Jahr->Value(), 2009);
    QTest::mouseClick(Form.Jahr, Qt::LeftButton, {}, Down.center());
    QTest::mouseClick(Form.Jahr, Qt::LeftButton, {}, Down.center());
    // One step up from 2008 gave 2009, and two steps down from there give 2007.
    QCOMPARE(Form.Jahr->Value(), 2007);
}

void TstSpinEdit::settingOutsideRangeClamps_data()
{
    QTest::addColumn<int>("Set");
    QTest::addColumn<int>("Value");
    QTest::newRow("below") << 1800 << 1900;
    QTest::newRow("above") << 12345 << 9999;
    QTest::newRow("negative") << -1 << 1900;
    QTest::newRow("lower bound") << 1900 << 1900;
    QTest::newRow("upper bound") << 9999 << 9999;
}

void TstSpinEdit::settingOutsideRangeClamps()
{
    QFETCH(int, Set);
    QFETCH(int, Value);
    TYearForm Form;
    // The form is never shown here: SetValue clamps and updates the text by itself, without focus
    // or a leave event.
    Form.Jahr->SetValue(Set);
    QCOMPARE(Form.Jahr->Value(), Value);
    QCOMPARE(Form.Line()->text(), QString::number(Value));
}

void TstSpinEdit::changingBoundsClampsValue()
{
    platform::TRxSpinEdit Interval;
    Interval.SetMaxValue(9999);
    Interval.SetMinValue(1);
    QCOMPARE(Interval.Value(), 1);
    Interval.SetValue(2);
    // Raising the lower bound above the current 2 pulls the value up to 5; further down, lowering
    // the upper bound to 10 pulls 50 down in the same way.
    Interval.SetMinValue(5);
    QCOMPARE(Interval.Value(), 5);
    Interval.SetValue(50);
    Interval.SetMaxValue(10);
    QCOMPARE(Interval.Value(), 10);
}

void TstSpinEdit::enterPressesDefaultButton()
{
    TYearForm Form;
    auto *Ok = new platform::TButton(QStringLiteral("OK"), &Form);
    Ok->SetDefault(true);
    Ok->SetModalResult(platform::mrOk);
    // Zero lies outside the range, so 9999 can only come from the click handler having run.
    int ValueAtClick = 0;
    Ok->OnClick = [&] { ValueAtClick = Form.Jahr->Value(); };
    // Runs inside the modal loop that ShowModal starts below. Return is sent to the field, not to
    // the button, and has to reach the default button from there.
    QTimer::singleShot(0, &Form, [&Form] {
        Form.Jahr->setFocus();
        QTest::keyClick(Form.Jahr, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(Form.Jahr, QStringLiteral("12345"));
        QTest::keyClick(Form.Jahr, Qt::Key_Return);
    });
    QCOMPARE(Form.ShowModal(), int(platform::mrOk));
    // The handler already sees 12345 clamped to 9999, although the focus was never moved out of
    // the field by the test.
    QCOMPARE(ValueAtClick, 9999);
}

QTEST_MAIN(TstSpinEdit)
#include "tst_spinedit.moc"
