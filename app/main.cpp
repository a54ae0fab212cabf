// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLineStart.h"
#include "app/DesktopEntry.h"
#include "app/Language.h"
#include "app/MainUnit.h"
#include "datafile/DataFileLock.h"
#include "datafile/DataPlace.h"
#include "platform/Application.h"
#include "platform/MessageBoxes.h"
#include "system/StandardStreams.h"
#include "ui/AboutBoxUnit.h"
#include "ui/AusgabeFUnit.h"
#include "ui/FachFUnit.h"
#include "ui/PlanFUnit.h"
#include "ui/ProfFUnit.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

#include <memory>

namespace {

// The exit code of a start that may not touch the data file: another copy runs with it, or no lock
// can keep two copies apart.
constexpr int Refused = 1;

// Shows Window and returns once it has been painted for the first time, or after a few seconds at
// most (a window system that never exposes it, say). Meanwhile the events of the window system and
// the timers run, but key presses and clicks wait for the event loop that runs afterwards: the user
// may press a key as soon as the window appears, and what that key does may need what the program
// makes after this. The wait sleeps in an event loop of its own until then; no loop asks over and over.
void ShowAndWaitForFirstPaint(QWidget &Window)
{
    QEventLoop Wait;
    class TFirstPaint : public QObject
    {
    public:
        explicit TFirstPaint(QEventLoop &Wait) : Wait(Wait) {}

    protected:
        bool eventFilter(QObject *Watched, QEvent *Event) override
        {
            // Queued: the window's controls are painted in the same pass, before the wait ends.
            if (Event->type() == QEvent::Paint)
                QMetaObject::invokeMethod(&Wait, &QEventLoop::quit, Qt::QueuedConnection);
            return QObject::eventFilter(Watched, Event);
        }

    private:
        QEventLoop &Wait;
    } FirstPaint(Wait);
    constexpr int MaxWaitMs = 3000;
    QTimer::singleShot(MaxWaitMs, &Wait, &QEventLoop::quit);
    Window.installEventFilter(&FirstPaint);
    Window.show();
    Wait.exec(QEventLoop::ExcludeUserInputEvents);
    Window.removeEventFilter(&FirstPaint);
}

// Asks whether to look at the file that Lock found held by another copy; false: the program ends.
bool LookInstead(const TDataFileLock &Lock)
{
    const QString Question =
        Lock.HeldSentence() + QLatin1Char(' ') + QCoreApplication::translate("main", "Nur ansehen?");
    return platform::AskYesCancel(Question, QStringLiteral("Semtaro"),
                                  QCoreApplication::translate("main", "Nur ansehen"),
                                  QCoreApplication::translate("main", "Abbrechen")) == platform::idYes;
}

// The arguments as the program got them, before an application object takes Qt's own out.
QStringList ArgumentsOf(int argc, char **argv)
{
    QStringList Arguments;
    for (int I = 0; I < argc; ++I)
        Arguments << QString::fromLocal8Bit(argv[I]);
    return Arguments;
}

} // namespace

int main(int argc, char *argv[])
{
    // Before any file is opened, none of them may become the standard output.
    sys::HoldClosedStandardStreams();
    // One executable, two faces: a command works without a window and ends with its exit code; the
    // window opens when no command is given.
    const TCommandLine Line(ArgumentsOf(argc, argv));
    if (!Line.WantsWindow())
        return RunCommandLine(argc, argv, Line);

    QApplication App(argc, argv);
    // Before any text is made: every window and message speaks the language chosen here.
    InstallLanguage(App, Line.Language());
    // Also the name of the user's data folder (datafile/DataPlace.h).
    QApplication::setApplicationName(QStringLiteral("Semtaro"));
    InstallDesktopEntryName();
    platform::SetApplicationTitle(QStringLiteral("Semtaro"));
    platform::InstallSystemMessageBox();

    // The data file is claimed before anything reads it; a second copy may only look at it, never
    // write it, and a copy that cannot tell leaves it alone altogether. Taking the lock removes what
    // copies that are gone left beside the file.
    TMainStart Start{TDataFilePath(ChooseDataFile(platform::FileSystemPath(Line.DataFile())).Path), {}};
    auto Lock = std::make_unique<TDataFileLock>(*Start.DataFile);
    if (Lock->State() == TDataFileLock::Blocked) {
        platform::ShowErrorBox(Lock->Message());
        return Refused;
    }
    if (Lock->State() == TDataFileLock::HeldElsewhere) {
        if (!LookInstead(*Lock))
            return Refused;
        Start.LookingAt = Lock->Holder().Host;
        Lock.reset();
    }

    int Result = 0;
    {
        // Created in this order, each once; the main window's creation loads the data file, so it
        // runs before the other windows exist. They are destroyed in the reverse order. The main
        // window is on the screen before the others are made, which no one sees until a command
        // opens one, so that making them does not delay the first sight of it.
        auto Main = std::make_unique<TMainForm>(Start);
        MainForm = Main.get();
        if (Lock)
            Main->HoldLock(std::move(Lock));
        Main->setAttribute(Qt::WA_QuitOnClose, true);
        ShowAndWaitForFirstPaint(*Main);
        // bench_startup times starts up to the first paint (bench/bench_startup.cpp); nothing else
        // sets this.
        if (!qEnvironmentVariableIsEmpty("SEMTARO_EXIT_AFTER_FIRST_PAINT")) {
            MainForm = nullptr;
            return 0;
        }
        auto Prof = std::make_unique<TProfForm>();
        ProfForm = Prof.get();
        auto Fach = std::make_unique<TFachForm>();
        FachForm = Fach.get();
        auto Ausgabe = std::make_unique<TAusgabeForm>();
        AusgabeForm = Ausgabe.get();
        auto About = std::make_unique<TAboutBox>();
        AboutBox = About.get();
        auto Plan = std::make_unique<TPlanForm>();
        PlanForm = Plan.get();

        // The window may have been closed while it was being shown: then the program has ended.
        if (Main->isVisible())
            Result = App.exec();

        PlanForm = nullptr;
        AboutBox = nullptr;
        AusgabeForm = nullptr;
        FachForm = nullptr;
        ProfForm = nullptr;
        MainForm = nullptr;
    }
    return Result;
}
