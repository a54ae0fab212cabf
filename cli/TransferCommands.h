// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class TCommand;
class TCommandContext;

// `semtaro export DATEI.csv`: the whole plan as the CSV file "Exportieren..." writes.
int ExportCommand(const TCommand &C, TCommandContext &Context);

// `semtaro import DATEI.csv [--probe]`: the CSV file merged into the plan under the data file's lock,
// as "Importieren..." merges it; with --probe only checked, and what it would do said.
int ImportCommand(const TCommand &C, TCommandContext &Context);
