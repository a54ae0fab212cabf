// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/Errors.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/Form.h"
#include "platform/MessageBoxes.h"
#include "system/SystemMessage.h"
#include "tests/support/HookGuards.h"

#include <QtTest>

#include <QClipboard>

#include <QAbstractButton>
#include <QMessageBox>

namespace {

// Tests how errors, questions and system messages end up in message boxes, and that the clock can
// be replaced. Some tests put a guard in place of the box and look at what reached it; others let
// a real modal box open and answer it from a timer. In those the timer has to be queued before the
// call that shows the box, because that call does not return until the box is closed. The title
// set once in initTestCase is the one the error boxes are expected to carry.
struct TShownBox
{
    QString Title;
    QString Text;
};

// Records every standard error box instead of showing it, for as long as it lives.
struct TErrorBoxRecorder
{
    QList<TShownBox> Shown;
    // Declared after Shown, so the guard is destroyed before the list its lambda writes to. The
    // lambda holds this, so a recorder has to stay where it was built.
    TErrorBoxGuard Guard{[this](const QString &Title, const QString &Text) { Shown.push_back({Title, Text}); }};
};

// What a real message box showed, read by AnswerBox while the box is open.
struct TSeenBox
{
    // Stays false when no box was read, so tests check it before the other fields.
    bool Found = false;
    QString Title;
    QString Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons Buttons;
    // Starts as true so that a test expecting no parent can pass only after a real box has been
    // read.
    bool HasParent = true;
};

// Waits for the next message box, records it and presses Button in it.
void AnswerBox(TSeenBox &Seen, QMessageBox::StandardButton Button)
{
    // The timer fires from the event loop that the modal box itself runs, so AnswerBox returns at
    // once and the caller opens the box afterwards. Seen is held by reference and has to outlive
    // that.
    QTimer::singleShot(0, [&Seen, Button] {
        // The box may not be the active modal widget yet when the timer fires, so it is polled for
        // up to five seconds. A timeout leaves only this lambda: Found stays false and no button
        // is pressed.
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<QMessageBox *>(QApplication::activeModalWidget()), 5000);
        auto *Box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        Seen.Found = true;
        Seen.Title = Box->windowTitle();
        Seen.Text = Box->text();
        Seen.Icon = Box->icon();
        Seen.Buttons = Box->standardButtons();
        Seen.HasParent = Box->parentWidget() != nullptr;
        // Pressed last, because the click ends the box's modal loop and lets the blocked caller go
        // on.
        Box->button(Button)->click();
    });
}

} // namespace

class TstMessageBoxes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { platform::SetApplicationTitle(QStringLiteral("Semtaro")); }
    void fullStopRule_data();
    void fullStopRule();
    void handlerErrorGoesToErrorBox_data();
    void handlerErrorGoesToErrorBox();
    void clickHandlerErrorDoesNotEndModalForm();
    void invalidUtf8MessageIsReadAsWindows1252();
    void realErrorBox();
    void errorBoxCopiesItsText();
    void realQuestionBox_data();
    void realQuestionBox();
    void questionHookAnswers();
    void systemMessageBox();
    void clockCanBeReplaced();
};

// The rows follow the character codes: a last character below '.' (0x2E), such as '!' (0x21), ')'
// (0x29) or ',' (0x2C), gets no full stop, while '/' (0x2F), '5' (0x35) and letters get one. The
// full stop itself is not doubled.
void TstMessageBoxes::fullStopRule_data()
{
    QTest::addColumn<QString>("Message");
    QTest::addColumn<QString>("Text");
    QTest::newRow("letter gets a full stop")
        << QStringLiteral("Read beyond end of file") << QStringLiteral("Read beyond end of file.");
    QTest::newRow("full stop stays single") << QStringLiteral("ends with.") << QStringLiteral("ends with.");
    QTest::newRow("exclamation mark comes before the full stop")
        << QStringLiteral("Achtung!") << QStringLiteral("Achtung!");
    QTest::newRow("closing parenthesis comes before the full stop")
        << QStringLiteral("Fehler (5)") << QStringLiteral("Fehler (5)");
    QTest::newRow("z gets a full stop") << QStringLiteral("xyz") << QStringLiteral("xyz.");
    QTest::newRow("digit gets a full stop") << QStringLiteral("Code 5") << QStringLiteral("Code 5.");
    QTest::newRow("slash comes after the full stop") << QStringLiteral("/tmp/") << QStringLiteral("/tmp/.");
    QTest::newRow("comma comes before the full stop") << QStringLiteral("a,") << QStringLiteral("a,");
    QTest::newRow("umlaut gets a full stop") << QStringLiteral("gewählt") << QStringLiteral("gewählt.");
    QTest::newRow("empty stays empty") << QString() << QString();
}

