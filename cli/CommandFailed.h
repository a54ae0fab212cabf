// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/ExitCode.h"
#include "platform/ErrorText.h"

#include <QString>

#include <exception>
#include <stdexcept>
#include <utility>

// A command that cannot go on: what the standard error says, and the exit code. The command line
// (cli/CommandLine.cpp) catches it once, around the whole command.
class ECommandFailed : public std::runtime_error
{
public:
    ECommandFailed(TExitCode Code, const QString &Message);
    TExitCode Code;
};

[[noreturn]] void Fail(TExitCode Code, const QString &Message);

// Runs Work and returns what it returns; an exception of type TError ends the command with Code and
// Wording(E) as its message. An ECommandFailed thrown inside passes through as it is, so that a step
// which failed with a code of its own keeps it.
template <typename TError, typename TWork, typename TWording>
decltype(auto) OrFailWorded(TExitCode Code, TWork &&Work, TWording &&Wording)
{
    try {
        return std::forward<TWork>(Work)();
    } catch (const ECommandFailed &) {
        throw;
    } catch (const TError &E) {
        Fail(Code, std::forward<TWording>(Wording)(E));
    }
}

// OrFailWorded with the exception's own words (platform::ExceptionText: no memory is said in German).
template <typename TError = std::exception, typename TWork> decltype(auto) OrFail(TExitCode Code, TWork &&Work)
{
    return OrFailWorded<TError>(Code, std::forward<TWork>(Work),
                                [](const TError &E) { return platform::ExceptionText(E); });
}
