// SPDX-License-Identifier: GPL-3.0-or-later
// The whole plan of 10,000 professors with 10 subjects each to and from CSV, each next to a plain
// write or read of the same bytes, and the import next to the data file's own load of the same model.
// The import reads the file, checks every row, merges into an empty model and makes its records.
// Ratios of the medians are printed at the end; the import should stay within 3 times the load.
// Then one professor with 25,000 and with 100,000 subjects, imported into a model that holds that
// professor with all of them (every row meets a stored subject) and into an empty one: four times the
// rows should take at most 4.4 times as long, the import being linear (a quadratic one takes 16 times).
// The C library is told to keep what is freed (mallopt), so that no run pays for fresh pages from the
// system that another run of a different size takes from the heap: that difference, not the import's
// work, would decide the ratio.
#include "bench/RecordingReporter.h"
#include "bench/ScratchDir.h"
#include "model/DataFile.h"
#include "model/DataFileFormat.h"
#include "model/DataFileState.h"
#include "model/FachValues.h"
#include "model/PlanCsv.h"
#include "model/ProfModel.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr double ImportAim = 3.0;
constexpr double LinearAim = 4.4;
constexpr int FewRows = 25000;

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
    ApplyPlanMerge(Model.Profs, Model.CurProf, Model.CurFach,
                   PlanMerge(Model.Profs, std::move(Import.Profs), Import.Numbered));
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

// One professor's Rows subjects as a plan file and in a model: the file gives every subject other
// values than the model. Both are made from their bytes, as the file and the data file hold them (the
// model by the data file's loader, which makes its arrays at once).
struct TOneProf
{
    TProfModel Model;
    std::string Csv;

    explicit TOneProf(int Rows)
    {
        const auto Int = [](std::string &Out, std::int32_t V) {
            for (int I = 0; I < 4; ++I)
                Out += static_cast<char>((static_cast<std::uint32_t>(V) >> (8 * I)) & 0xFF);
        };
        const auto Counted = [&Int](std::string &Out, const std::string &S) {
            Int(Out, static_cast<std::int32_t>(S.size()));
            Out += S;
        };
        std::string Data;
        Int(Data, 1);
        Counted(Data, "Prof. Dr. Viel");
        Int(Data, Rows);
        // Without its number column, as a hand-made sheet: the path that folds repeated subjects.
        Csv = "Professor;Fach;K\xC3\xBCrzel;Start Semester;Startjahr;Intervall\r\n";
        for (int J = 0; J < Rows; ++J) {
            const std::string Name = "Seminar " + std::to_string(std::int64_t(J) * 7919 % Rows);
            const std::string Kuerzel = "S" + std::to_string(J);
            Counted(Data, Name);
            Counted(Data, Kuerzel);
            Int(Data, 1);
            Int(Data, 2000);
            Int(Data, 2);
            Csv += "Prof. Dr. Viel;" + Name + ";" + Kuerzel + ";SS;2001;2\r\n";
        }
        DecodeProfs(Data, Model.Profs, Model.CurFach);
    }
};

TOneProf &OneProf(int Rows)
{
    static TOneProf Few(FewRows), Many(4 * FewRows);
    return Rows == FewRows ? Few : Many;
}

void BM_OneProfImport(benchmark::State &State)
{
    const TOneProf &Bench = OneProf(int(State.range(0)));
    for (auto _ : State) {
        TPlanImport Import = ReadPlanCsv(Bench.Csv);
        const TPlanMerge Into = PlanMerge(Bench.Model.Profs, Import.Profs, Import.Numbered);
        const TPlanMerge Empty = PlanMerge(TProfModel().Profs, std::move(Import.Profs), Import.Numbered);
        if (Into.ChangedFaecher != std::size_t(State.range(0)) || Empty.AddedFaecher != std::size_t(State.range(0)))
            State.SkipWithError("the import lost subjects");
    }
}
BENCHMARK(BM_OneProfImport)->Arg(FewRows)->Arg(4 * FewRows)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char **argv)
{
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    // Both the import and the load run once before they are timed, so that neither pays alone for the
    // first growth of the heap.
    const auto Times = RunRecorded(argc, argv, [] {
        Bench();
        TBench::Write(Bench().PlainPath(), Bench().Csv);
        ImportOnce();
        LoadOnce();
        OneProf(FewRows);
    });
    if (!Times)
        return 1;
    const auto Export = TimeRatio(*Times, "BM_Export", "BM_PlainWrite");
    const auto Import = TimeRatio(*Times, "BM_Import/min_time:1.000", "BM_PlainRead");
    const auto ImportLoad = TimeRatio(*Times, "BM_Import/min_time:1.000", "BM_Load/min_time:1.000");
    const auto Linear = TimeRatio(*Times, "BM_OneProfImport/" + std::to_string(4 * FewRows) + "/min_time:1.000",
                                  "BM_OneProfImport/" + std::to_string(FewRows) + "/min_time:1.000");
    int Code = 0;
    if (Linear) {
        std::printf("one professor: 4x the rows take %.2fx the time (%s %.1f)\n", *Linear,
                    *Linear <= LinearAim ? "within" : "NOT within", LinearAim);
        Code = *Linear <= LinearAim ? 0 : 2;
    }
    if (!Export || !Import || !ImportLoad)
        return Code;
    std::printf("export / plain write %.2f, import / plain read %.2f, import / load of the data file %.2f (%s %.1f)\n",
                *Export, *Import, *ImportLoad, *ImportLoad < ImportAim ? "under" : "NOT under", ImportAim);
    return *ImportLoad < ImportAim ? Code : 2;
}
