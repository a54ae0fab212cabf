// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/MessageBoxes.h"

#include "platform/Application.h"
#include "platform/ErrorText.h"
#include "system/SystemMessage.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>

#include <utility>
#include <vector>

namespace platform {

namespace {

TErrorBoxHook &ErrorHook()
{
    static TErrorBoxHook Hook;
    return Hook;
}

TQuestionHook &QuestionHook()
{
    static TQuestionHook Hook;
    return Hook;
}

// A message box that copies its title and text with Ctrl+C, as the system boxes on Windows do,
// so that a user can paste an error message into a mail.
class TMessageBox : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

protected:
    void keyPressEvent(QKeyEvent *Event) override
    {
        if (Event->matches(QKeySequence::Copy)) {
            QGuiApplication::clipboard()->setText(windowTitle() + QStringLiteral("\n\n") + text() + QLatin1Char('\n'));
            return;
        }
        QMessageBox::keyPressEvent(Event);
    }
};

// The window a box should stay in front of: the modal window if one is open, else the active one.
QWidget *BoxOwner()
{
    if (QWidget *Modal = QApplication::activeModalWidget())
        return Modal;
    return QApplication::activeWindow();
}

} // namespace

QString ErrorBoxText(const QString &Message)
{
    if (!Message.isEmpty() && Message.back() > QLatin1Char('.'))
        return Message + QLatin1Char('.');
    return Message;
}

void ShowErrorBox(const QString &Message)
{
    const QString Title = ApplicationTitle();
    const QString Text = ErrorBoxText(Message);
    if (ErrorHook()) {
        ErrorHook()(Title, Text);
        return;
    }
    TMessageBox Box(QMessageBox::Critical, Title, Text, QMessageBox::Ok, BoxOwner());
    Box.exec();
}

void ShowException(const std::exception &E)
{
    ShowErrorBox(ExceptionText(E));
}

void RunHandler(const std::function<void()> &Handler) noexcept
{
    try {
        try {
            Handler();
        } catch (const std::exception &E) {
            ShowException(E);
        } catch (...) {
            ShowErrorBox(QCoreApplication::translate("MessageBoxes", "Unbekannter Fehler"));
        }
    } catch (...) {
        // The box itself failed (no memory left); the command ends all the same.
    }
}

TErrorBoxHook SetErrorBoxHook(TErrorBoxHook Hook)
{
    TErrorBoxHook Previous = std::move(ErrorHook());
    ErrorHook() = std::move(Hook);
    return Previous;
}

int AskYesNoCancel(const QString &Text, const QString &Caption)
{
    if (QuestionHook())
        return QuestionHook()(Text, Caption);
    TMessageBox Box(QMessageBox::Question, Caption, Text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                    BoxOwner());
    Box.setDefaultButton(QMessageBox::Yes);
    Box.setEscapeButton(QMessageBox::Cancel);
    switch (Box.exec()) {
    case QMessageBox::Yes:
        return idYes;
    case QMessageBox::No:
        return idNo;
    default:
        return idCancel;
    }
}

namespace {

// A button of a question box of our own: its caption, its role and the answer it gives.
struct TChoice
{
    QString Caption;
    QMessageBox::ButtonRole Role;
    int Answer;
};

// Asks with Choices as the buttons: the first is the default, the last is Escape's and also the answer
// when the box is closed another way. The question hook answers instead when one is installed.
int AskWithChoices(QMessageBox::Icon Icon, const QString &Text, const QString &Caption,
                   const std::vector<TChoice> &Choices)
{
    if (QuestionHook())
        return QuestionHook()(Text, Caption);
    TMessageBox Box(Icon, Caption, Text, QMessageBox::NoButton, BoxOwner());
    std::vector<QPushButton *> Buttons;
    for (const TChoice &Choice : Choices)
        Buttons.push_back(Box.addButton(Choice.Caption, Choice.Role));
    Box.setDefaultButton(Buttons.front());
    Box.setEscapeButton(Buttons.back());
    Box.exec();
    for (std::size_t I = 0; I < Buttons.size(); ++I) {
        if (Box.clickedButton() == Buttons[I])
            return Choices[I].Answer;
    }
    return Choices.back().Answer;
}

} // namespace

int AskRetryDiscardCancel(const QString &Text, const QString &Caption)
{
    return AskWithChoices(
        QMessageBox::Warning, Text, Caption,
        {{QCoreApplication::translate("MessageBoxes", "Erneut versuchen"), QMessageBox::AcceptRole, idRetry},
         {QCoreApplication::translate("MessageBoxes", "Verwerfen"), QMessageBox::DestructiveRole, idDiscard},
         {QCoreApplication::translate("MessageBoxes", "Abbrechen"), QMessageBox::RejectRole, idCancel}});
}

int AskApplyCancel(const QString &Text, const QString &Caption)
{
    return AskWithChoices(
        QMessageBox::Question, Text, Caption,
        {{QCoreApplication::translate("MessageBoxes", "Übernehmen"), QMessageBox::AcceptRole, idYes},
         {QCoreApplication::translate("MessageBoxes", "Abbrechen"), QMessageBox::RejectRole, idCancel}});
}

int AskYesCancel(const QString &Text, const QString &Caption, const QString &Yes, const QString &Cancel)
{
    return AskWithChoices(QMessageBox::Question, Text, Caption,
                          {{Yes, QMessageBox::AcceptRole, idYes}, {Cancel, QMessageBox::RejectRole, idCancel}});
}

void ShowInfoBox(const QString &Text, const QString &Caption)
{
    if (ErrorHook()) {
        ErrorHook()(Caption, Text);
        return;
    }
    TMessageBox Box(QMessageBox::Information, Caption, Text, QMessageBox::Ok, BoxOwner());
    Box.exec();
}

TQuestionHook SetQuestionHook(TQuestionHook Hook)
{
    TQuestionHook Previous = std::move(QuestionHook());
    QuestionHook() = std::move(Hook);
    return Previous;
}

void ShowSystemMessageBox(const std::string &Text)
{
    TMessageBox Box(QMessageBox::Critical, QStringLiteral("Error"), MessageText(Text), QMessageBox::Ok);
    Box.exec();
}

void InstallSystemMessageBox()
{
    sys::SetSystemMessageSink(&ShowSystemMessageBox);
}

} // namespace platform
