// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/DynaArray.h"
#include "model/PlanCsvCells.h"
#include "model/PlanCsvReader.h"
#include "model/PlanMerge.h"

#include <string>

// The whole plan as a spreadsheet file (CSV): one row per subject,
//     Professor;Fach;Kürzel;Start Semester;Startjahr;Intervall;Professor-Nr
// a professor without subjects as one row with the subject columns empty. The semester is "SS" or "WS"
// (a stored code other than theirs as its number), numbers are decimal; the professor's number is its
// place in the plan, from 1, which keeps nameless professors and professors of one name apart. Every
// value the data file holds is written so that the import gives it back unchanged (a name's bytes that
// Windows-1252 leaves without a character as the control characters of the same number). Written as UTF-8 with a
// byte-order mark and CRLF line ends, its cells as PlanCsvCells.h makes them; read by ReadPlanCsv (PlanCsvReader.h) and
// taken in by PlanMerge (PlanMerge.h).

// The plan of Profs as CSV. Records are read by index; no cursor variable moves.
std::string PlanToCsv(const TDynaArray &Profs);
