// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Passes everything on to the console and keeps the time per iteration of each run, by benchmark name,
// so that a benchmark can print the ratio of two runs at the end.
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

// Runs the benchmarks the command line selects, Prepare first (what must not be timed), and returns
// the time per iteration of each by name; none when the command line holds something unknown.
inline std::optional<std::map<std::string, double>> RunRecorded(int &argc, char **argv,
                                                                const std::function<void()> &Prepare)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return std::nullopt;
    Prepare();
    TRecordingReporter Reporter;
    benchmark::RunSpecifiedBenchmarks(&Reporter);
    benchmark::Shutdown();
    return Reporter.Times;
}

// The ratio of the times of runs Numerator and Denominator; none when a filter left one of them out.
inline std::optional<double> TimeRatio(const std::map<std::string, double> &Times, const std::string &Numerator,
                                       const std::string &Denominator)
{
    const auto Top = Times.find(Numerator);
    const auto Bottom = Times.find(Denominator);
    if (Top == Times.end() || Bottom == Times.end() || Bottom->second <= 0)
        return std::nullopt;
    return Top->second / Bottom->second;
}
