// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/VersionCommands.h"

#include "cli/Command.h"
#include "cli/CommandContext.h"
#include "cli/CommandFailed.h"
#include "cli/DataFileAccess.h"
#include "model/DataFile.h"
#include "model/DataFileState.h"
#include "model/ProfModel.h"
#include "model/Semester.h"
#include "model/Versions.h"
#include "platform/Application.h"

#include <QDateTime>
#include <QFileInfo>

#include <limits>
#include <vector>

using platform::Quoted;

namespace {

// "2026-12-17 11:14": when a version was kept, in local time.
QString VersionTime(const TVersionInfo &V)
{
    return QDateTime::fromSecsSinceEpoch(V.Time).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// The version's name: its file's name, which no later save changes, unlike its number.
QString VersionName(const TVersionInfo &V)
{
    return QFileInfo(platform::QtPath(V.Path)).fileName();
}

QString VersionLine(std::size_t Nr, const TVersionInfo &V)
{
    QString Line =
        QStringLiteral("%1;%2;%3;").arg(Nr).arg(VersionTime(V), QString::fromUtf8(VersionCauseText(V.Cause)));
    if (V.Loads)
        Line += QStringLiteral("%1;%2").arg(V.Profs).arg(V.Faecher);
    else
        Line += ';';
    return Line + ';' + VersionName(V) + '\n';
}

QString UnloadableNote(std::size_t Nr, const TVersionInfo &V)
{
    return QStringLiteral("Version %1 (%2) kann nicht geladen werden: %3\n")
        .arg(Nr)
        .arg(Quoted(platform::QtPath(V.Path)), platform::FileProblemText(*V.Problem));
}

// The number, from 1, of the version the argument Text names among List: by its name, which keeps its
// meaning whatever is saved meanwhile, or by its number as "versionen" showed it.
std::size_t VersionNumber(const QString &Text, const std::vector<TVersionInfo> &List)
{
    for (std::size_t I = 0; I < List.size(); ++I)
        if (VersionName(List[I]) == Text)
            return I + 1;
    const std::size_t Count = List.size();
    const TParsedNumber Nr = ParseNumber(Text.toStdString(), 1, std::numeric_limits<std::int32_t>::max());
    if (Nr.Status != TParsedNumber::Ok || static_cast<std::size_t>(Nr.Value) > Count)
        Fail(exWrongUse, Count == 0 ? QStringLiteral("%1 nennt keine Version: es gibt keine.").arg(Quoted(Text))
                                    : QStringLiteral("%1 nennt keine Version: eine Zahl von 1 bis %2 oder der "
                                                     "Name einer Version, wie \"versionen\" sie zeigt.")
                                          .arg(Quoted(Text))
                                          .arg(Count));
    return static_cast<std::size_t>(Nr.Value);
}

void LoadNamedVersion(std::size_t Nr, const TVersionInfo &V, TProfModel &Model)
{
    if (!V.Loads)
        Fail(exDataUnreadable, QStringLiteral("Version %1 (%2) kann nicht wiederhergestellt werden: %3")
                                   .arg(Nr)
                                   .arg(Quoted(platform::QtPath(V.Path)), platform::FileProblemText(*V.Problem)));
    OrFail(exDataUnreadable, [&] { LoadVersion(V, Model); });
}

} // namespace

int VersionsCommand(const TCommand &, TCommandContext &Context)
{
    const auto Lock = LockForWriting(Context.DataPath);
    const std::vector<TVersionInfo> List = ListVersions(Context.DataPath);
    QString Out;
    QString Notes;
    for (std::size_t I = 0; I < List.size(); ++I) {
        Out += VersionLine(I + 1, List[I]);
        if (!List[I].Loads)
            Notes += UnloadableNote(I + 1, List[I]);
    }
    Context.Print(Out);
    Context.PrintError(Notes);
    return exDone;
}

int RestoreCommand(const TCommand &C, TCommandContext &Context)
{
    const auto Lock = LockForWriting(Context.DataPath);
    const std::vector<TVersionInfo> List = ListVersions(Context.DataPath);
    const std::size_t Nr = VersionNumber(C.At(0), List);
    const TVersionInfo &V = List[Nr - 1];
    TProfModel Model;
    LoadNamedVersion(Nr, V, Model);
    // Under the lock, whatever lies in the data file's place is the plan being replaced: a state told
    // of nothing takes it for its own, and the save keeps it as a version.
    TDataFileState State;
    if (Lock->State() == TDataFileLock::Held && !Lock->Renew())
        Fail(exInUse, Lock->Message());
    OrFail(exOutputFailed, [&] { SaveDataFileAt(Context.DataPath, State, Model, TSaveCause::Restore); });
    Context.Print(QStringLiteral("Version %1 vom %2 ist jetzt der Plan.\n").arg(Nr).arg(VersionTime(V)));
    return exDone;
}
