// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MainUnit.h"
#include "controls/ButtonsXP.h"
#include "datafile/DataFileLock.h"
#include "datafile/LockLease.h"
#include "platform/ReportView.h"
#include "platform/RxSpinEdit.h"
#include "system/MemoryLimit.h"
#include "tests/support/DataFileBytes.h"
#include "tests/support/HookGuards.h"
#include "tests/support/ShowActive.h"
#include "tests/support/TestFiles.h"

#include <QtTest>

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <unistd.h>

// A second window on a data file that another copy holds: it only looks, follows the file, and takes
// the file over once it is free, when the user wants.

namespace {

// How often the window looks at its file in the tests that wait for its timer, instead of the
// seconds of TMainForm::DefaultFollowInterval.
constexpr std::chrono::milliseconds ShortFollow{50};

// A data folder with the program beside it, a data file of three professors, and the boxes and the
// clock replaced while the fixture lives. Errors and Questions record "Caption|Text".
class TLookFixture
{
public:
    TLookFixture() { WriteFile(DataFileBytes(ThreeProfs())); }
    ~TLookFixture() { Form.reset(); }
    TLookFixture(const TLookFixture &) = delete;
    TLookFixture &operator=(const TLookFixture &) = delete;

    QString DataPath() const { return Dir.filePath("options.dat"); }
    TDataFilePath Data() const { return TDataFilePath(QFile::encodeName(DataPath()).toStdString()); }

    bool WriteFile(const QByteArray &Bytes) const { return WriteAllBytes(DataPath(), Bytes); }

    // The editing window, holding the file's lock as the program's start gives it.
    TMainForm *Editing()
    {
        Form = std::make_unique<TMainForm>(TMainStart{Data(), {}});
        Form->HoldLock(std::make_unique<TDataFileLock>(Data()));
        return Form.get();
    }

    // The window that only looks, as a second start makes it.
    TMainForm *LookOnly(const QString &Holder = QStringLiteral("hostA"))
    {
        Form = std::make_unique<TMainForm>(TMainStart{Data(), Holder});
        return Form.get();
    }

    QStringList Names() const
    {
        QStringList Texts;
        const QAbstractItemModel *List = Form->ListView1->model();
        for (int I = 0; I < List->rowCount(); ++I)
            Texts << List->index(I, 0).data().toString();
        return Texts;
    }

    QStringList Entries() const { return VisibleEntries(Dir.path()); }

    QTemporaryDir Dir;
    QStringList Errors;
    QStringList Questions;
    QList<int> Answers;
    std::unique_ptr<TMainForm> Form;

private:
    TExeFileNameGuard FExeFileName{QFile::encodeName(Dir.filePath("semtaro")).toStdString()};
    TClockGuard FClock{[] { return platform::TDate{2031, 3, 14}; }};
    TErrorBoxGuard FErrorBox{
        [this](const QString &Title, const QString &Text) { Errors << Title + QLatin1Char('|') + Text; }};
    TQuestionGuard FQuestion{[this](const QString &Text, const QString &Caption) {
        Questions << Caption + QLatin1Char('|') + Text;
        return Answers.isEmpty() ? int(platform::idCancel) : Answers.takeFirst();
    }};
};

QStringList NamesOf(const QList<TProfBytes> &Profs)
{
    QStringList Names;
    for (const TProfBytes &Prof : Profs)
        Names << QString::fromLatin1(Prof.Name);
    return Names;
}

// Another machine takes the lock over, as it does once the lease ran out: its own lock file in place.
bool TakeOverFromHostB(const QString &DataPath)
{
    const QByteArray Lines = "4242\nSemtaro\nhostB\n0123456789abcdef\nkollegin\n" +
                             QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toUtf8() +
                             "\nwindow\n5a5a5a\n";
    return WriteAllBytes(DataPath + ".lock.new", Lines) &&
           ::rename(QFile::encodeName(DataPath + ".lock.new").constData(),
                    QFile::encodeName(DataPath + ".lock").constData()) == 0;
}

// Runs a shell command as a process of its own in Folder; true when it ended well.
bool Shell(const QString &Folder, const QString &Command)
{
    QProcess P;
    P.setWorkingDirectory(Folder);
    P.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), Command});
    return P.waitForFinished(10000) && P.exitStatus() == QProcess::NormalExit && P.exitCode() == 0;
}

} // namespace

