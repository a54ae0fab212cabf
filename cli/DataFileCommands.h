// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class TCommand;
class TCommandContext;

// `semtaro datendatei [PFAD | --vergessen]` shows the data file in use and where that choice comes from
// (the path alone on the first line, for scripts); with a path it keeps that file as the user's
// choice, with --vergessen it forgets the user's choice.
int DataFileCommand(const TCommand &C, TCommandContext &Context);
