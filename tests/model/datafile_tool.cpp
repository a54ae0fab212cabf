// Saves a made-up model into a directory, so that tests can run a save as another user or
// under a file size limit. Usage: datafile_tool <dir> <professors> [file size limit in bytes]
// Prints "saved" or the error message; exit code 0 or 1.
#include "model/DataFile.h"
#include "model/Errors.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>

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
    TDynaArray Profs(sizeof(TProfRec), &CurProf);
    int Count = std::atoi(argv[2]);
    int Result = 0;
    try {
        for (int I = 0; I < Count; ++I) {
            auto *Prof = static_cast<TProfRec *>(Profs.Add());
            AllocPChar(Prof->Name, "Prof. Dr. Nummer " + std::to_string(I));
            Prof->Faecher = NewFaecher(CurFach);
            for (int J = 0; J < 3; ++J) {
                auto *Fach = static_cast<TFachRec *>(Prof->Faecher->Add());
                AllocPChar(Fach->Name, "Fach " + std::to_string(J));
                AllocPChar(Fach->Kuerzel, "F" + std::to_string(J));
                Fach->Semester = 1 + J % 2;
                Fach->StartJahr = 2000 + J;
                Fach->Interval = 2;
            }
        }
        SaveAll(Dir, Profs, CurProf, CurFach);
        std::puts("saved");
    } catch (const std::exception &E) {
        std::printf("%s\n", E.what());
        Result = 1;
    }
    ReleaseProfs(Profs, CurProf, CurFach);
    return Result;
}
