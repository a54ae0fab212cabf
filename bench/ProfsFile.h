// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A data file of many professors for the benchmarks, written by the core itself.

#include "model/DataFile.h"
#include "model/FachValues.h"

#include <string>
#include <vector>

// Writes Dir's data file (Dir ends in "/") with Count professors of Subjects subjects each.
inline void WriteProfsFile(const std::string &Dir, int Count, int Subjects = 10)
{
    TProfRec *CurProf = nullptr;
    TFachRec *CurFach = nullptr;
    TDynaArray Profs(&CurProf);
    TDataFileState State;
    std::vector<TFachValues> Faecher;
    for (int F = 0; F < Subjects; ++F) {
        const std::string Number = std::to_string(F);
        Faecher.push_back(
            {std::string("Fach ").append(Number), std::string("F").append(Number), 1 + F % 2, 2000 + F, 1 + F % 4});
    }
    for (int P = 0; P < Count; ++P)
        AddProf(Profs, CurProf, CurFach, std::string("Prof. Dr. ").append(std::to_string(P)), Faecher);
    SaveDataFile(Dir, State, Profs, CurProf, CurFach);
    ReleaseProfs(Profs, CurProf, CurFach);
}