class TstLookOnly : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void onlyTheChangingCommandsAreDisabled();
    void inputsThatWouldChangeThePlanDoNothing_data();
    void inputsThatWouldChangeThePlanDoNothing();
    void followsTheFileAnotherProcessWrites_data();
    void followsTheFileAnotherProcessWrites();
    void freedFileIsOfferedOnce_data();
    void freedFileIsOfferedOnce();
    void lockIsSeenBesideTheFileALinkNames_data();
    void lockIsSeenBesideTheFileALinkNames();
    void leaseLostWithoutAChangeTurnsLookOnly();
    void leaseLostAtASaveKeepsTheChange_data();
    void leaseLostAtASaveKeepsTheChange();
    void nameEditedWhileTheLeaseIsLostChangesNothing();
    void takeOverOpensAFileFoundTooBigBefore();
};

void TstLookOnly::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("Semtaro"));
}

// The plan is shown as it stands, the status bar names the holder, exactly the commands that change
// the plan are disabled, and nothing is locked, copied aside or written.
void TstLookOnly::onlyTheChangingCommandsAreDisabled()
{
    TLookFixture F;
    QVERIFY(F.WriteFile(DataFileBytes(ThreeProfs())));
    const QDateTime Stamp = QFileInfo(F.DataPath()).lastModified();
    const QStringList Before = F.Entries();
    TMainForm *Form = F.LookOnly(QStringLiteral("hostA"));
    QVERIFY(ShowActive(Form));
    QCOMPARE(F.Errors, QStringList());
    QCOMPARE(F.Names(), NamesOf(ThreeProfs()));
    QVERIFY(Form->LookOnly());
    QVERIFY(Form->LookOnlyLabel->isVisible());
    QCOMPARE(Form->LookOnlyLabel->text(), QStringLiteral("Nur ansehen: hostA bearbeitet die Datei"));

    const QList<QWidget *> Disabled{Form->NewBtn, Form->EditBtn, Form->DelBtn, Form->ImportBtn};
    const QList<QWidget *> Enabled{Form->ListView1, Form->ListBtn,  Form->Quartal,   Form->Jahr,
                                   Form->EndeBtn,   Form->AboutBtn, Form->ExportBtn, Form->PlanBtn};
    for (QWidget *W : Disabled)
        QVERIFY2(!W->isEnabled(), qPrintable(W->accessibleName() + W->objectName()));
    for (QWidget *W : Enabled)
        QVERIFY2(W->isEnabled(), qPrintable(W->metaObject()->className()));
    QCOMPARE(QApplication::focusWidget(), Form->ListView1);
    // Escape presses no button; Enter none either, as in the editing window.
    QCOMPARE(Form->CancelButton(), nullptr);
    QCOMPARE(Form->DefaultButton(), nullptr);

    // A save refused outright, also when reached another way than by a command.
    QVERIFY_THROWS_EXCEPTION(std::exception, Form->SaveAll());
    QVERIFY(!Form->Unsaved());
    QCOMPARE(F.Entries(), Before);
    QCOMPARE(QFileInfo(F.DataPath()).lastModified(), Stamp);
}

void TstLookOnly::inputsThatWouldChangeThePlanDoNothing_data()
{
    QTest::addColumn<QString>("Input");
    for (const char *Input :
         {"Escape on the list", "Escape on Beenden", "double-click on a professor", "F2 on a professor",
          "click on Neuer Professor", "click on Professor bearbeiten", "click on Professor löschen",
          "click on Importieren...", "Ctrl+Z", "Ctrl+Y", "Ctrl+Shift+Z", "Enter on the list"})
        QTest::newRow(Input) << QString::fromUtf8(Input);
}

