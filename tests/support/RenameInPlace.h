// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/MainUnit.h"
#include "platform/ReportView.h"
#include "tests/support/TypeText.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

// Renames professor Row in the main window's list in place, as the user does: the row selected, F2,
// the old name wiped out with Ctrl+A and Backspace, Name typed key by key (nothing for an empty one),
// Enter. Returns once the window has had the name, which the list hands on by a queued call after its
// editor closed; false when no editor opened in the list.
[[nodiscard]] inline bool RenameInPlace(TMainForm *Form, int Row, const QString &Name)
{
    QApplication::setActiveWindow(Form);
    Form->ListView1->setFocus();
    Form->ListView1->SetItemIndex(Row);
    QTest::keyClick(Form->ListView1, Qt::Key_F2);
    auto *Editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    if (!Editor || !Form->ListView1->isAncestorOf(Editor))
        return false;
    QTest::keyClick(Editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Editor, Qt::Key_Backspace);
    TypeText(Editor, Name);
    QTest::keyClick(Editor, Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    return true;
}
