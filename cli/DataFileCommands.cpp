// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/DataFileCommands.h"

#include "cli/Command.h"
#include "cli/CommandContext.h"
#include "cli/CommandFailed.h"
#include "datafile/DataPlace.h"
#include "platform/Application.h"

#include <QDir>
#include <QFileInfo>

using platform::Quoted;

namespace {

// Where a choice of the data file comes from.
QString ChoiceSource(const TDataFileChoice &Choice)
{
    const QString Settings = Quoted(platform::QtPath(Choice.SettingsFile));
    switch (Choice.Source) {
    case TDataFileChoice::Option:
        return QStringLiteral("gewählt mit --datei");
    case TDataFileChoice::User:
        return QStringLiteral("Ihre Wahl, in %1").arg(Settings);
    case TDataFileChoice::Machine:
        return QStringLiteral("die Wahl für alle Benutzer dieses Rechners, in %1").arg(Settings);
    case TDataFileChoice::Usual:
        break;
    }
    return QStringLiteral("der übliche Ort");
}

// Wrong use unless the arguments name at most one of a path and --vergessen, and a path no folder.
void CheckChoice(const TCommand &C, bool Forget)
{
    if (Forget && C.Count() > 0)
        Fail(exWrongUse, QStringLiteral("Entweder PFAD oder --vergessen."));
    if (C.Count() > 0 && QFileInfo(C.At(0)).isDir())
        Fail(exWrongUse, QStringLiteral("%1 ist ein Ordner. Geben Sie die Datendatei an, z. B. %2.")
                             .arg(Quoted(C.At(0)), Quoted(QDir(C.At(0)).filePath(QStringLiteral("options.dat")))));
}

// Keeps Path as the user's choice; an empty one forgets it.
void Remember(const std::string &Path)
{
    if (!RememberDataFile(Path))
        Fail(exOutputFailed, QStringLiteral("Die Einstellungen %1 können nicht geschrieben werden.")
                                 .arg(Quoted(platform::QtPath(UserSettingsFile()))));
}

} // namespace

int DataFileCommand(const TCommand &C, TCommandContext &Context)
{
    const bool Forget = C.IsSet(QStringLiteral("vergessen"));
    CheckChoice(C, Forget);
    if (Forget || C.Count() > 0)
        Remember(Forget ? std::string() : platform::FileSystemPath(C.At(0)));
    const TDataFileChoice Choice = ChooseDataFile(platform::FileSystemPath(C.Value(QStringLiteral("datei"))));
    Context.Print(platform::QtPath(Choice.Path) + '\n' + ChoiceSource(Choice) + '\n');
    return exDone;
}
