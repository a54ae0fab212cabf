// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTest>
#include <QWidget>

// Shows W and waits until it is the active window, as it is when the user works in it; key
// presses and focus changes need that. False when it did not become active in time: check it with
// QVERIFY at the call, since a check in here would only leave this function.
[[nodiscard]] inline bool ShowActive(QWidget *W)
{
    W->show();
    W->activateWindow();
    return QTest::qWaitForWindowActive(W);
}
