// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/DataFileAccess.h"

#include "cli/CommandContext.h"
#include "cli/CommandFailed.h"
#include "model/DataFileFormat.h"
#include "model/Errors.h"
#include "model/ProfModel.h"
#include "platform/Application.h"
#include "system/FileReader.h"
#include "system/Leftovers.h"

#include <QFileInfo>

#include <optional>

using platform::Quoted;

namespace {

// In the words the window has for the same file.
QString TooBigText(const std::string &Path, const EModelTooBig &E)
{
    return platform::FileProblemText(TFileProblem::TooBigFile(Path, E.Limit));
}

QString UnreadableText(const std::string &Path, const std::exception &E)
{
    return QStringLiteral("Die Datendatei %1 kann nicht gelesen werden: %2")
        .arg(Quoted(platform::QtPath(Path)), platform::ExceptionText(E));
}

void DecodeDataFile(const std::string &Path, TProfModel &Model)
{
    if (const std::optional<std::string> Bytes = sys::ReadWholeFile(Path))
        DecodeProfs(*Bytes, Model);
}

} // namespace

void ReadModel(TCommandContext &Context, TProfModel &Model)
{
    const std::string &Path = Context.DataPath;
    Context.Doing = exDataUnreadable;
    const auto Decode = [&] {
        OrFailWorded<EModelTooBig>(
            exDataUnreadable, [&] { DecodeDataFile(Path, Model); },
            [&](const EModelTooBig &E) { return TooBigText(Path, E); });
    };
    OrFailWorded<std::exception>(exDataUnreadable, Decode,
                                 [&](const std::exception &E) { return UnreadableText(Path, E); });
    Context.Doing = exOutputFailed;
}

std::unique_ptr<TDataFileLock> LockForWriting(const std::string &DataPath)
{
    // Two commands started together (two imports from a script) take turns: the second waits for
    // the first rather than fail. A window holds its lock for as long as it runs: not waited for.
    auto Lock =
        std::make_unique<TDataFileLock>(TDataFilePath(DataPath), TDataFileLock::ForCommand, TDataFileLock::CommandWait);
    if (Lock->State() == TDataFileLock::HeldElsewhere)
        Fail(exInUse, Lock->Message());
    if (Lock->State() == TDataFileLock::Blocked)
        Fail(exDataUnreadable, Lock->Message());
    return Lock;
}