// Real key presses and clicks on the window. Had one of them reached its command, a question would be
// asked, a dialog opened (there are none in this test: the command would crash), the list edited in
// place, the window closed, or the file written.
void TstLookOnly::inputsThatWouldChangeThePlanDoNothing()
{
    QFETCH(QString, Input);
    TLookFixture F;
    const QByteArray Bytes = DataFileBytes(ThreeProfs());
    QVERIFY(F.WriteFile(Bytes));
    const QStringList Before = F.Entries();
    TMainForm *Form = F.LookOnly();
    QVERIFY(ShowActive(Form));
    Form->ListView1->SetItemIndex(1);
    Form->ListView1->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), Form->ListView1);
    const QRect Row = Form->ListView1->visualRect(Form->ListView1->model()->index(1, 0));

    if (Input == "Escape on the list") {
        QTest::keyClick(Form->ListView1, Qt::Key_Escape);
    } else if (Input == "Escape on Beenden") {
        Form->EndeBtn->setFocus();
        QTest::keyClick(Form->EndeBtn, Qt::Key_Escape);
    } else if (Input == "double-click on a professor") {
        QTest::mouseDClick(Form->ListView1->viewport(), Qt::LeftButton, {}, Row.center());
    } else if (Input == "F2 on a professor") {
        QTest::keyClick(Form->ListView1, Qt::Key_F2);
        QTest::keyClicks(QApplication::focusWidget(), "X");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    } else if (Input.startsWith("click on ")) {
        const QString Caption = Input.mid(9);
        for (TBitBtnXP *Button : {Form->NewBtn, Form->EditBtn, Form->DelBtn, Form->ImportBtn}) {
            if (Button->Caption() == Caption)
                QTest::mouseClick(Button, Qt::LeftButton);
        }
    } else if (Input == "Ctrl+Z") {
        QTest::keyClick(Form->ListView1, Qt::Key_Z, Qt::ControlModifier);
    } else if (Input == "Ctrl+Y") {
        QTest::keyClick(Form->ListView1, Qt::Key_Y, Qt::ControlModifier);
    } else if (Input == "Ctrl+Shift+Z") {
        QTest::keyClick(Form->ListView1, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    } else if (Input == "Enter on the list") {
        QTest::keyClick(Form->ListView1, Qt::Key_Return);
    } else {
        QFAIL("unknown input");
    }
    QTest::qWait(50);

    QCOMPARE(F.Questions, QStringList());
    QCOMPARE(F.Errors, QStringList());
    QVERIFY(Form->isVisible());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QVERIFY(!qobject_cast<QLineEdit *>(QApplication::focusWidget()));
    QCOMPARE(F.Names(), NamesOf(ThreeProfs()));
    QCOMPARE(ReadAllBytes(F.DataPath()), Bytes);
    QCOMPARE(F.Entries(), Before);
}

void TstLookOnly::followsTheFileAnotherProcessWrites_data()
{
    QTest::addColumn<QString>("Command");
    QTest::addColumn<bool>("Deleted");
    QTest::newRow("a new file renamed over it, one added before the selected")
        << "cat neu.dat > neu.tmp && mv neu.tmp options.dat" << false;
    QTest::newRow("rewritten in place, one added before the selected") << "cat neu.dat > options.dat" << false;
    QTest::newRow("a new file renamed over it, the selected one deleted")
        << "cat neu.dat > neu.tmp && mv neu.tmp options.dat" << true;
}

// The file written by another process while the window looks: the list shows it within moments, by the
// window's own timer (ticking every ShortFollow here), with the same professor selected or, when it
// went, the row where it stood.
void TstLookOnly::followsTheFileAnotherProcessWrites()
{
    QFETCH(QString, Command);
    QFETCH(bool, Deleted);
    TLookFixture F;
    // The copy that edits holds the lock meanwhile: nothing is offered.
    const TDataFileLock Holder(F.Data());
    QCOMPARE(int(Holder.State()), int(TDataFileLock::Held));
    TMainForm *Form = F.LookOnly();
    Form->SetFollowInterval(ShortFollow);
    QVERIFY(ShowActive(Form));
    Form->ListView1->SetItemIndex(1);
    QCOMPARE(F.Names().at(Form->ListView1->ItemIndex()), QStringLiteral("Prof. Dr. Müller"));

    QList<TProfBytes> Now = ThreeProfs();
    if (Deleted)
        Now.removeAt(1);
    else
        Now.prepend({"Dr. Abel", {{"Chemie", "CH", 1, 2024, 2}}});
    QVERIFY(WriteAllBytes(F.Dir.filePath("neu.dat"), DataFileBytes(Now)));
    QElapsedTimer Clock;
    Clock.start();
    QVERIFY(Shell(F.Dir.path(), Command));
    QTRY_COMPARE_WITH_TIMEOUT(F.Names(), NamesOf(Now), 5000);
    qInfo("shown after %lld ms", static_cast<long long>(Clock.elapsed()));
    QCOMPARE(Form->ListView1->ItemIndex(), Deleted ? 1 : 2);
    if (!Deleted)
        QCOMPARE(F.Names().at(Form->ListView1->ItemIndex()), QStringLiteral("Prof. Dr. Müller"));
    QVERIFY(Form->LookOnly());
    QCOMPARE(F.Questions, QStringList());
    QCOMPARE(F.Errors, QStringList());
    QCOMPARE(ReadAllBytes(F.DataPath()), DataFileBytes(Now));
}

