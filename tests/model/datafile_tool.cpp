// SPDX-License-Identifier: GPL-3.0-or-later
// Saves a made-up model into a directory, or loads the directory's data file, so that tests can
// run these as another user or under a file size limit.
// Usage: datafile_tool <dir> <professors> [file size limit in bytes]   (save)
//        datafile_tool <dir> load [file size limit in bytes]
// Prints "saved", "loaded N", or the error message, behind "not preserved: " for a load whose
// file could be neither read nor kept aside; exit code 0 or 1. Its peak memory goes to standard error.
#include "model/DataFile.h"
#include "model/Errors.h"
#include "model/FachValues.h"
#include "platform/ErrorText.h"
#include "tests/support/PeakMemory.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <vector>

int main(int argc, char **argv)
{
    if (argc < 3)
        return 2;
    std::string Dir = argv[1];
    if (Dir.back() != '/')
        Dir += '/';
    if (argc > 3) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit Limit{};
        Limit.rlim_cur = Limit.rlim_max = std::strtoul(argv[3], nullptr, 10);
        setrlimit(RLIMIT_FSIZE, &Limit);
    }
    TProfRec *CurProf = nullptr;
    TFachRec *CurFach = nullptr;
    TDynaArray Profs(&CurProf);
    TDataFileState State;
    int Result = 0;
    try {
        if (std::string(argv[2]) == "load") {
            LoadDataFile(Dir, State, Profs, CurProf, CurFach);
            std::printf("loaded %u\n", Profs.Count());
        } else {
            std::vector<TFachValues> Faecher;
            for (int J = 0; J < 3; ++J)
                Faecher.push_back({"Fach " + std::to_string(J), "F" + std::to_string(J), 1 + J % 2, 2000 + J, 2});
            for (int I = 0, Count = std::atoi(argv[2]); I < Count; ++I)
                AddProf(Profs, CurProf, CurFach, "Prof. Dr. Nummer " + std::to_string(I), Faecher);
            SaveDataFile(Dir, State, Profs, CurProf, CurFach);
            std::puts("saved");
        }
    } catch (const EDataFileNotPreserved &E) {
        std::printf("not preserved: %s\n", qPrintable(platform::ExceptionText(E)));
        Result = 1;
    } catch (const std::exception &E) {
        std::printf("%s\n", qPrintable(platform::ExceptionText(E)));
        Result = 1;
    }
    ReleaseProfs(Profs, CurProf, CurFach);
    std::fprintf(stderr, "peak memory %ld KiB\n", PeakMemoryKiB());
    return Result;
}
