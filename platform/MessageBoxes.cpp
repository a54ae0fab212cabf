#include "platform/MessageBoxes.h"

#include "platform/Ansi.h"
#include "platform/Application.h"
#include "system/SystemMessage.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QStringDecoder>

#include <utility>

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

QString MessageText(const std::string &Message)
{
    QStringDecoder Decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString Text = Decoder(QByteArrayView(Message.data(), static_cast<qsizetype>(Message.size())));
    if (Decoder.hasError())
        return FromAnsi(Message);
    return Text;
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
    ShowErrorBox(MessageText(E.what()));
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

int AskRetryDiscardCancel(const QString &Text, const QString &Caption)
{
    if (QuestionHook())
        return QuestionHook()(Text, Caption);
    TMessageBox Box(QMessageBox::Warning, Caption, Text, QMessageBox::NoButton, BoxOwner());
    QPushButton *Retry =
        Box.addButton(QCoreApplication::translate("MessageBoxes", "Erneut versuchen"), QMessageBox::AcceptRole);
    QPushButton *Discard =
        Box.addButton(QCoreApplication::translate("MessageBoxes", "Verwerfen"), QMessageBox::DestructiveRole);
    QPushButton *Cancel =
        Box.addButton(QCoreApplication::translate("MessageBoxes", "Abbrechen"), QMessageBox::RejectRole);
    Box.setDefaultButton(Retry);
    Box.setEscapeButton(Cancel);
    Box.exec();
    if (Box.clickedButton() == Retry)
        return idRetry;
    if (Box.clickedButton() == Discard)
        return idDiscard;
    return idCancel;
}

int AskApplyCancel(const QString &Text, const QString &Caption)
{
    if (QuestionHook())
        return QuestionHook()(Text, Caption);
    TMessageBox Box(QMessageBox::Question, Caption, Text, QMessageBox::NoButton, BoxOwner());
    QPushButton *Apply =
        Box.addButton(QCoreApplication::translate("MessageBoxes", "Übernehmen"), QMessageBox::AcceptRole);
    QPushButton *Cancel =
        Box.addButton(QCoreApplication::translate("MessageBoxes", "Abbrechen"), QMessageBox::RejectRole);
    Box.setDefaultButton(Apply);
    Box.setEscapeButton(Cancel);
    Box.exec();
    return Box.clickedButton() == Apply ? idYes : idCancel;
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
