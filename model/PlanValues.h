// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/DynaArray.h"
#include "model/FachValues.h"
#include "model/ProfRec.h"

#include <vector>

// A whole plan as plain values: what a step that replaces the plan keeps of it, to put it back.

// The values of every professor of Profs, in order.
std::vector<TProfValues> PlanValues(TDynaArray &Profs, TFachRec *&CurFach);

// Makes Profs hold Plan, professor by professor in Plan's order. Before must be the values Profs holds
// now (from PlanValues): all or nothing, when memory runs out on the way, Profs is given Before again
// and EOutOfMemory is thrown. The records of the rows that both plans have are kept and given the new
// values; CurProf and CurFach point somewhere into the model afterwards.
void ReplacePlan(TDynaArray &Profs, TProfRec *&CurProf, TFachRec *&CurFach, const std::vector<TProfValues> &Plan,
                 const std::vector<TProfValues> &Before);
