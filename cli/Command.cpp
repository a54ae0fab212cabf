// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Command.h"

#include "cli/ArgumentParser.h"
#include "cli/CommandFailed.h"
#include "cli/CommandTable.h"

#include <algorithm>
#include <utility>

using platform::Quoted;

TCommand::TCommand(const TArgumentParser &Parser, QStringList Arguments)
    : Parser(Parser), Arguments(std::move(Arguments))
{
}

void TCommand::Check(const TCommandEntry &Entry) const
{
    // Min and Max count positional arguments without the command's name, which Dispatch has
    // already taken off the list.
    if (Arguments.size() < Entry.Min)
        Fail(exWrongUse, QStringLiteral("Es fehlen Angaben."));
    // Only the surplus is named: for "liste WS 2026 5", where Max is 2, mid(2) leaves just the 5.
    if (Arguments.size() > Entry.Max)
        Fail(exWrongUse, QStringLiteral("Zu viele Angaben: %1.").arg(Quoted(Arguments.mid(Entry.Max).join(' '))));
    // The parser knows the options of all commands at once (AddOptions), so it accepts --csv with
    // plan too. This loop turns it down, since plan's entry lists only pdf and drucken.
    for (const QString &Option : Parser.OptionNames()) {
        const auto Named = [&Option](const TOptionEntry &O) { return Option == QLatin1String(O.Name); };
        if (!IsProgramOption(Option) && std::none_of(Entry.Options.begin(), Entry.Options.end(), Named))
            Fail(exWrongUse, QStringLiteral("Die Option --%1 gehört nicht zu diesem Befehl.").arg(Option));
    }
}

bool TCommand::IsSet(const QString &Option) const
{
    return Parser.IsSet(Option);
}

QString TCommand::Value(const QString &Option) const
{
    return Parser.Value(Option);
}
