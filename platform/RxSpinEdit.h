// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractSpinBox>

#include <functional>

namespace platform {

// A whole-number field with up and down buttons that step by 1.
//
// Of the printable characters only digits, "+" and "-" can be typed or pasted; editing keys work as
// usual. Value reads the text as a number brought into MinValue..MaxValue; text that is not a number
// ("", "+", "abc") reads as MinValue. Setting Value, or leaving the field, brings the value into the
// range and shows it. Enter and Escape belong to the form (platform::TForm).
class TRxSpinEdit : public QAbstractSpinBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TRxSpinEdit)
public:
    explicit TRxSpinEdit(QWidget *Parent = nullptr);
    ~TRxSpinEdit() override;

    int MinValue() const { return FMinValue; }
    // Keeps MinValue <= MaxValue by moving the other bound along; the shown value is brought into range.
    void SetMinValue(int Value);
    int MaxValue() const { return FMaxValue; }
    void SetMaxValue(int Value);

    int Value() const;
    void SetValue(int Value);

    // The value the text stands for, as Value reads it.
    int ValueOfText(const QString &Text) const;

    // Runs whenever the shown text changes, typed or set; Value then reads the new text.
    std::function<void()> OnChange;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    QValidator::State validate(QString &Input, int &Pos) const override;
    void fixup(QString &Input) const override;
    void stepBy(int Steps) override;
    StepEnabled stepEnabled() const override;
    void focusOutEvent(QFocusEvent *Event) override;

private:
    int Clamp(long long Value) const;
    void ShowValue(int Value);

    int FMinValue = 0;
    int FMaxValue = 100;
};

} // namespace platform
