// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class TCommand;
class TCommandContext;

// `semtaro versionen`: one line a version kept beside the data file, newest first,
// "NR;JJJJ-MM-TT HH:MM;ANLASS;PROFESSOREN;FÄCHER". A version that does not load has no counts, and the
// standard error says why.
int VersionsCommand(const TCommand &C, TCommandContext &Context);

// `semtaro wiederherstellen NR`: makes version NR the plan; the plan it replaces is kept as a version
// first.
int RestoreCommand(const TCommand &C, TCommandContext &Context);
