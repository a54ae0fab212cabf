// Listing time must not grow with the distance between a subject's start year and the selected year:
// 100,000 subjects starting between 1900 and 2020 are listed for 2020 and for 9999, and the ratio of the
// two times is printed at the end.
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
    TDynaArray Profs{&CurProf};

    TBenchModel()
    {
        std::mt19937 Engine(1900);
        std::uniform_int_distribution<std::int32_t> StartJahr(1900, 2020), Interval(1, 8), Semester(1, 2);
        for (int P = 0; P < ProfCount; ++P) {
            std::vector<TFachValues> Faecher;
            for (int F = 0; F < SubjectsPerProf; ++F) {
                TFachValues &Fach = Faecher.emplace_back();
                Fach.Name = Numbered("Fach ", F);
                Fach.Kuerzel = F % 3 == 0 ? std::string() : Numbered("F", F);
                Fach.Semester = Semester(Engine);
                Fach.StartJahr = StartJahr(Engine);
                Fach.Interval = Interval(Engine);
            }
            AddProf(Profs, CurProf, CurFach, Numbered("Professor ", P), Faecher);
        }
    }
    TBenchModel(const TBenchModel &) = delete;
    TBenchModel &operator=(const TBenchModel &) = delete;
    ~TBenchModel() { ReleaseProfs(Profs, CurProf, CurFach); }
};

TBenchModel &Model()
{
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
    State.counters["subjects/s"] = benchmark::Counter(double(ProfCount) * SubjectsPerProf * double(State.iterations()),
                                                      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ListSemester)->Arg(2020)->Arg(9999)->Unit(benchmark::kMillisecond);

// Passes everything on to the console and keeps the time per iteration of each run.
class TRecordingReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> Times;

    void ReportRuns(const std::vector<Run> &Runs) override
    {
        for (const Run &R : Runs)
            if (R.run_type == Run::RT_Iteration && !R.error_occurred)
                Times[R.benchmark_name()] = R.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(Runs);
    }
};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Model(); // built before the clock starts
    TRecordingReporter Reporter;
    benchmark::RunSpecifiedBenchmarks(&Reporter);
    benchmark::Shutdown();

    const auto Near = Reporter.Times.find("BM_ListSemester/2020");
    const auto Far = Reporter.Times.find("BM_ListSemester/9999");
    if (Near == Reporter.Times.end() || Far == Reporter.Times.end() || Near->second <= 0)
        return 0; // a filter left one of them out
    const double Ratio = Far->second / Near->second;
    std::printf("Year 2020: %.3f ms, year 9999: %.3f ms, ratio 9999/2020: %.2f (%s)\n", Near->second, Far->second,
                Ratio, Ratio < 2.0 && Ratio > 0.5 ? "within a factor of 2" : "NOT within a factor of 2");
    return Ratio < 2.0 && Ratio > 0.5 ? 0 : 2;
}
