// SPDX-License-Identifier: GPL-3.0-or-later
// The whole plan of 10,000 professors with 10 subjects each to and from CSV, each next to a plain
// write or read of the same bytes, and the import next to the data file's own load of the same model.
// The import reads the file, checks every row, merges into an empty model and makes its records.
// Ratios of the medians are printed at the end; the import should stay within 3 times the load.
#include "bench/RecordingReporter.h"
#include "bench/ScratchDir.h"
#include "model/DataFile.h"
#include "model/DataFileState.h"
#include "model/FachValues.h"
#include "model/PlanCsv.h"
#include "model/ProfModel.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr double ImportAim = 3.0;

struct TBench
{
    TProfModel Model;
    TScratchDir Dir{"/tmp", "bench_plancsv"};
    std::string Csv;

    TBench()
    {
        std::vector<TFachValues> Faecher;
        for (int J = 0; J < 10; ++J)
            Faecher.push_back({"Gr\xf6\xdf"
                               "e Analysis; Teil " +
                                   std::to_string(J),
                               J % 3 ? "GA" + std::to_string(J) : "", 1 + J % 2, 1990 + J, 1 + J % 4});
        for (int I = 0; I < 10000; ++I)
            AddProf(Model.Profs, Model.CurProf, Model.CurFach, "Prof. Dr. M\xfcller-Nummer " + std::to_string(I),
                    Faecher);
        Csv = PlanToCsv(Model.Profs);
        Write(CsvPath(), Csv);
        TDataFileState State;
        SaveDataFile(Dir.Path, State, Model.Profs, Model.CurProf, Model.CurFach);
    }
    std::string CsvPath() const { return Dir.Path + "plan.csv"; }
    std::string PlainPath() const { return Dir.Path + "plain.csv"; }

    static void Write(const std::string &Path, const std::string &Bytes)
    {
        std::ofstream(Path, std::ios::binary | std::ios::trunc).write(Bytes.data(), std::streamsize(Bytes.size()));
    }
    static std::string Read(const std::string &Path)
    {
        std::ifstream In(Path, std::ios::binary | std::ios::ate);
        std::string Bytes(static_cast<std::size_t>(In.tellg()), '\0');
        In.seekg(0).read(Bytes.data(), std::streamsize(Bytes.size()));
        return Bytes;
    }
};

TBench &Bench()
{
    static TBench B;
    return B;
}

void BM_Export(benchmark::State &State)
{
    for (auto _ : State)
        TBench::Write(Bench().CsvPath(), PlanToCsv(Bench().Model.Profs));
}
BENCHMARK(BM_Export)->Unit(benchmark::kMillisecond);

void BM_PlainWrite(benchmark::State &State)
{
    for (auto _ : State)
        TBench::Write(Bench().PlainPath(), Bench().Csv);
}
BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMillisecond);

// One import into an empty model; false when it lost professors.
bool ImportOnce()
{
    TProfModel Model;
    TPlanImport Import = ReadPlanCsv(TBench::Read(Bench().CsvPath()));
    ApplyPlanMerge(Model.Profs, Model.CurProf, Model.CurFach, PlanMerge(Model.Profs, std::move(Import.Profs)));
    return Model.Profs.Count() == 10000;
}

void LoadOnce()
{
    TProfModel Model;
    TDataFileState File;
    LoadDataFile(Bench().Dir.Path, File, Model.Profs, Model.CurProf, Model.CurFach);
}

void BM_Import(benchmark::State &State)
{
    for (auto _ : State) {
        if (!ImportOnce())
            State.SkipWithError("the import lost professors");
    }
}
BENCHMARK(BM_Import)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_PlainRead(benchmark::State &State)
{
    for (auto _ : State)
        benchmark::DoNotOptimize(TBench::Read(Bench().PlainPath()));
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);

void BM_Load(benchmark::State &State)
{
    for (auto _ : State)
        LoadOnce();
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char **argv)
{
    // Both the import and the load run once before they are timed, so that neither pays alone for the
    // first growth of the heap.
    const auto Times = RunRecorded(argc, argv, [] {
        Bench();
        TBench::Write(Bench().PlainPath(), Bench().Csv);
        ImportOnce();
        LoadOnce();
    });
    if (!Times)
        return 1;
    const auto Export = TimeRatio(*Times, "BM_Export", "BM_PlainWrite");
    const auto Import = TimeRatio(*Times, "BM_Import/min_time:1.000", "BM_PlainRead");
    const auto ImportLoad = TimeRatio(*Times, "BM_Import/min_time:1.000", "BM_Load/min_time:1.000");
    if (!Export || !Import || !ImportLoad)
        return 0;
    std::printf("export / plain write %.2f, import / plain read %.2f, import / load of the data file %.2f (%s %.1f)\n",
                *Export, *Import, *ImportLoad, *ImportLoad < ImportAim ? "under" : "NOT under", ImportAim);
    return *ImportLoad < ImportAim ? 0 : 2;
}