void TstLookOnly::freedFileIsOfferedOnce_data()
{
    QTest::addColumn<bool>("TakeOver");
    QTest::newRow("Bearbeiten") << true;
    QTest::newRow("Nur ansehen") << false;
}

// While another holds the lock nothing is offered; once it is free the window asks once, and asks again
// only after the lock was held and freed once more. "Bearbeiten" takes the lock and enables editing.
void TstLookOnly::freedFileIsOfferedOnce()
{
    QFETCH(bool, TakeOver);
    TLookFixture F;
    auto Holder = std::make_unique<TDataFileLock>(F.Data());
    QCOMPARE(int(Holder->State()), int(TDataFileLock::Held));
    TMainForm *Form = F.LookOnly();
    QVERIFY(ShowActive(Form));
    Form->FollowNow();
    QCOMPARE(F.Questions, QStringList());

    Holder.reset();
    const QString Offer = QStringLiteral("Bearbeiten|Die Datei ist jetzt frei. Bearbeiten?");
    F.Answers << int(platform::idCancel);
    for (int I = 0; I < 3; ++I)
        Form->FollowNow();
    QCOMPARE(F.Questions, QStringList{Offer});
    QVERIFY(Form->LookOnly());
    QVERIFY(!Form->NewBtn->isEnabled());

    // Held and freed once more: asked again.
    Holder = std::make_unique<TDataFileLock>(F.Data());
    QCOMPARE(int(Holder->State()), int(TDataFileLock::Held));
    Form->FollowNow();
    QCOMPARE(F.Questions.size(), 1);
    Holder.reset();
    F.Answers << int(TakeOver ? platform::idYes : platform::idCancel);
    Form->FollowNow();
    Form->FollowNow();
    QCOMPARE(F.Questions, (QStringList{Offer, Offer}));
    QCOMPARE(F.Errors, QStringList());
    QCOMPARE(Form->LookOnly(), !TakeOver);
    QCOMPARE(Form->LookOnlyLabel->isVisible(), !TakeOver);
    for (QWidget *W : {Form->NewBtn, Form->EditBtn, Form->DelBtn, Form->ImportBtn})
        QCOMPARE(W->isEnabled(), TakeOver);
    QCOMPARE(Form->CancelButton(), TakeOver ? static_cast<platform::TButton *>(Form->DelBtn) : nullptr);

    // The lock is the window's now: another start finds it held.
    const TDataFileLock Other(F.Data());
    QCOMPARE(int(Other.State()), int(TakeOver ? TDataFileLock::HeldElsewhere : TDataFileLock::Held));
    if (!TakeOver)
        return;
    // And the window edits: Escape asks, the deletion is saved.
    F.Answers << int(platform::idYes);
    Form->ListView1->SetItemIndex(0);
    QTest::keyClick(Form->ListView1, Qt::Key_Escape);
    auto Profs = ThreeProfs();
    Profs.removeFirst();
    QCOMPARE(ReadAllBytes(F.DataPath()), DataFileBytes(Profs));
    QCOMPARE(F.Names(), NamesOf(Profs));
}

void TstLookOnly::lockIsSeenBesideTheFileALinkNames_data()
{
    QTest::addColumn<QString>("Target");
    QTest::addColumn<bool>("TargetExists");
    QTest::newRow("the file itself") << "" << true;
    QTest::newRow("a link to a file") << "geteilt/plan.dat" << true;
    QTest::newRow("a link to a file not saved yet") << "geteilt/plan.dat" << false;
}

