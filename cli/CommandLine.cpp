// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CommandLine.h"

#include "cli/Command.h"
#include "cli/CommandContext.h"
#include "cli/CommandFailed.h"
#include "cli/CommandTable.h"
#include "datafile/DataPlace.h"
#include "output/ExportFile.h"
#include "platform/Application.h"

#include <QFileInfo>

#include <string>

using platform::Quoted;

namespace {

// Qt's own options of the window, which QGuiApplication and QApplication take from the arguments when
// they are made: whether each takes a value. Written "-style windows" or "-style=windows".
struct TQtOption
{
    const char *Name;
    bool TakesValue;
};
constexpr TQtOption QtWindowOptions[] = {
    {"platform", true},      {"platformpluginpath", true},
    {"platformtheme", true}, {"plugin", true},
    {"qmljsdebugger", true}, {"qwindowgeometry", true},
    {"geometry", true},      {"qwindowicon", true},
    {"icon", true},          {"qwindowtitle", true},
    {"title", true},         {"session", true},
    {"display", true},       {"name", true},
    {"style", true},         {"stylesheet", true},
    {"reverse", false},      {"widgetcount", false},
    {"nograb", false},       {"dograb", false},
    {"sync", false},         {"testability", false},
};

// The Qt option Arguments[I] is; nullptr when it is none.
const TQtOption *QtOptionAt(const QStringList &Arguments, qsizetype I)
{
    const QString &Argument = Arguments[I];
    if (I == 0 || !Argument.startsWith('-') || Argument.startsWith(QLatin1String("--")))
        return nullptr;
    const QString Name = Argument.mid(1).section('=', 0, 0);
    const TQtOption *Found = nullptr;
    for (const TQtOption &Option : QtWindowOptions) {
        if (Name == QLatin1String(Option.Name))
            Found = &Option;
    }
    return Found;
}

// Arguments without Qt's window options, which are not ours to parse.
QStringList WithoutQtOptions(const QStringList &Arguments)
{
    QStringList Ours;
    for (qsizetype I = 0; I < Arguments.size(); ++I) {
        const TQtOption *Found = QtOptionAt(Arguments, I);
        if (!Found)
            Ours << Arguments[I];
        else if (Found->TakesValue && !Arguments[I].contains('='))
            ++I;
    }
    return Ours;
}

// The data file a command works on: the one the window would open (datafile/DataPlace.h). A --datei in a
// folder that is not there ends the command before anything else is done: the lock would make the
// whole path, and a command that only reads would take the missing file for an empty plan.
std::string DataPathOf(const TArgumentParser &Parser)
{
    if (!Parser.IsSet(QStringLiteral("datei")))
        return ChooseDataFile().Path;
    const QString Given = Parser.Value(QStringLiteral("datei"));
    if (Given.isEmpty())
        Fail(exWrongUse, QStringLiteral("Nach der Option --datei fehlt PFAD: ein leerer Pfad nennt keine Datei."));
    const QFileInfo Folder(QFileInfo(Given).absolutePath());
    if (!Folder.exists())
        Fail(exDataUnreadable,
             QStringLiteral("Den Ordner %1 der Datendatei gibt es nicht.").arg(Quoted(Folder.filePath())));
    if (!Folder.isDir())
        Fail(exDataUnreadable, QStringLiteral("%1 ist kein Ordner; die Datendatei kann nicht darin liegen.")
                                   .arg(Quoted(Folder.filePath())));
    return ChooseDataFile(platform::FileSystemPath(Given)).Path;
}

// Runs the command the positional arguments name; throws ECommandFailed for wrong use and failures.
int Dispatch(const TArgumentParser &Parser, TCommandContext &Context)
{
    QStringList Arguments = Parser.PositionalArguments();
    if (Arguments.isEmpty())
        Fail(exWrongUse, QStringLiteral("Falscher Aufruf: ein Befehl fehlt.\n") + HelpText().chopped(1));
    const QString Name = Arguments.takeFirst();
    const TCommandEntry *Entry = FindCommand(Name);
    if (!Entry)
        Fail(exWrongUse, QStringLiteral("%1 ist kein Befehl. semtaro --help zeigt die Befehle.").arg(Quoted(Name)));
    const TCommand Command(Parser, Arguments);
    Command.Check(*Entry);
    Context.DataPath = DataPathOf(Parser);
    // No output of the command may replace the data file or one of its own files.
    SetGuardedDataFile(Context.DataPath);
    return Entry->Handler(Command, Context);
}

// Every failure of a command as its message and exit code; nothing escapes. A failure nobody foresaw
// ends with the code of what the command was doing.
int RunGuarded(const TArgumentParser &Parser, TCommandContext &Context)
{
    try {
        return Dispatch(Parser, Context);
    } catch (const ECommandFailed &Failed) {
        Context.PrintError(QString::fromStdString(Failed.what()) + '\n');
        return Failed.Code;
    } catch (const std::exception &E) {
        Context.PrintError(platform::ExceptionText(E) + '\n');
    } catch (...) {
        Context.PrintError(QStringLiteral("Unbekannter Fehler\n"));
    }
    return Context.Doing;
}

// What the arguments ask for, done; the exit code.
int RunArguments(const TArgumentParser &Parser, bool Parsed, TCommandContext &Context)
{
    if (!Parsed) {
        Context.PrintError(
            QStringLiteral("Falscher Aufruf: %1\nsemtaro --help zeigt, wie es geht.\n").arg(Parser.Error()));
        return exWrongUse;
    }
    if (Parser.IsSet(QStringLiteral("help"))) {
        Context.Print(HelpText());
        return exDone;
    }
    if (Parser.IsSet(QStringLiteral("version"))) {
        Context.Print(QStringLiteral("Semtaro %1\n").arg(platform::ApplicationVersion()));
        return exDone;
    }
    return RunGuarded(Parser, Context);
}

} // namespace

TCommandLine::TCommandLine(const QStringList &Arguments)
{
    AddOptions(Parser);
    Parsed = Parser.Parse(WithoutQtOptions(Arguments));
}

bool TCommandLine::WantsWindow() const
{
    return Parsed && Parser.PositionalArguments().isEmpty() && !Parser.IsSet(QStringLiteral("help")) &&
           !Parser.IsSet(QStringLiteral("version"));
}

QString TCommandLine::DataFile() const
{
    return Parsed ? Parser.Value(QStringLiteral("datei")) : QString();
}

QString TCommandLine::Language() const
{
    return Parsed ? Parser.Value(QStringLiteral("sprache")) : QString();
}

int TCommandLine::Run(std::FILE *Out, std::FILE *Err) const
{
    TCommandContext Context(Out, Err);
    return Context.OutputChecked(RunArguments(Parser, Parsed, Context));
}
