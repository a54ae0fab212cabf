// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Help.h"

#include "platform/Application.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QVariant>
#include <QWidget>

#include <utility>

namespace platform {

namespace {

// A dynamic property, so that any widget can carry a context without a class of ours.
const char *const HelpContextProperty = "semtaroHelpContext";

// The static is built on first use, and the reference lets SetHelpHook swap the stored hook in
// place.
THelpHook &HelpHook()
{
    static THelpHook Hook;
    return Hook;
}

} // namespace

void SetHelpContext(QWidget *Widget, int Context)
{
    // Setting an invalid QVariant removes a dynamic property, so context 0 leaves nothing behind
    // on the widget.
    Widget->setProperty(HelpContextProperty, Context == 0 ? QVariant() : QVariant(Context));
}

int HelpContext(const QWidget *Widget)
{
    // Without the property this is an invalid QVariant, whose toInt() gives 0, the number for no
    // topic.
    return Widget->property(HelpContextProperty).toInt();
}

int InheritedHelpContext(const QWidget *Widget)
{
    // Widget itself comes first, so its own context wins over a parent's; a null Widget gives 0.
    for (const QWidget *W = Widget; W; W = W->parentWidget()) {
        if (const int Context = HelpContext(W))
            return Context;
    }
    return 0;
}

void ShowHelp(int Context)
{
    if (HelpHook()) {
        HelpHook()(Context);
        return;
    }
    QWidget *Owner = QApplication::activeModalWidget();
    if (!Owner)
        Owner = QApplication::activeWindow();
    QMessageBox::information(Owner, ApplicationTitle(),
                             QCoreApplication::translate("Help", "Zu diesem Thema gibt es keine Hilfe."));
}

THelpHook SetHelpHook(THelpHook Hook)
{
    // Hook is moved into the store and the old one handed out, so a caller can put it back later.
    return std::exchange(HelpHook(), std::move(Hook));
}

} // namespace platform
