#pragma once

#include <QTest>
#include <QWidget>

// Shows W and waits until it is the active window, as it is when the user works in it; key
// presses and focus changes need that.
inline void ShowActive(QWidget *W)
{
    W->show();
    W->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(W));
}
