// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class TCommand;
class TCommandContext;

// `semtaro liste SEMESTER JAHR [--pdf DATEI | --csv DATEI | --drucken]`: the semester's evaluation list
// as text, or the PDF, the CSV file or the print job the output window makes of it.
int ListCommand(const TCommand &C, TCommandContext &Context);
