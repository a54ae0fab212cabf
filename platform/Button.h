// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPushButton>

#include <functional>

namespace platform {

// The push button of every window. Caption may hold "&" before the accelerator letter (Alt+letter
// presses the button). A press (mouse, Space, Enter or Escape by the form's rules, the accelerator,
// click()) runs Click: it first sets the form's modal result to ModalResult (a result other than
// mrNone ends a modal form) and then runs OnClick, whose errors go to the standard error box.
//
// Default and Cancel only give the button its role for the form's Enter and Escape keys
// (platform::TForm); Qt's autoDefault is always off. A themed button derives from this class and
// may override Click and the setters.
class TButton : public QPushButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TButton)
public:
    explicit TButton(QWidget *Parent = nullptr);
    TButton(const QString &Caption, QWidget *Parent);
    ~TButton() override;

    QString Caption() const { return text(); }
    virtual void SetCaption(const QString &Caption);

    bool Default() const { return FDefault; }
    virtual void SetDefault(bool Default);

    bool Cancel() const { return FCancel; }
    virtual void SetCancel(bool Cancel);

    int ModalResult() const { return FModalResult; }
    virtual void SetModalResult(int Result);

    // The click handler.
    std::function<void()> OnClick;

    // The form's focus tracking calls this whenever the button that Enter would press may have
    // changed (platform::TForm::EnterButton), with true for that button and false for the others.
    // A button that shows which one Enter presses overrides it.
    virtual void UpdateDefaultLook(bool IsEnterButton) { Q_UNUSED(IsEnterButton); }

protected:
    // What a press does; see the class comment.
    virtual void Click();
    // Enabling, disabling, showing and hiding may change the button Enter presses; the form is told.
    bool event(QEvent *Event) override;

private:
    bool FDefault = false;
    bool FCancel = false;
    int FModalResult = 0;
};

} // namespace platform
