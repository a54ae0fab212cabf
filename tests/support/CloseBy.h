// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/ButtonsXP.h"
#include "platform/Edit.h"
#include "platform/RxSpinEdit.h"
#include "tests/support/WhenModal.h"

#include <QTest>
#include <QtGlobal>

// Ways to close the professor or the subject dialog; each must let the command that showed it take
// over what it shows. Enter in a spin edit needs the subject dialog's interval field.
enum TCloseBy
{
    ByOkClick,
    ByEnterInName,
    ByEnterInSpinEdit,
    ByTitleBar,
};

// Closes Dialog (TProfForm or TFachForm) the way How says, as the user would.
template <class TDialog> void CloseDialog(TDialog &Dialog, TCloseBy How)
{
    switch (How) {
    case ByOkClick:
        Dialog.OkBtn->click();
        return;
    case ByEnterInName:
        Dialog.Edit1->setFocus();
        QTest::keyClick(Dialog.Edit1, Qt::Key_Return);
        return;
    case ByEnterInSpinEdit:
        if constexpr (requires { Dialog.InterVal; }) {
            Dialog.InterVal->setFocus();
            QTest::keyClick(Focused(), Qt::Key_Return);
            return;
        }
        // A table row that asks for a field the dialog lacks is a mistake in the test itself.
        qFatal("CloseDialog: this dialog has no spin edit");
    case ByTitleBar:
        Dialog.close();
        return;
    }
}
