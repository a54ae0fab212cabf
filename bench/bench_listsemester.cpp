// SPDX-License-Identifier: GPL-3.0-or-later
// Listing time must not grow with the distance between a subject's start year and the selected year:
// 100,000 subjects starting between 1900 and 2020 are listed for 2020 and for 9999, and the ratio of the
// two times is printed at the end.
#include "bench/RecordingReporter.h"
#include "model/FachValues.h"
#include "model/ProfRec.h"
#include "schedule/ListSemester.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

std::string Numbered(const char *Prefix, int N)
{
    std::string S(Prefix);
    S += std::to_string(N);
    return S;
}

constexpr int ProfCount = 1000;
constexpr int SubjectsPerProf = 100;

struct TBenchModel
{
    TProfRec *CurProf = nullptr;
    TFachRec *CurFach = nullptr;
    // The array is built with the address of this object's own CurProf, so CurProf has to be
    // declared above it.
    TDynaArray Profs{&CurProf};

    TBenchModel()
    {
        // The fixed seed makes repeated runs of one build draw the same subjects, so their times
        // can be compared.
        std::mt19937 Engine(1900);
        std::uniform_int_distribution<std::int32_t> StartJahr(1900, 2020), Interval(1, 8), Semester(1, 2);
        for (int P = 0; P < ProfCount; ++P) {
            std::vector<TFachValues> Faecher;
            for (int F = 0; F < SubjectsPerProf; ++F) {
                TFachValues &Fach = Faecher.emplace_back();
                Fach.Name = Numbered("Fach ", F);
                // Every third subject has an empty Kuerzel: F = 0, 3, ..., 99, which is 34 of each
                // professor's 100.
                Fach.Kuerzel = F % 3 == 0 ? std::string() : Numbered("F", F);
                Fach.Semester = Semester(Engine);
                Fach.StartJahr = StartJahr(Engine);
                Fach.Interval = Interval(Engine);
            }
            AddProf(Profs, CurProf, CurFach, Numbered("Professor ", P), Faecher);
        }
    }
    // A copy's array would still refer to the CurProf of the model it was copied from.
    TBenchModel(const TBenchModel &) = delete;
    TBenchModel &operator=(const TBenchModel &) = delete;
    ~TBenchModel() { ReleaseProfs(Profs, CurProf, CurFach); }
};

TBenchModel &Model()
{
    // Built on the first call and shared by both runs; main makes that call before the timing
    // starts.
    static TBenchModel M;
    return M;
}

void BM_ListSemester(benchmark::State &State)
{
    const auto Year = std::int32_t(State.range(0));
    std::size_t Lines = 0;
    for (auto _ : State) {
        auto Document = ListSemester(Model().Profs, 1, "WS", Year);
        Lines = Document.size();
        benchmark::DoNotOptimize(Document);
    }
    State.counters["entries"] = double(Lines - 7);
    // kIsRate divides the total by the elapsed time: 10 iterations over 100,000 subjects in 0.5 s
    // give 2,000,000 per second.
    State.counters["subjects/s"] = benchmark::Counter(double(ProfCount) * SubjectsPerProf * double(State.iterations()),
                                                      benchmark::Counter::kIsRate);
}
// Each Arg becomes part of the run's name, as in "BM_ListSemester/2020". main looks the times up
// by these names, so a changed year must be changed there too, or the ratio is silently skipped.
// The unit is also what main prints.
BENCHMARK(BM_ListSemester)->Arg(2020)->Arg(9999)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    const auto Times = RunRecorded(argc, argv, [] { Model(); });
    if (!Times)
        return 1;
    const auto Ratio = TimeRatio(*Times, "BM_ListSemester/9999", "BM_ListSemester/2020");
    if (!Ratio)
        return 0; // a filter left one of them out
    // A ratio exists only if both names were found, so at() cannot throw here.
    std::printf("Year 2020: %.3f ms, year 9999: %.3f ms, ratio 9999/2020: %.2f (%s)\n",
                Times->at("BM_ListSemester/2020"), Times->at("BM_ListSemester/9999"), *Ratio,
                *Ratio < 2.0 && *Ratio > 0.5 ? "within a factor of 2" : "NOT within a factor of 2");
    // A ratio of 2.5 or 0.4 ends with 2, while 1 stands for an unknown argument.
    return *Ratio < 2.0 && *Ratio > 0.5 ? 0 : 2;
}
