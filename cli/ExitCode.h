// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The exit codes of the command line; the help lists them with their meaning (cli/CommandTable.cpp).
enum TExitCode : int
{
    exDone = 0,
    exInUse = 1,
    exWrongUse = 2,
    exDataUnreadable = 3,
    exOutputFailed = 4,
    exImportErrors = 5,
};
