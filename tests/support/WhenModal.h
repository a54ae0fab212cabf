// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Form.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

// Acting on a form while a command shows it modally: Act runs once, as soon as Form's modal loop
// is running, and must end it (press OK, Enter, or close the form) after doing what the test needs.
// If it leaves the form open anyway, the form is closed so that the command returns, and ActLeftOpen
// reports it. Schedule this before the command that shows the form; several may wait on different
// forms at once, which is how nested dialogs are driven.
class TWhenModal
{
public:
    TWhenModal(platform::TForm *Form, std::function<void()> Act) : FForm(Form), FAct(std::move(Act))
    {
        FTimer.setInterval(5);
        QObject::connect(&FTimer, &QTimer::timeout, [this] { Poll(); });
        FTimer.start();
    }
    TWhenModal(const TWhenModal &) = delete;
    TWhenModal &operator=(const TWhenModal &) = delete;

    bool Ran() const { return FRan; }
    // True when the form would have stayed open after Act.
    bool ActLeftOpen() const { return FLeftOpen; }

private:
    void Poll()
    {
        if (!FForm || !FForm->IsModalShowing() || QApplication::activeModalWidget() != FForm)
            return;
        // Key presses need the active window. The offscreen platform activates a window only when
        // the system's focus window changes, so a dialog hidden and shown again with no other window
        // activated in between is not made active: do it here, as a window manager would.
        if (!FForm->isActiveWindow())
            QApplication::setActiveWindow(FForm);
        FTimer.stop();
        FRan = true;
        FAct();
        // A result other than mrNone ends the loop as soon as Act has returned.
        if (FForm && FForm->IsModalShowing() && FForm->ModalResult() == platform::mrNone) {
            FLeftOpen = true;
            FForm->close();
        }
    }

    QPointer<platform::TForm> FForm;
    std::function<void()> FAct;
    QTimer FTimer;
    bool FRan = false;
    bool FLeftOpen = false;
};

// The focused control, for key presses that should reach whatever has the focus.
inline QWidget *Focused()
{
    return QApplication::focusWidget();
}
