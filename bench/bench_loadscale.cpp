// SPDX-License-Identifier: GPL-3.0-or-later
// Loads data files of three shapes in one run: one professor with 200,000 subjects, 2,000
// professors with 100 subjects each (the same number of subjects spread over many arrays), and a
// 3 GB file with holes that holds a small model before its zeros. Rounds alternate between the
// shapes, so that drift of the machine's speed hits all alike; medians and their ratio are printed.
// Each shape is also loaded once in a child process of its own, whose peak memory is printed.
// All files lie in a new directory inside the given one (default: $TMPDIR or /tmp), removed at the end.
// Usage: bench_loadscale [directory] [runs]   (bench_loadscale --load-once <dir> <professors>: one load)
#include "bench/ProfsFile.h"
#include "bench/ScratchDir.h"
#include "tests/support/ModelHolder.h"
#include "tests/support/PeakMemory.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct TShape
{
    const char *Name;
    std::string Dir;
    std::uint32_t Profs;
    std::vector<double> Times;
};

double Median(std::vector<double> V)
{
    std::sort(V.begin(), V.end());
    return V[V.size() / 2];
}

// Loads Shape's file once; fails when the model is not what was written.
void Load(const TShape &Shape)
{
    TModelHolder M;
    TDataFileState State;
    LoadDataFile(Shape.Dir, State, M.Profs, M.CurProf, M.CurFach);
    if (M.Profs.Count() != Shape.Profs)
        Fail(std::string("the load of ") + Shape.Name + " lost professors");
}

// The peak memory, in KiB, of a new process of this program that loads Shape's file once and
// reports its own peak, so that none of this process's memory is counted.
long PeakKiB(const TShape &Shape)
{
    char Self[4096];
    const ssize_t Length = ::readlink("/proc/self/exe", Self, sizeof Self - 1);
    if (Length <= 0)
        Fail("cannot find this program");
    Self[Length] = '\0';
    const std::string Command =
        "'" + std::string(Self) + "' --load-once '" + Shape.Dir + "' " + std::to_string(Shape.Profs);
    std::FILE *Child = ::popen(Command.c_str(), "r");
    long KiB = -1;
    if (!Child || std::fscanf(Child, "%ld", &KiB) != 1 || ::pclose(Child) != 0 || KiB < 0)
        Fail(std::string("the child loading ") + Shape.Name + " failed");
    return KiB;
}

} // namespace

int Run(const std::string &Dir, int Runs)
{
    std::vector<TShape> Shapes{{"1 x 200000 subjects", Dir + "one/", 1, {}},
                               {"2000 x 100 subjects", Dir + "many/", 2000, {}},
                               {"3 GB, small model", Dir + "sparse/", 10, {}}};
    for (TShape &Shape : Shapes)
        std::filesystem::create_directory(Shape.Dir);
    WriteProfsFile(Shapes[0].Dir, 1, 200000);
    WriteProfsFile(Shapes[1].Dir, 2000, 100);
    WriteProfsFile(Shapes[2].Dir, 10, 10);
    if (::truncate(DataFilePath(Shapes[2].Dir).c_str(), off_t(3) << 30) != 0)
        Fail("cannot make the 3 GB file");

    for (int Round = 0; Round < Runs; ++Round)
        for (TShape &Shape : Shapes) {
            const auto Start = std::chrono::steady_clock::now();
            Load(Shape);
            Shape.Times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count());
        }

    std::printf("%d runs, medians; peak memory of a process that loads the file once\n", Runs);
    for (const TShape &Shape : Shapes)
        std::printf("%-22s load %9.3f ms   peak %7.1f MB\n", Shape.Name, Median(Shape.Times) * 1e3,
                    PeakKiB(Shape) / 1024.0);
    std::printf("one large subject array / many small ones: ratio %.2f\n",
                Median(Shapes[0].Times) / Median(Shapes[1].Times));
    return 0;
}

int main(int argc, char **argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--load-once") == 0) {
        try {
            Load(TShape{"the file", argv[2], static_cast<std::uint32_t>(std::atol(argv[3])), {}});
            std::printf("%ld\n", PeakMemoryKiB());
            return 0;
        } catch (const std::exception &E) {
            std::fprintf(stderr, "bench_loadscale: %s\n", E.what());
            return 1;
        }
    }
    const char *Tmp = std::getenv("TMPDIR");
    const std::string Parent = argc > 1 && *argv[1] ? argv[1] : Tmp && *Tmp ? Tmp : "/tmp";
    const int Runs = std::max(1, argc > 2 ? std::atoi(argv[2]) : 9);
    try {
        TScratchDir Dir(Parent, "bench_loadscale");
        return Run(Dir.Path, Runs);
    } catch (const std::exception &E) {
        std::fprintf(stderr, "bench_loadscale: %s\n", E.what());
        return 1;
    }
}