// The data file is a link: its lock lies beside the file the link names, also before the first save
// makes that file, and the window that looks finds it there. While it is held nothing is offered, not
// even when the window tries to take it; once it is free the file is offered.
void TstLookOnly::lockIsSeenBesideTheFileALinkNames()
{
    QFETCH(QString, Target);
    QFETCH(bool, TargetExists);
    TLookFixture F;
    if (!Target.isEmpty()) {
        QVERIFY(QDir(F.Dir.path()).mkpath(QFileInfo(Target).path()));
        if (TargetExists)
            QVERIFY(WriteAllBytes(F.Dir.filePath(Target), DataFileBytes(ThreeProfs())));
        QVERIFY(QFile::remove(F.DataPath()));
        QVERIFY(::symlink(QFile::encodeName(Target).constData(), QFile::encodeName(F.DataPath()).constData()) == 0);
    }
    auto Holder = std::make_unique<TDataFileLock>(F.Data());
    QCOMPARE(int(Holder->State()), int(TDataFileLock::Held));
    const QString LockFile = F.Dir.filePath((Target.isEmpty() ? QStringLiteral("options.dat") : Target) + ".lock");
    QVERIFY(QFileInfo::exists(LockFile));
    TMainForm *Form = F.LookOnly();
    QVERIFY(ShowActive(Form));
    // More ticks than lie between two tries to take the lock.
    for (int I = 0; I < 45; ++I)
        Form->FollowNow();
    QCOMPARE(F.Questions, QStringList());
    QCOMPARE(F.Errors, QStringList());
    QVERIFY(Form->LookOnly());

    Holder.reset();
    F.Answers << int(platform::idCancel);
    Form->FollowNow();
    QCOMPARE(F.Questions, QStringList{QStringLiteral("Bearbeiten|Die Datei ist jetzt frei. Bearbeiten?")});
    QVERIFY(Form->LookOnly());
}

// The lease found lost at a renewal, with nothing unsaved: the window says so once, looks only, and
// follows the new holder's saves.
void TstLookOnly::leaseLostWithoutAChangeTurnsLookOnly()
{
    TLookFixture F;
    TMainForm *Form = F.Editing();
    Form->SetFollowInterval(ShortFollow);
    QVERIFY(ShowActive(Form));
    QVERIFY(Form->Lease());
    QVERIFY(Form->Lease()->CheckNow());
    QVERIFY(!Form->LookOnly());

    QVERIFY(TakeOverFromHostB(F.DataPath()));
    QVERIFY(!Form->Lease()->CheckNow());
    QCOMPARE(F.Errors.size(), 1);
    QVERIFY2(F.Errors[0].startsWith("Nur ansehen|hostB bearbeitet die Datei „" + F.DataPath() + "“ inzwischen"),
             qPrintable(F.Errors[0]));
    QVERIFY(Form->LookOnly());
    QCOMPARE(Form->LookOnlyLabel->text(), QStringLiteral("Nur ansehen: hostB bearbeitet die Datei"));
    for (QWidget *W : {Form->NewBtn, Form->EditBtn, Form->DelBtn, Form->ImportBtn})
        QVERIFY(!W->isEnabled());
    QVERIFY(!Form->Unsaved());

    auto Now = ThreeProfs();
    Now.removeLast();
    QVERIFY(WriteAllBytes(F.Dir.filePath("neu.dat"), DataFileBytes(Now)));
    QVERIFY(Shell(F.Dir.path(), "mv neu.dat options.dat"));
    QTRY_COMPARE_WITH_TIMEOUT(F.Names(), NamesOf(Now), 5000);
    QCOMPARE(F.Errors.size(), 1);
    QCOMPARE(F.Questions, QStringList());
    // The lock file stays the new holder's.
    QVERIFY(ReadAllBytes(F.DataPath() + ".lock").contains("hostB"));
}

void TstLookOnly::leaseLostAtASaveKeepsTheChange_data()
{
    QTest::addColumn<bool>("CopyAtOnce");
    QTest::addColumn<QString>("FirstName"); // what the file dialog is answered first, when not the copy
    QTest::newRow("copy saved when asked") << true << "";
    QTest::newRow("copy first aimed at the data file") << true << "options.dat";
    QTest::newRow("copy declined, then asked at the end") << false << "";
}

