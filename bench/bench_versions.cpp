// SPDX-License-Identifier: GPL-3.0-or-later
// The versions kept beside the data file, for a plan of 10,000 professors with 10 subjects each: a save
// that keeps a version of the file it replaces (and thins the old ones) next to a save that keeps none,
// and the list of 200 versions, counted, for small versions and for versions that together reach the
// size limit of ten plans. The ratio of the two saves and the list's times are printed at the end; the
// save with a version should stay within 1.5 times the one without, the list under 0.3 s.
#include "bench/RecordingReporter.h"
#include "bench/ScratchDir.h"
#include "model/DataFile.h"
#include "model/DataFileState.h"
#include "model/FachValues.h"
#include "model/ProfModel.h"
#include "model/Versions.h"
#include "system/Clock.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr double SaveAim = 1.5;
constexpr double ListAim = 0.3; // seconds

// Noon of a Monday: every save of the run falls on one day.
constexpr std::int64_t Noon = 1767614400;

void FillModel(TProfModel &Model, int Profs)
{
    std::vector<TFachValues> Faecher;
    for (int J = 0; J < 10; ++J)
        Faecher.push_back({"Gr\xf6\xdf"
                           "e Analysis; Teil " +
                               std::to_string(J),
                           "GA" + std::to_string(J), 1 + J % 2, 1990 + J, 1 + J % 4});
    for (int I = 0; I < Profs; ++I)
        AddProf(Model.Profs, Model.CurProf, Model.CurFach, "Prof. Dr. M\xfcller-Nummer " + std::to_string(I), Faecher);
}

// A data file of Profs professors in a folder of its own, with Count versions of it kept at one minute
// apart before Noon.
struct TVersionedFile
{
    TScratchDir Dir;
    std::string Path;

    TVersionedFile(const std::string &Name, int Profs, int Count) : Dir("/tmp", Name), Path(Dir.Path + "options.dat")
    {
        TProfModel Model;
        FillModel(Model, Profs);
        TDataFileState State;
        SaveDataFileAt(Path, State, Model.Profs, Model.CurProf, Model.CurFach);
        for (int I = Count; I > 0; --I) {
            sys::SetClock([I] { return Noon - I * 60; });
            KeepVersionBeforeSave(Path, TSaveCause::Import);
        }
        sys::SetClock({});
    }
};

struct TBench
{
    TProfModel Model;
    TScratchDir Dir{"/tmp", "bench_versions"};
    std::string Path = Dir.Path + "options.dat";
    TDataFileState State;

    TBench()
    {
        FillModel(Model, 10000);
        sys::SetClock([] { return Noon; });
        // The day's first change has its version: later changes of the day keep none.
        Save(TSaveCause::Change);
        Save(TSaveCause::Change);
    }
    void Save(TSaveCause Cause) { SaveDataFileAt(Path, State, Model.Profs, Model.CurProf, Model.CurFach, Cause); }
};

TBench &Bench()
{
    static TBench B;
    return B;
}

void BM_SaveWithoutVersion(benchmark::State &State)
{
    for (auto _ : State)
        Bench().Save(TSaveCause::Change);
}
BENCHMARK(BM_SaveWithoutVersion)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Every save an import: a version each time, and once ten are kept, the oldest removed each time.
void BM_SaveKeepingVersion(benchmark::State &State)
{
    for (auto _ : State)
        Bench().Save(TSaveCause::Import);
}
BENCHMARK(BM_SaveKeepingVersion)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void ListOnce(benchmark::State &State, const std::string &Path)
{
    for (auto _ : State) {
        const std::vector<TVersionInfo> List = ListVersions(Path);
        if (List.size() != MaxVersions || !List.back().Loads)
            State.SkipWithError("the list lost versions");
    }
}

// 200 versions of a department's plan of 100 professors.
void BM_List200Small(benchmark::State &State)
{
    static TVersionedFile File("bench_versions_small", 100, int(MaxVersions));
    ListOnce(State, File.Path);
}
BENCHMARK(BM_List200Small)->Unit(benchmark::kMillisecond);

// 200 versions of 500 professors each: together ten plans of 10,000, as much as the thinning keeps.
void BM_List200AtSizeLimit(benchmark::State &State)
{
    static TVersionedFile File("bench_versions_large", 500, int(MaxVersions));
    ListOnce(State, File.Path);
}
BENCHMARK(BM_List200AtSizeLimit)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    const auto Times = RunRecorded(argc, argv, [] { Bench(); });
    if (!Times)
        return 1;
    const auto Save = TimeRatio(*Times, "BM_SaveKeepingVersion/min_time:2.000", "BM_SaveWithoutVersion/min_time:2.000");
    const auto Small = Times->find("BM_List200Small");
    const auto Large = Times->find("BM_List200AtSizeLimit");
    if (!Save || Small == Times->end() || Large == Times->end())
        return 0;
    // The reporter keeps the times in the benchmarks' unit, milliseconds.
    const double SmallSeconds = Small->second / 1000, LargeSeconds = Large->second / 1000;
    const bool Met = *Save < SaveAim && SmallSeconds < ListAim && LargeSeconds < ListAim;
    std::printf("save keeping a version / save without %.2f (aim under %.1f); list of 200 versions %.3f s small, "
                "%.3f s at the size limit (aim under %.1f s): %s\n",
                *Save, SaveAim, SmallSeconds, LargeSeconds, ListAim, Met ? "met" : "NOT met");
    return Met ? 0 : 2;
}
