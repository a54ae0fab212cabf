// SPDX-License-Identifier: GPL-3.0-or-later
// The plan of 12 semesters for 10,000 professors with 10 subjects each, next to one due count of the same
// model (the status bar's count, CountDue). The plan is one pass over the subjects, so it should cost about
// what one count costs, far below twelve counts; the ratio of the two times is printed at the end.
#include "bench/RecordingReporter.h"
#include "model/FachValues.h"
#include "schedule/ListSemester.h"
#include "schedule/LoadPlan.h"
#include "tests/support/ModelHolder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int ProfCount = 10000;
constexpr int SubjectsPerProf = 10;
// Twelve counts would do the plan's work semester by semester; the plan must beat that.
constexpr double RatioAim = 12.5;

struct TBenchModel : TModelHolder
{
    TBenchModel()
    {
        std::mt19937 Engine(2027);
        std::uniform_int_distribution<std::int32_t> StartJahr(1990, 2030), Interval(1, 8), Semester(1, 2);
        for (int P = 0; P < ProfCount; ++P) {
            std::vector<TFachValues> Faecher(SubjectsPerProf);
            for (int F = 0; F < SubjectsPerProf; ++F)
                Faecher[F] = {"Fach " + std::to_string(F), "F" + std::to_string(F), Semester(Engine), StartJahr(Engine),
                              Interval(Engine)};
            AddProf(Profs, CurProf, CurFach, "Professor " + std::to_string(P), Faecher);
        }
    }
};

TBenchModel &Model()
{
    static TBenchModel M;
    return M;
}

void BM_CountDue(benchmark::State &State)
{
    for (auto _ : State)
        benchmark::DoNotOptimize(CountDue(Model().Profs, 1, 2027));
}
BENCHMARK(BM_CountDue)->Unit(benchmark::kMicrosecond);

void BM_LoadPlan(benchmark::State &State)
{
    for (auto _ : State)
        benchmark::DoNotOptimize(LoadPlan(Model().Profs, 1, 2027));
}
BENCHMARK(BM_LoadPlan)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    const auto Times = RunRecorded(argc, argv, [] { Model(); });
    if (!Times)
        return 1;
    const auto Ratio = TimeRatio(*Times, "BM_LoadPlan", "BM_CountDue");
    if (!Ratio)
        return 0;
    std::printf("One due count: %.1f us, plan of 12 semesters: %.1f us, ratio plan/count: %.2f (%s %.1f)\n",
                Times->at("BM_CountDue"), Times->at("BM_LoadPlan"), *Ratio, *Ratio < RatioAim ? "under" : "NOT under",
                RatioAim);
    return *Ratio < RatioAim ? 0 : 2;
}
