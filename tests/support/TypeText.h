// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTest>
#include <QWidget>

// Types Text character by character as key presses carrying the text, as a keyboard layout with
// these characters would; QTest::keyClicks only takes Latin-1.
inline void TypeText(QWidget *W, const QString &Text)
{
    for (QChar C : Text) {
        const Qt::Key Key =
            C.unicode() < 0x80 && C.isLetterOrNumber() ? Qt::Key(C.toUpper().unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Press, W, Key, QString(C), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, W, Key, QString(C), Qt::NoModifier);
    }
}