void TstMessageBoxes::fullStopRule()
{
    QFETCH(QString, Message);
    QFETCH(QString, Text);
    QCOMPARE(platform::ErrorBoxText(Message), Text);
}

// Kind picks the exception that the test throws: 1 is EOutOfMemory, which is thrown without a
// text, and 0 and 2 are EInOutError with different messages.
void TstMessageBoxes::handlerErrorGoesToErrorBox_data()
{
    QTest::addColumn<int>("Kind");
    QTest::addColumn<QString>("Text");
    QTest::newRow("input/output error") << 0 << QStringLiteral("Read beyond end of file.");
    QTest::newRow("out of memory") << 1 << QStringLiteral("Zu wenig Arbeitsspeicher.");
    QTest::newRow("message with umlaut in UTF-8") << 2 << QStringLiteral("Datei /tmp/Prüfung fehlt.");
}

void TstMessageBoxes::handlerErrorGoesToErrorBox()
{
    QFETCH(int, Kind);
    QFETCH(QString, Text);
    TErrorBoxRecorder Boxes;
    // The handler runs, RunHandler shows its error before it returns, and the caller goes on.
    QStringList Steps;
    platform::RunHandler([Kind, &Steps, &Boxes] {
        Steps << QStringLiteral("handler");
        if (Kind == 0)
            throw EInOutError("Read beyond end of file");
        if (Kind == 1)
            throw EOutOfMemory();
        // The literal is split because a hex escape takes in every hex digit that follows:
        // unsplit, the 'f' of "fung" would become part of \xbc. The bytes C3 BC are the UTF-8 form
        // of ü.
        throw EInOutError("Datei /tmp/Pr\xc3\xbc"
                          "fung fehlt");
    });
    // The count is taken at this moment, so a box that was merely queued by RunHandler would give
    // "caller, 0 box(es)".
    Steps << QStringLiteral("caller, %1 box(es)").arg(Boxes.Shown.size());
    QCOMPARE(Steps, (QStringList{QStringLiteral("handler"), QStringLiteral("caller, 1 box(es)")}));
    QCOMPARE(Boxes.Shown.size(), 1);
    QCOMPARE(Boxes.Shown[0].Title, QStringLiteral("Semtaro"));
    QCOMPARE(Boxes.Shown[0].Text, Text);
}

void TstMessageBoxes::clickHandlerErrorDoesNotEndModalForm()
{
    TErrorBoxRecorder Boxes;
    platform::TForm Form(Qt::Dialog);
    auto *Failing = new platform::TButton(QStringLiteral("Fehler"), &Form);
    Failing->OnClick = [] { throw EInOutError("Write failed"); };
    auto *Ok = new platform::TButton(QStringLiteral("OK"), &Form);
    Ok->move(0, 40);
    Ok->SetModalResult(platform::mrOk);
    bool StillOpen = false;
    // Queued before ShowModal, which blocks. StillOpen is read between the two clicks, so it shows
    // the state right after the failing handler, before OK closes the form.
    QTimer::singleShot(0, [&] {
        Failing->click();
        StillOpen = Form.isVisible() && Form.IsModalShowing();
        Ok->click();
    });
    QCOMPARE(Form.ShowModal(), int(platform::mrOk));
    QVERIFY(StillOpen);
    QCOMPARE(Boxes.Shown.size(), 1);
    QCOMPARE(Boxes.Shown[0].Text, QStringLiteral("Write failed."));
}

void TstMessageBoxes::invalidUtf8MessageIsReadAsWindows1252()
{
    // 0xFC followed by 'l' is not valid UTF-8, so the bytes are read as Windows-1252, where 0xFC
    // is ü. The next line holds the same name as valid UTF-8 and must not be read as two
    // characters.
    QCOMPARE(platform::MessageText("M\xfcller"), QStringLiteral("Müller"));
    QCOMPARE(platform::MessageText("M\xc3\xbcller"), QStringLiteral("Müller"));
}

