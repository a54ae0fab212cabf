// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/DynaArray.h"

#include <cstdint>
#include <string_view>

// One subject. Both strings are owned, made by AllocPChar, never null;
// Kuerzel is the empty string when the subject has no abbreviation.
struct TFachRec
{
    char *Name;
    char *Kuerzel;
    std::int32_t Semester;  // of the first evaluation: 1 = "SS", 2 = "WS"; stored values are never checked
    std::int32_t StartJahr; // year of the first evaluation
    std::int32_t Interval;  // in semesters
};

// One professor. Owns its Name buffer and its subject array, which every professor has,
// also one without subjects.
struct TProfRec
{
    char *Name;
    TDynaArray *Faecher; // of TFachRec, publishing into the shared subject cursor
};

// The readers of the model (the professor list, the counts) take records by index: that moves no walk
// and no cursor variable, which are the working state of the commands. Index runs from 0 to Count - 1;
// the reference lasts until the array's block moves.
inline const TProfRec &ProfAt(const TDynaArray &Profs, std::uint32_t Index)
{
    return static_cast<const TProfRec *>(Profs.Data())[Index];
}
inline const TFachRec &FachAt(const TDynaArray &Faecher, std::uint32_t Index)
{
    return static_cast<const TFachRec *>(Faecher.Data())[Index];
}

// Sets P to a new buffer with S up to its end or up to a zero byte inside it, and a terminating zero.
// Does not release what P held. The buffer comes from the replaceable allocator of system/GlobalMemory.h.
// Throws EOutOfMemory when no buffer can be had.
void AllocPChar(char *&P, std::string_view S);
// Releases a buffer made by AllocPChar and sets P to null.
void StrDispose(char *&P);

// A new, empty subject array whose records are TFachRec and whose cursor variable is CurFach.
TDynaArray *NewFaecher(TFachRec *&CurFach);
// Releases the strings of every subject of Faecher; the records stay in the array.
void ReleaseFachStrings(TDynaArray &Faecher, TFachRec *&CurFach);
// Releases what the professor owns: its subjects' strings, its subject array and its name.
// Also takes a record still being built, whose name or subject array may be null.
void ReleaseProfRec(TProfRec &Prof, TFachRec *&CurFach);
// Releases everything that the professors of Profs own; the records stay in Profs.
void ReleaseProfs(TDynaArray &Profs, TProfRec *&CurProf, TFachRec *&CurFach);
