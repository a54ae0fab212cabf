// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/ExitCode.h"

#include <QString>

#include <cstdio>
#include <string>
#include <string_view>

// Writes Text as UTF-8 to To; false when To did not take all of it.
bool WriteText(std::FILE *To, const QString &Text);

// "-" as an output file names the standard output, as it does for any Unix tool; a file of that name
// is "./-".
bool IsStandardOutput(const QString &FileName);

// What the standard error says when the standard output cannot take what is written to it.
QString OutputFailedText(const QString &Cause);

// One run of the command line, handed to the command it runs: where it writes, the data file it works
// on, and what it is doing, which decides the exit code of a failure nobody foresaw (no memory, say).
class TCommandContext
{
public:
    TCommandContext(std::FILE *Out, std::FILE *Err);

    // Text on the standard output; the first failure to write it is kept for OutputChecked.
    void Print(const QString &Text);
    // Text on the standard error.
    void PrintError(const QString &Text);

    // Bytes on the standard output, all of them, exactly as the file they stand for would get them.
    // Throws ESaveError, which the command turns into exOutputFailed.
    void WriteStandardOutput(std::string_view Bytes);

    // Code, unless the standard output did not take everything written to it: then the standard error
    // says so and the code is exOutputFailed (or Code, when that already says a failure).
    int OutputChecked(int Code);

    // The data file the command works on; set before the command runs.
    std::string DataPath;
    // exDataUnreadable until the command has read the data file's model, exOutputFailed afterwards.
    TExitCode Doing = exDataUnreadable;

private:
    void Write(std::FILE *To, const QString &Text);

    std::FILE *Out;
    std::FILE *Err;
    // The first failure to write to the standard output (its errno); 0 while there is none.
    int OutError = 0;
};