// The lease found lost when a deletion is to be saved: the file is not written over, the deletion
// stays in the window, marked unsaved, with its undo step, and is offered as a copy, at once and again
// at the end. Neither following nor Ctrl+Z replaces it meanwhile. A copy aimed at the data file itself
// is refused, saying why, and the dialog opens again on that name.
void TstLookOnly::leaseLostAtASaveKeepsTheChange()
{
    QFETCH(bool, CopyAtOnce);
    QFETCH(QString, FirstName);
    TLookFixture F;
    const QByteArray Before = DataFileBytes(ThreeProfs());
    TMainForm *Form = F.Editing();
    QVERIFY(ShowActive(Form));
    QVERIFY(TakeOverFromHostB(F.DataPath()));
    const QString Copy = F.Dir.filePath("kopie.dat");
    QStringList Dialogs;
    const TFileDialogGuard Dialog(
        [&](platform::TFileDialogKind, const QString &Caption, const QString &Proposed, const QString &Filters) {
            Dialogs << Caption + QLatin1Char('|') + Proposed;
            const bool First = Dialogs.size() == 1 && !FirstName.isEmpty();
            return platform::TFileChoice{First ? F.Dir.filePath(FirstName) : Copy, Filters};
        });

    // Escape on the list asks to delete; yes, then the copy offered.
    F.Answers << int(platform::idYes) << int(CopyAtOnce ? platform::idYes : platform::idCancel);
    Form->ListView1->SetItemIndex(0);
    Form->ListView1->setFocus();
    QTest::keyClick(Form->ListView1, Qt::Key_Escape);
    auto After = ThreeProfs();
    After.removeFirst();

    QCOMPARE(F.Questions.size(), 2);
    QVERIFY2(F.Questions[1].startsWith("Nur ansehen|hostB bearbeitet die Datei"), qPrintable(F.Questions[1]));
    QVERIFY(F.Questions[1].endsWith("Als Kopie speichern?"));
    if (FirstName.isEmpty()) {
        QCOMPARE(F.Errors, QStringList());
    } else {
        const QString Data = F.Dir.filePath(FirstName);
        QCOMPARE(F.Errors, QStringList{QStringLiteral("Semtaro|Die Datei „%1“ kann nicht gespeichert werden: sie ist "
                                                      "die Datendatei „%2“ selbst.")
                                           .arg(Data, F.DataPath())});
        QCOMPARE(Dialogs.size(), 2);
        QCOMPARE(Dialogs[1], QStringLiteral("Als Kopie speichern|") + Data);
    }
    QCOMPARE(ReadAllBytes(F.DataPath()), Before);
    QCOMPARE(F.Names(), NamesOf(After));
    QVERIFY(Form->LookOnly());
    QCOMPARE(Form->LookOnlyLabel->text(), QStringLiteral("Nur ansehen: hostB bearbeitet die Datei"));
    QCOMPARE(Dialogs.size(), CopyAtOnce ? (FirstName.isEmpty() ? 1 : 2) : 0);
    QCOMPARE(QFileInfo::exists(Copy), CopyAtOnce);
    if (CopyAtOnce) {
        QCOMPARE(ReadAllBytes(Copy), DataFileBytes(After));
        QVERIFY(!Form->Unsaved());
        return;
    }
    QVERIFY(Form->Unsaved());

    // Another save of the new holder is not read over the change, nor does Ctrl+Z take it back.
    auto Theirs = ThreeProfs();
    Theirs.removeLast();
    QVERIFY(WriteAllBytes(F.Dir.filePath("neu.dat"), DataFileBytes(Theirs)));
    QVERIFY(Shell(F.Dir.path(), "mv neu.dat options.dat"));
    Form->FollowNow();
    QTest::keyClick(Form->ListView1, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(F.Names(), NamesOf(After));
    QCOMPARE(ReadAllBytes(F.DataPath()), DataFileBytes(Theirs));

    // "Beenden": asked; Cancel stays, Yes saves the copy and ends.
    F.Answers << int(platform::idCancel) << int(platform::idYes);
    QVERIFY(!Form->close());
    QVERIFY(Form->isVisible());
    QVERIFY(Form->close());
    QCOMPARE(F.Questions.size(), 4);
    QVERIFY2(F.Questions[2].startsWith("Beenden|Die letzte Änderung ist nur in diesem Fenster: hostB"),
             qPrintable(F.Questions[2]));
    QCOMPARE(Dialogs.size(), 1);
    QCOMPARE(ReadAllBytes(Copy), DataFileBytes(After));
    QCOMPARE(ReadAllBytes(F.DataPath()), DataFileBytes(Theirs));
}

// A name being edited in place when the lease is found lost: the window turns look-only with the editor
// still open, and its Enter renames nothing, saves nothing and offers no copy.
void TstLookOnly::nameEditedWhileTheLeaseIsLostChangesNothing()
{
    TLookFixture F;
    const QByteArray Before = DataFileBytes(ThreeProfs());
    TMainForm *Form = F.Editing();
    QVERIFY(ShowActive(Form));
    Form->ListView1->setFocus();
    Form->ListView1->SetItemIndex(1);
    QTest::keyClick(Form->ListView1, Qt::Key_F2);
    auto *Editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(Editor);
    QTest::keyClick(Editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(Editor, QStringLiteral("Neu"));

    QVERIFY(TakeOverFromHostB(F.DataPath()));
    QVERIFY(!Form->Lease()->CheckNow());
    QVERIFY(Form->LookOnly());
    QCOMPARE(QApplication::focusWidget(), Editor);
    QTest::keyClick(Editor, Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);

    QCOMPARE(F.Errors.size(), 1);
    QCOMPARE(F.Questions, QStringList());
    QCOMPARE(F.Names(), NamesOf(ThreeProfs()));
    QVERIFY(!Form->Unsaved());
    QCOMPARE(ReadAllBytes(F.DataPath()), Before);
}

// A file too big at the start, the lease lost, and the file taken over once it fits: the take-over reads
// the file anew, so the window edits it and saves again, instead of refusing with the old load's words.
void TstLookOnly::takeOverOpensAFileFoundTooBigBefore()
{
    TLookFixture F;
    std::optional<sys::TModelMemoryLimitGuard> Limit(std::in_place, 1);
    TMainForm *Form = F.Editing();
    QVERIFY(ShowActive(Form));
    QCOMPARE(F.Errors.size(), 1);
    QVERIFY2(F.Errors[0].contains(QStringLiteral("ist zu groß für diesen Rechner")), qPrintable(F.Errors[0]));
    QCOMPARE(int(Form->Session().Editing()), int(TEditing::TooBig));
    QVERIFY(!Form->MayChangePlan());
    QVERIFY(!Form->NewBtn->isEnabled());

    Limit.reset();
    QVERIFY(TakeOverFromHostB(F.DataPath()));
    QVERIFY(!Form->Lease()->CheckNow());
    QCOMPARE(int(Form->Session().Editing()), int(TEditing::LeaseLost));
    QVERIFY(Form->LookOnly());
    QVERIFY(!Form->TooBig());
    QCOMPARE(F.Errors.size(), 2);

    // hostB ends: its lock goes, and the window takes the file over.
    QVERIFY(QFile::remove(F.DataPath() + ".lock"));
    F.Answers << int(platform::idYes);
    Form->FollowNow();
    Form->FollowNow();
    QCOMPARE(F.Questions, QStringList{QStringLiteral("Bearbeiten|Die Datei ist jetzt frei. Bearbeiten?")});
    QCOMPARE(F.Errors.size(), 2);
    QCOMPARE(int(Form->Session().Editing()), int(TEditing::Editing));
    QVERIFY(!Form->TooBig());
    QVERIFY(Form->MayChangePlan());
    for (QWidget *W : {Form->NewBtn, Form->EditBtn, Form->DelBtn, Form->ImportBtn})
        QVERIFY(W->isEnabled());
    QCOMPARE(F.Names(), NamesOf(ThreeProfs()));

    F.Answers << int(platform::idYes);
    Form->ListView1->SetItemIndex(0);
    QTest::keyClick(Form->ListView1, Qt::Key_Escape);
    auto Profs = ThreeProfs();
    Profs.removeFirst();
    QCOMPARE(F.Errors.size(), 2);
    QCOMPARE(ReadAllBytes(F.DataPath()), DataFileBytes(Profs));
    QVERIFY(!Form->Unsaved());
}

QTEST_MAIN(TstLookOnly)
#include "tst_lookonly.moc"
