// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QEventLoop;

namespace platform {

class TButton;

// Modal results. They keep the numbers of the system's dialog results, which the answers of the
// message boxes (platform::TAnswer) use as well, so that a button's result and a box's answer for
// the same choice are one number and compare equal.
enum TModalResult : int
{
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrAll = 8,
};

// While one exists, the windows are building their controls: a button given a caption and then a
// kind keeps that caption (TBitBtnXP). A window's constructor holds one while it creates its controls.
class TBuildScope
{
public:
    TBuildScope();
    ~TBuildScope();
    TBuildScope(const TBuildScope &) = delete;
    TBuildScope &operator=(const TBuildScope &) = delete;
    static bool Active();
};

// A top-level window of the program. Each is created once, stays hidden until shown, and keeps its
// controls' contents between uses.
//
// Dialog keys are the form's, not Qt's: Escape presses the first enabled, visible button whose
// Cancel is set, searching the controls depth-first in the order they were created (QObject child
// order, so create controls with their final parent); Enter presses the button that has the focus,
// otherwise the first enabled, visible button whose Default is set. Both keys are taken before the
// focused control sees them, wherever the focus is (line edit, list, spin edit, drop-down list),
// except in an in-place editor of a list and, for Enter, in a control that wants Enter itself
// (an editable QTextEdit or QPlainTextEdit). Without such a button the key does nothing.
//
// A derived form runs its creation handler at the end of its constructor through RunHandler
// (platform/MessageBoxes.h), so an error there reaches the standard error box.
class TForm : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TForm)
public:
    // Flags: Qt::Window for ordinary windows, Qt::Dialog for dialogs.
    explicit TForm(Qt::WindowFlags Flags = Qt::Window);
    ~TForm() override;

    // Shows the form application-modal and runs a nested event loop until its modal result is not
    // mrNone: a button with a ModalResult was clicked, SetModalResult was called, or the form was
    // closed (by the title bar or close(), which gives mrCancel). Hides the form and returns the result;
    // a form deleted while it was shown gives mrCancel.
    //
    // The loop is the form's own rather than QDialog::exec, because the dialog keys are the form's:
    // Escape and Enter are taken by one application-wide key filter (platform/Form.cpp), which asks
    // DialogKey, and QDialog would add Escape-closes and auto-default buttons of its own.
    int ShowModal();
    bool IsModalShowing() const { return FModalLoop != nullptr; }

    int ModalResult() const { return FModalResult; }
    // While the form is shown modally, a result other than mrNone ends ShowModal once the current
    // event has been handled.
    void SetModalResult(int Result);

    // When set, the form is centred on the screen each time it is shown; otherwise it opens where
    // it was placed (move()).
    void SetCenterOnScreen(bool Center) { FCenterOnScreen = Center; }

    // The dialog keys, as the class comment gives them; true when a button was pressed or the key
    // was eaten.
    // Called by the layer's key filter; tests may call it too.
    bool DialogKey(int Key);

    // The button Escape would press now, or null.
    TButton *CancelButton() const;
    // The first enabled, visible button whose Default is set, or null.
    TButton *DefaultButton() const;
    // The button Enter would press now: the focused button, else DefaultButton (also null when the
    // focused control takes Enter itself). A button that shows which one Enter presses asks this.
    TButton *EnterButton() const;

    // Tells every button of the form whether it is EnterButton() now (TButton::UpdateDefaultLook).
    // Runs on every change of the focus, and when a button's Default, enabled state or visibility
    // changed; a hidden form is left alone until it is shown, which runs it once.
    void UpdateDefaultLooks();

protected:
    void showEvent(QShowEvent *Event) override;
    void closeEvent(QCloseEvent *Event) override;
    void hideEvent(QHideEvent *Event) override;

private:
    bool CanPress(const TButton *Button) const;
    QWidget *FocusedControl() const;

    int FModalResult = mrNone;
    bool FCenterOnScreen = false;
    QEventLoop *FModalLoop = nullptr;
    // From the form's own show event to its hide event. The buttons are shown before the form's show
    // event arrives, so their show events do not each walk the form.
    bool FShown = false;
};

} // namespace platform
