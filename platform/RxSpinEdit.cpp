// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/RxSpinEdit.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSpinBox>

#include <algorithm>
#include <limits>

namespace platform {

namespace {

// The number is stored nowhere but in the line edit's text: Value parses that text anew at each
// call, and ShowValue writes it. Setters, steps and loss of focus all end in ShowValue with a
// number inside FMinValue..FMaxValue. A change of the text, typed or set, reaches OnChange through
// the line edit's textChanged signal.
bool IsSpinChar(QChar C)
{
    // Compared with ASCII digits because QChar::isDigit also accepts digits of other scripts,
    // which ValueOfText does not read.
    return (C >= QLatin1Char('0') && C <= QLatin1Char('9')) || C == u'+' || C == u'-';
}

} // namespace

TRxSpinEdit::TRxSpinEdit(QWidget *Parent) : QAbstractSpinBox(Parent)
{
    setButtonSymbols(UpDownArrows);
    setAccelerated(false);
    setKeyboardTracking(true);
    connect(lineEdit(), &QLineEdit::textChanged, this, [this] {
        if (OnChange)
            OnChange();
    });
    ShowValue(0);
}

TRxSpinEdit::~TRxSpinEdit() = default;

int TRxSpinEdit::Clamp(long long Value) const
{
    // std::clamp needs FMinValue <= FMaxValue, which both bound setters keep.
    return static_cast<int>(std::clamp<long long>(Value, FMinValue, FMaxValue));
}

int TRxSpinEdit::ValueOfText(const QString &Text) const
{
    // A sign, then digits only; anything else is not a number.
    qsizetype Pos = 0;
    bool Negative = false;
    if (Pos < Text.size() && (Text[Pos] == u'+' || Text[Pos] == u'-')) {
        Negative = Text[Pos] == u'-';
        ++Pos;
    }
    if (Pos == Text.size())
        return FMinValue;
    long long Number = 0;
    for (; Pos < Text.size(); ++Pos) {
        const QChar C = Text[Pos];
        // A sign after the first place ends here too: "5-3" passes validate but reads as
        // FMinValue.
        if (C < QLatin1Char('0') || C > QLatin1Char('9'))
            return FMinValue;
        // Past the int range the bound decides anyway, so stop growing.
        if (Number < (1LL << 40))
            Number = Number * 10 + (C.unicode() - u'0');
    }
    // In the range 0..100, "250" gives 100 and "-5" gives 0.
    return Clamp(Negative ? -Number : Number);
}

int TRxSpinEdit::Value() const
{
    return ValueOfText(text());
}

void TRxSpinEdit::ShowValue(int Value)
{
    lineEdit()->setText(QString::number(Value));
    update();
}

void TRxSpinEdit::SetValue(int Value)
{
    ShowValue(Clamp(Value));
}

void TRxSpinEdit::SetMinValue(int Value)
{
    // Read before the bounds move, since text that is no number stands for the old minimum. With
    // 50 shown in 0..100, a new minimum of 200 lifts the maximum to 200 and shows 200.
    const int Current = this->Value();
    FMinValue = Value;
    FMaxValue = std::max(FMaxValue, FMinValue);
    ShowValue(Clamp(Current));
}

void TRxSpinEdit::SetMaxValue(int Value)
{
    const int Current = this->Value();
    FMaxValue = Value;
    FMinValue = std::min(FMinValue, FMaxValue);
    ShowValue(Clamp(Current));
}

QValidator::State TRxSpinEdit::validate(QString &Input, int &) const
{
    if (!std::all_of(Input.cbegin(), Input.cend(), IsSpinChar))
        return QValidator::Invalid;
    // Anything made of these characters may be typed; it is corrected when the field is left.
    return QValidator::Acceptable;
}

void TRxSpinEdit::fixup(QString &Input) const
{
    Input = QString::number(ValueOfText(Input));
}

// One step of 1 per key press or click; Qt would take ten for Page Up and Page Down.
void TRxSpinEdit::stepBy(int Steps)
{
    // The sum is made in long long, so a step up from the largest int cannot overflow before Clamp
    // cuts it back.
    ShowValue(Clamp(static_cast<long long>(Value()) + (Steps > 0 ? 1 : Steps < 0 ? -1 : 0)));
}

QAbstractSpinBox::StepEnabled TRxSpinEdit::stepEnabled() const
{
    StepEnabled Enabled = StepNone;
    const int Current = Value();
    if (Current < FMaxValue)
        Enabled |= StepUpEnabled;
    if (Current > FMinValue)
        Enabled |= StepDownEnabled;
    return Enabled;
}

void TRxSpinEdit::focusOutEvent(QFocusEvent *Event)
{
    // Read before the base class handles the event, so the number shown afterwards comes from the
    // text as the user left it.
    const int Current = Value();
    QAbstractSpinBox::focusOutEvent(Event);
    ShowValue(Current);
}

QSize TRxSpinEdit::sizeHint() const
{
    ensurePolished();
    const QFontMetrics Metrics(font());
    // Either bound can be the wider one: -1000 needs more room than 5.
    const int Digits = std::max(Metrics.horizontalAdvance(QString::number(FMinValue)),
                                Metrics.horizontalAdvance(QString::number(FMaxValue)));
    QStyleOptionSpinBox Option;
    initStyleOption(&Option);
    const QSize Content(Digits + 8, lineEdit()->sizeHint().height());
    return style()->sizeFromContents(QStyle::CT_SpinBox, &Option, Content, this);
}

QSize TRxSpinEdit::minimumSizeHint() const
{
    return sizeHint();
}

} // namespace platform
