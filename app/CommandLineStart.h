// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/CommandLine.h"

// The command line as the program runs it: its own application object on the offscreen platform, no
// translator but German's plural forms, Line run on the standard output and error. Here rather than in
// cli/, since the program's translations are the program's (app/Language.h).
int RunCommandLine(int argc, char **argv, const TCommandLine &Line);
