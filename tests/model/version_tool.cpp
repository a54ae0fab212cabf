// SPDX-License-Identifier: GPL-3.0-or-later
// Saves a small plan over a data file as an import does, at a time given in seconds since the epoch, so
// that tests can run several saves at the same second in processes of their own.
// Usage: version_tool <data file> <time>     Prints "saved" or the error message; exit code 0 or 1.
#include "model/DataFile.h"
#include "model/FachValues.h"
#include "model/ProfModel.h"
#include "system/Clock.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char **argv)
{
    if (argc != 3)
        return 2;
    const std::int64_t Time = std::strtoll(argv[2], nullptr, 10);
    sys::SetClock([Time] { return Time; });
    TProfModel Model;
    try {
        AddProf(Model.Profs, Model.CurProf, Model.CurFach, "Prof. Dr. Neu", {{"Fach", "F", 1, 2020, 2}});
        TDataFileState State;
        SaveDataFileAt(argv[1], State, Model.Profs, Model.CurProf, Model.CurFach, TSaveCause::Import);
    } catch (const std::exception &E) {
        std::printf("%s\n", E.what());
        return 1;
    }
    std::puts("saved");
    return 0;
}
