// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/DynaArray.h"
#include "model/ProfRec.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One subject as plain values: the form in which dialogs, tests and tools hand subjects to the model.
struct TFachValues
{
    std::string Name;
    std::string Kuerzel;
    std::int32_t Semester = 1;
    std::int32_t StartJahr = 0;
    std::int32_t Interval = 0;

    bool operator==(const TFachValues &) const = default;
};

// One professor as plain values: what an undo step keeps of a professor, so that it can put it back.
struct TProfValues
{
    std::string Name;
    std::vector<TFachValues> Faecher;

    bool operator==(const TProfValues &) const = default;
};

// When a string buffer or a block cannot be had, the functions below throw EOutOfMemory and leave
// no record behind that is not whole: both strings owned and never null, the subject array there.

// Appends one record per value to Faecher, in order; each record owns copies of the strings.
// CurFach points at the last new record afterwards. On failure Faecher holds what it held before
// and CurFach is null.
void AppendFaecher(TDynaArray &Faecher, TFachRec *&CurFach, const std::vector<TFachValues> &Values);

// Appends a professor: a heap copy of Name (also when empty) and a new subject array filled from
// Faecher. CurProf points at the new record afterwards. On failure Profs holds what it held before
// and CurProf is null.
TProfRec &AddProf(TDynaArray &Profs, TProfRec *&CurProf, TFachRec *&CurFach, std::string_view Name,
                  const std::vector<TFachValues> &Faecher);

// Gives Prof a new name, its subjects untouched. A name that cannot be copied leaves Prof as it was.
void RenameProf(TProfRec &Prof, std::string_view Name);

// Gives Prof a new name and new subjects: releases its old name and its subjects' strings, empties
// its subject array (the same array object) and fills it again from Faecher. CurFach points at the
// last new subject afterwards. A name that cannot be copied leaves Prof as it was; subjects that
// cannot be appended leave it with the new name and no subjects.
void ReplaceProf(TProfRec &Prof, TFachRec *&CurFach, std::string_view Name, const std::vector<TFachValues> &Faecher);

// The values of the subjects of Faecher, in order.
std::vector<TFachValues> FachValuesOf(TDynaArray &Faecher, TFachRec *&CurFach);
// The values of professor Index (0 to Count - 1) of Profs.
TProfValues ProfValuesAt(TDynaArray &Profs, TFachRec *&CurFach, std::uint32_t Index);

// Puts a professor at Index (0 to Count), the professors from there on one place back. CurProf points
// at it afterwards. On failure Profs holds what it held before and CurProf is null.
void InsertProf(TDynaArray &Profs, TProfRec *&CurProf, TFachRec *&CurFach, std::uint32_t Index,
                const TProfValues &Prof);
// Removes professor Index (0 to Count - 1) and releases all it owns; the later ones move up by one
// place. CurProf is null afterwards.
void RemoveProf(TDynaArray &Profs, TProfRec *&CurProf, TFachRec *&CurFach, std::uint32_t Index);
