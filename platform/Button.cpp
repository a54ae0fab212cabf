// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Button.h"

#include "platform/Form.h"
#include "platform/MessageBoxes.h"

#include <QEvent>

namespace platform {

TButton::TButton(QWidget *Parent) : QPushButton(Parent)
{
    setAutoDefault(false);
    // Click is virtual and called at the time of the press, so the override of a derived button
    // runs.
    connect(this, &QAbstractButton::clicked, this, [this] { Click(); });
}

TButton::TButton(const QString &Caption, QWidget *Parent) : TButton(Parent)
{
    SetCaption(Caption);
}

TButton::~TButton() = default;

void TButton::SetCaption(const QString &Caption)
{
    setText(Caption);
}

void TButton::SetDefault(bool Default)
{
    FDefault = Default;
    setDefault(Default);
    // A button not yet placed in a form has another window(); the cast then gives null and there
    // is no one to tell.
    if (auto *Form = qobject_cast<TForm *>(window()))
        Form->UpdateDefaultLooks();
}

void TButton::SetCancel(bool Cancel)
{
    FCancel = Cancel;
}

void TButton::SetModalResult(int Result)
{
    FModalResult = Result;
}

bool TButton::event(QEvent *Event)
{
    const bool Result = QPushButton::event(Event);
    switch (Event->type()) {
    case QEvent::EnabledChange:
    case QEvent::Show:
    case QEvent::Hide:
        if (auto *Form = qobject_cast<TForm *>(window()))
            Form->UpdateDefaultLooks();
        break;
    default:
        break;
    }
    return Result;
}

void TButton::Click()
{
    // A result only asks the modal loop to exit; ShowModal returns once this press is handled.
    // OnClick therefore still runs and can change the result returned, but not keep the form open.
    if (auto *Form = qobject_cast<TForm *>(window()))
        Form->SetModalResult(FModalResult);
    if (OnClick)
        RunHandler(OnClick);
}

} // namespace platform
