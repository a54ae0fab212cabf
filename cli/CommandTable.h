// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class TArgumentParser;
class TCommand;
class TCommandContext;

// An option of a command: its name, the name of its value (none for a switch) and what it does.
struct TOptionEntry
{
    const char *Name;
    const char *Value;
    const char *Help;
};

// Runs a command whose arguments have been checked against its entry; returns the exit code and
// throws ECommandFailed when it cannot go on.
using THandler = int (*)(const TCommand &, TCommandContext &);

// One command of the table: its name, its arguments as the help names them, its whole synopsis as the
// man page has it, what it does, how many arguments it takes, its options and what runs it.
struct TCommandEntry
{
    const char *Name;
    const char *Arguments;
    const char *Synopsis;
    const char *Help;
    qsizetype Min;
    qsizetype Max;
    std::vector<TOptionEntry> Options;
    THandler Handler;
};

// The commands, in the order the help and the man page list them.
const std::vector<TCommandEntry> &Commands();
// The entry of the command called Name; nullptr when there is none.
const TCommandEntry *FindCommand(const QString &Name);

// Whether Name (without its dashes) is one of the program's own options, which every command takes.
bool IsProgramOption(const QString &Name);
// Tells Parser the program's options and those of every command.
void AddOptions(TArgumentParser &Parser);

// The whole text of --help: the commands and their options, the program's options and the exit codes,
// each from its table.
QString HelpText();

// The synopsis of each command as the table has it, "semtaro liste SEMESTER JAHR [...]", one a line in
// the table's order: what the man page's synopsis says.
QStringList CommandSynopses();
