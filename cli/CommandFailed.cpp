// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CommandFailed.h"

// The text is kept as UTF-8, which RunGuarded turns back with QString::fromStdString for printing.
ECommandFailed::ECommandFailed(TExitCode Code, const QString &Message)
    : std::runtime_error(Message.toStdString()), Code(Code)
{
}

void Fail(TExitCode Code, const QString &Message)
{
    throw ECommandFailed(Code, Message);
}
