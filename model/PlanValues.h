// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/DynaArray.h"
#include "model/FachValues.h"
#include "model/ProfRec.h"

#include <vector>

// A whole plan as plain values: what a step that replaces the plan keeps of it, to put it back.

// The values of every professor of Profs, in order.
std::vector<TProfValues> PlanValues(TDynaArray &Profs, TFachRec *&CurFach);

// Makes Profs hold Plan, professor by professor in Plan's order; the array object stays the same, so
// whoever shows it keeps showing it. All or nothing: every record of the new plan is made, and room for
// them taken, before anything of the old plan goes; when memory runs out on the way, Profs is as it
// was and EOutOfMemory is thrown. CurProf and CurFach point somewhere into the model afterwards.
void ReplacePlan(TDynaArray &Profs, TProfRec *&CurProf, TFachRec *&CurFach, const std::vector<TProfValues> &Plan);
