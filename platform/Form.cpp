// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Form.h"

#include "platform/Button.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QTextEdit>
#include <QWindow>

namespace platform {

namespace {

// Takes Escape and Enter for every TForm before any control sees them, and tells the forms that
// lose or gain the focus to update their buttons' Enter look. One instance serves the whole
// application; it is a child of the application object.
class TDialogKeyFilter : public QObject
{
public:
    using QObject::QObject;

    static void Install()
    {
        static QPointer<TDialogKeyFilter> Filter;
        if (!Filter && qApp) {
            Filter = new TDialogKeyFilter(qApp);
            qApp->installEventFilter(Filter);
            connect(qApp, &QApplication::focusChanged, Filter, &TDialogKeyFilter::FocusChanged);
        }
    }

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        if (Event->type() != QEvent::KeyPress || !Watched->isWidgetType())
            return false;
        const auto *Key = static_cast<QKeyEvent *>(Event);
        const int Code = Key->key();
        if (Code != Qt::Key_Escape && Code != Qt::Key_Return && Code != Qt::Key_Enter)
            return false;
        if ((Key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto *Form = qobject_cast<TForm *>(static_cast<QWidget *>(Watched)->window());
        return Form && Form->DialogKey(Code);
    }

private:
    // A widget being destroyed may be Old; its window is then no longer a TForm to qobject_cast once
    // the form's own destructor has run, so a dying form is not asked.
    static void FocusChanged(QWidget *Old, QWidget *Now)
    {
        TForm *OldForm = Old ? qobject_cast<TForm *>(Old->window()) : nullptr;
        TForm *NowForm = Now ? qobject_cast<TForm *>(Now->window()) : nullptr;
        if (OldForm && OldForm != NowForm)
            OldForm->UpdateDefaultLooks();
        if (NowForm)
            NowForm->UpdateDefaultLooks();
    }
};

// An editor opened in place on a list item: Escape and Enter end the edit there.
bool IsInPlaceEditor(const QWidget *W)
{
    for (const QWidget *P = W->parentWidget(); P; P = P->parentWidget()) {
        if (const auto *View = qobject_cast<const QAbstractItemView *>(P->parentWidget())) {
            if (View->viewport() == P)
                return true;
        }
    }
    return false;
}

bool WantsReturn(const QWidget *W)
{
    if (const auto *Text = qobject_cast<const QTextEdit *>(W))
        return !Text->isReadOnly();
    if (const auto *Plain = qobject_cast<const QPlainTextEdit *>(W))
        return !Plain->isReadOnly();
    // The viewport of a text view has the focus proxy's role for keys.
    if (W->parentWidget()) {
        if (const auto *Text = qobject_cast<const QTextEdit *>(W->parentWidget()))
            return Text->viewport() == W && !Text->isReadOnly();
    }
    return false;
}

// The first button for which Pred holds, depth-first in child order; windows among the children are
// forms of their own and not searched.
template <class TPred> TButton *FindButton(const QObject *Parent, const TPred &Pred)
{
    for (QObject *Child : Parent->children()) {
        auto *W = qobject_cast<QWidget *>(Child);
        if (!W || W->isWindow())
            continue;
        if (auto *B = qobject_cast<TButton *>(W); B && Pred(B))
            return B;
        if (TButton *Found = FindButton(W, Pred))
            return Found;
    }
    return nullptr;
}

// Every button FindButton would look at, in the same order.
template <class TFunc> void ForEachButton(const QObject *Parent, const TFunc &Func)
{
    FindButton(Parent, [&Func](TButton *B) {
        Func(B);
        return false;
    });
}

int BuildScopes = 0;

} // namespace

TBuildScope::TBuildScope()
{
    ++BuildScopes;
}

TBuildScope::~TBuildScope()
{
    --BuildScopes;
}

bool TBuildScope::Active()
{
    return BuildScopes > 0;
}

TForm::TForm(Qt::WindowFlags Flags) : QWidget(nullptr, Flags)
{
    TDialogKeyFilter::Install();
    // Only the main window ends the program when it closes; main() sets it there.
    setAttribute(Qt::WA_QuitOnClose, false);
}

TForm::~TForm()
{
    if (FModalLoop)
        FModalLoop->exit();
}

int TForm::ShowModal()
{
    if (FModalLoop)
        return mrNone;
    FModalResult = mrNone;
    setWindowModality(Qt::ApplicationModal);
    // Keeps the window manager showing the form over the window it was opened from.
    QWidget *Owner = QApplication::activeWindow();
    if (Owner && Owner != this) {
        create();
        if (windowHandle() && Owner->windowHandle())
            windowHandle()->setTransientParent(Owner->windowHandle());
    }
    show();
    raise();
    activateWindow();
    // Anything may run in the loop, also the form's own deletion (its destructor ends the loop):
    // then nothing of it may be touched afterwards.
    const QPointer<TForm> Alive(this);
    QEventLoop Loop;
    FModalLoop = &Loop;
    if (FModalResult == mrNone)
        Loop.exec(QEventLoop::DialogExec);
    if (!Alive)
        return mrCancel;
    FModalLoop = nullptr;
    hide();
    setWindowModality(Qt::NonModal);
    return FModalResult;
}

void TForm::SetModalResult(int Result)
{
    FModalResult = Result;
    if (Result != mrNone && FModalLoop)
        FModalLoop->exit();
}

bool TForm::CanPress(const TButton *Button) const
{
    return Button->isEnabled() && Button->isVisibleTo(this);
}

TButton *TForm::CancelButton() const
{
    return FindButton(this, [this](const TButton *B) { return B->Cancel() && CanPress(B); });
}

TButton *TForm::DefaultButton() const
{
    return FindButton(this, [this](const TButton *B) { return B->Default() && CanPress(B); });
}

QWidget *TForm::FocusedControl() const
{
    QWidget *Focus = QApplication::focusWidget();
    if (!Focus || Focus->window() != this)
        Focus = focusWidget();
    return Focus;
}

TButton *TForm::EnterButton() const
{
    QWidget *Focus = FocusedControl();
    if (Focus && (IsInPlaceEditor(Focus) || WantsReturn(Focus)))
        return nullptr;
    if (auto *B = qobject_cast<TButton *>(Focus); B && CanPress(B))
        return B;
    return DefaultButton();
}

void TForm::UpdateDefaultLooks()
{
    if (!FShown)
        return;
    const TButton *Enter = EnterButton();
    ForEachButton(this, [Enter](TButton *B) { B->UpdateDefaultLook(B == Enter); });
}

bool TForm::DialogKey(int Key)
{
    QWidget *Focus = FocusedControl();
    if (Focus && IsInPlaceEditor(Focus))
        return false;
    if (Key == Qt::Key_Escape) {
        if (TButton *B = CancelButton())
            B->click();
        return true;
    }
    if (Key != Qt::Key_Return && Key != Qt::Key_Enter)
        return false;
    if (Focus && WantsReturn(Focus))
        return false;
    if (TButton *B = EnterButton())
        B->click();
    return true;
}

void TForm::showEvent(QShowEvent *Event)
{
    if (FCenterOnScreen && !Event->spontaneous()) {
        if (QScreen *Screen = screen()) {
            QRect Frame = frameGeometry();
            Frame.moveCenter(Screen->availableGeometry().center());
            move(Frame.topLeft());
        }
    }
    QWidget::showEvent(Event);
    FShown = true;
    UpdateDefaultLooks();
}

void TForm::hideEvent(QHideEvent *Event)
{
    // A minimised window keeps its buttons' looks.
    if (!Event->spontaneous())
        FShown = false;
    QWidget::hideEvent(Event);
}

void TForm::closeEvent(QCloseEvent *Event)
{
    if (FModalLoop) {
        if (FModalResult == mrNone)
            FModalResult = mrCancel;
        FModalLoop->exit();
    }
    QWidget::closeEvent(Event);
}

} // namespace platform
