// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/ErrorText.h"

#include <QString>

#include <exception>
#include <functional>
#include <string>

namespace platform {

// The standard error box: an error that ends a command is shown in a message box titled with the
// application title, with the error icon and an OK button, and the program goes on.

// The box's text for a message: a full stop is added when the last character comes after "." in
// character order, so "failed" gets one and "failed.", "failed!" or "(x)" do not.
QString ErrorBoxText(const QString &Message);

// Shows Message (ErrorBoxText applied) in the standard error box and returns when it is closed.
void ShowErrorBox(const QString &Message);
void ShowException(const std::exception &E);

// Runs an event handler of ours. An exception that leaves it ends the command: it is shown in the
// standard error box and goes no further, so it never unwinds through Qt's frames. Every place
// where the layer calls a handler (button clicks, list double-clicks, creation handlers) uses this.
void RunHandler(const std::function<void()> &Handler) noexcept;

// Replaces the standard error box; the hook gets the title and the final text. An empty hook
// returns to the real message box. Returns the previous hook.
using TErrorBoxHook = std::function<void(const QString &Title, const QString &Text)>;
TErrorBoxHook SetErrorBoxHook(TErrorBoxHook Hook);

// Answers of AskYesNoCancel, numbered as the system's message box numbers them.
enum TAnswer : int
{
    idCancel = 2,
    idRetry = 4,
    idDiscard = 5,
    idYes = 6,
    idNo = 7,
};

// Asks a question with the question icon and the buttons Yes, No and Cancel (Yes is the default,
// Escape answers Cancel), over the active window; returns the answer.
int AskYesNoCancel(const QString &Text, const QString &Caption);

// Asks with the warning icon and the buttons "Erneut versuchen", "Verwerfen" and "Abbrechen" (the
// first is the default, Escape answers Cancel), over the active window; returns idRetry, idDiscard or
// idCancel. The question hook answers it too.
int AskRetryDiscardCancel(const QString &Text, const QString &Caption);

// Asks whether to go on with what Text describes: the buttons "Übernehmen" (the default) and
// "Abbrechen" (also Escape); returns idYes or idCancel. The question hook answers it too.
int AskApplyCancel(const QString &Text, const QString &Caption);

// Asks with the question icon and two buttons of the given captions: Yes (the default, Enter) answers
// idYes, Cancel (also Escape and closing the box) idCancel. The question hook answers it too.
int AskYesCancel(const QString &Text, const QString &Caption, const QString &Yes, const QString &Cancel);

// Tells Text with the information icon and an OK button, titled Caption. The error box's hook, when one
// is installed, receives it with Caption as its title.
void ShowInfoBox(const QString &Text, const QString &Caption);

// Replaces the question box: the hook gets text and caption and returns the answer. An empty hook
// returns to the real message box. Returns the previous hook.
using TQuestionHook = std::function<int(const QString &Text, const QString &Caption)>;
TQuestionHook SetQuestionHook(TQuestionHook Hook);

// Routes the record arrays' allocation-failure message (system/SystemMessage.h) to a real
// message box with no owner, the error icon, one OK button and the system's title "Error".
void InstallSystemMessageBox();
// The box InstallSystemMessageBox routes to; shown and answered before it returns.
void ShowSystemMessageBox(const std::string &Text);

} // namespace platform