void TstMessageBoxes::realErrorBox()
{
    TSeenBox Seen;
    AnswerBox(Seen, QMessageBox::Ok);
    // No recorder is in place here, so RunHandler opens a real box and blocks until AnswerBox
    // presses OK.
    platform::RunHandler([] { throw EInOutError("Read beyond end of file"); });
    QVERIFY(Seen.Found);
    QCOMPARE(Seen.Title, QStringLiteral("Semtaro"));
    QCOMPARE(Seen.Text, QStringLiteral("Read beyond end of file."));
    QCOMPARE(Seen.Icon, QMessageBox::Critical);
    QCOMPARE(Seen.Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

void TstMessageBoxes::errorBoxCopiesItsText()
{
    // Emptied first so that text left over from earlier cannot satisfy the comparison at the end.
    QGuiApplication::clipboard()->clear();
    bool Pressed = false;
    // AnswerBox does not fit here, because the copy shortcut has to reach the box before OK closes
    // it.
    QTimer::singleShot(0, [&Pressed] {
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<QMessageBox *>(QApplication::activeModalWidget()), 5000);
        auto *Box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QTest::keyClick(Box, Qt::Key_C, Qt::ControlModifier);
        Pressed = true;
        Box->button(QMessageBox::Ok)->click();
    });
    platform::ShowErrorBox(QStringLiteral("Zur Zeit ist kein Standard-Drucker gewählt"));
    QVERIFY(Pressed);
    // The copy is the title, a blank line, the text with its added full stop and a closing line
    // break.
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral("Semtaro\n\nZur Zeit ist kein Standard-Drucker gewählt.\n"));
}

void TstMessageBoxes::realQuestionBox_data()
{
    QTest::addColumn<int>("Button");
    QTest::addColumn<int>("Answer");
    QTest::newRow("Yes") << int(QMessageBox::Yes) << int(platform::idYes);
    QTest::newRow("No") << int(QMessageBox::No) << int(platform::idNo);
    QTest::newRow("Cancel") << int(QMessageBox::Cancel) << int(platform::idCancel);
}

void TstMessageBoxes::realQuestionBox()
{
    QFETCH(int, Button);
    QFETCH(int, Answer);
    TSeenBox Seen;
    AnswerBox(Seen, QMessageBox::StandardButton(Button));
    // The text comes first and the caption second; the result is one of the platform's id codes,
    // not Qt's button value.
    const int Got =
        platform::AskYesNoCancel(QStringLiteral("Wollen Sie das Fach wirklich löschen?"), QStringLiteral("Löschen"));
    QVERIFY(Seen.Found);
    QCOMPARE(Got, Answer);
    QCOMPARE(Seen.Title, QStringLiteral("Löschen"));
    // The question stays as it was passed, with no full stop added after the question mark.
    QCOMPARE(Seen.Text, QStringLiteral("Wollen Sie das Fach wirklich löschen?"));
    QCOMPARE(Seen.Icon, QMessageBox::Question);
    QCOMPARE(Seen.Buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
}

void TstMessageBoxes::questionHookAnswers()
{
    QStringList Asked;
    // With the hook in place no box opens, so no timer is needed; what the lambda returns is what
    // AskYesNoCancel hands to its caller.
    const TQuestionGuard Question([&Asked](const QString &Text, const QString &Caption) {
        Asked << Caption + QLatin1Char('|') + Text;
        return int(platform::idNo);
    });
    QCOMPARE(platform::AskYesNoCancel(QStringLiteral("Frage?"), QStringLiteral("Löschen")), int(platform::idNo));
    QCOMPARE(Asked, QStringList{QStringLiteral("Löschen|Frage?")});
}

void TstMessageBoxes::systemMessageBox()
{
    // The guard keeps the sink in use before and puts it back afterwards.
    const TSystemMessageGuard Sink({});
    platform::InstallSystemMessageBox();
    TSeenBox Seen;
    AnswerBox(Seen, QMessageBox::Ok);
    sys::ShowSystemError("Error while trying to allocate 400 bytes");
    QVERIFY(Seen.Found);
    // Unlike the handler errors, this box is titled "Error" instead of the application title, and
    // its text gets no full stop.
    QCOMPARE(Seen.Title, QStringLiteral("Error"));
    QCOMPARE(Seen.Text, QStringLiteral("Error while trying to allocate 400 bytes"));
    QCOMPARE(Seen.Icon, QMessageBox::Critical);
    QCOMPARE(Seen.Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(!Seen.HasParent);
}

void TstMessageBoxes::clockCanBeReplaced()
{
    {
        // The inner block limits the guard's life, so the later call to Today reads the system
        // clock again.
        const TClockGuard Clock([] { return platform::TDate{2031, 7, 1}; });
        const platform::TDate Date = platform::Today();
        QCOMPARE(Date.Year, 2031);
        QCOMPARE(Date.Month, 7);
        QCOMPARE(Date.Day, 1);
    }
    // Back on the system clock: today's date as Qt reads it, before or after the call should the
    // day change in between.
    const QDate Before = QDate::currentDate();
    const platform::TDate Date = platform::Today();
    const QDate After = QDate::currentDate();
    const QDate Got(Date.Year, Date.Month, Date.Day);
    QVERIFY2(Got == Before || Got == After, qPrintable(Got.toString(Qt::ISODate)));
}

QTEST_MAIN(TstMessageBoxes)
#include "tst_messageboxes.moc"
