// SPDX-License-Identifier: GPL-3.0-or-later
// Whole starts of the program side by side with a bare Qt window's, at several sizes of the data file.
//
//   bench_startup [runs [program]]
//   bench_startup write DIR PROFESSORS SUBJECTS   only writes DIR's data file, to profile a start by hand
//
// program is the semtaro to time, by default the one built with this benchmark. Naming another
// tree's build puts two trees side by side on the same machine, since a ratio measured on one
// machine says little about one measured on another: the bare window's own time differs by a
// factor of three between the machines this project has been measured on.
//
// Each size gets a program folder of its own in a scratch directory: a copy of the built semtaro,
// which keeps its data beside it (no install marker there), and the data file written by the core.
// A run starts the program as a user would, with every window it creates at start, and lets it end
// once its main window has been painted for the first time: the environment variable
// SEMTARO_EXIT_AFTER_FIRST_PAINT=1, which nothing but this benchmark sets, makes it quit then. The
// yardstick, bench_bare_window, does the same with a bare QWidget of the same size.
//
// Runs alternate, bare window then program, so that drift of a shared machine's speed hits both alike.
// Printed per size: the median wall time of each, the median and the range of the ratio pair by pair,
// and the peak memory (maximum resident set) of each. Start it under the display to measure with, for
// instance an Xvfb server; with QT_QPA_PLATFORM=offscreen no window system is involved at all.

#include "bench/ProfsFile.h"
#include "bench/ScratchDir.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

struct TRun
{
    double Seconds;
    long PeakKiB;
};

// Starts Program in Folder, waits for it and returns its wall time and peak memory; fails when it does
// not end normally with 0. posix_spawn shares this process's memory until the exec, so the child's
// peak is the program's own, not that of a copy of this process.
TRun RunOnce(const std::string &Program, const std::string &Folder)
{
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_addchdir_np(&Actions, Folder.c_str());
    const std::string Name = std::filesystem::path(Program).filename();
    char *Args[] = {const_cast<char *>(Name.c_str()), nullptr};
    const auto Start = std::chrono::steady_clock::now();
    pid_t Child = 0;
    const int Error = ::posix_spawn(&Child, Program.c_str(), &Actions, nullptr, Args, environ);
    posix_spawn_file_actions_destroy(&Actions);
    if (Error != 0)
        Fail("cannot start " + Program + ": " + std::strerror(Error));
    int Status = 0;
    rusage Usage{};
    if (::wait4(Child, &Status, 0, &Usage) != Child)
        Fail("lost " + Program);
    const double Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    if (!WIFEXITED(Status) || WEXITSTATUS(Status) != 0)
        Fail(Program + " ended with status " + std::to_string(Status));
    return {Seconds, Usage.ru_maxrss};
}

double Median(std::vector<double> V)
{
    std::sort(V.begin(), V.end());
    const std::size_t N = V.size();
    return N % 2 ? V[N / 2] : (V[N / 2 - 1] + V[N / 2]) / 2;
}

struct TSize
{
    const char *Name;
    int Profs;    // 0: no data file at all
    int Subjects; // per professor
};

// Writes Folder's data file in a child process: the peak memory of a program this process starts
// counts the memory this process holds when it starts it, which is kept small that way.
void WriteInChild(const std::string &Folder, const TSize &Size)
{
    const pid_t Child = ::fork();
    if (Child < 0)
        Fail("cannot start the writer");
    if (Child == 0) {
        try {
            WriteProfsFile(Folder, Size.Profs, Size.Subjects);
            ::_exit(0);
        } catch (...) {
            ::_exit(1);
        }
    }
    int Status = 0;
    if (::waitpid(Child, &Status, 0) != Child || !WIFEXITED(Status) || WEXITSTATUS(Status) != 0)
        Fail("cannot write the data file in " + Folder);
}

// The median start of the program at one size, in seconds.
double Measure(const TSize &Size, const std::string &Scratch, int Runs, const std::string &Built)
{
    const std::string Folder = Scratch + std::to_string(Size.Profs) + "x" + std::to_string(Size.Subjects) + "/";
    std::filesystem::create_directory(Folder);
    const std::string Program = Folder + "semtaro";
    std::filesystem::copy_file(Built, Program);
    if (Size.Profs > 0)
        WriteInChild(Folder, Size);

    std::vector<double> Bare, Ours, Ratios, BarePeak, OurPeak;
    // One start of each first, not counted: the libraries come into the page cache.
    RunOnce(BARE_WINDOW_PROGRAM, Folder);
    RunOnce(Program, Folder);
    for (int I = 0; I < Runs; ++I) {
        const TRun B = RunOnce(BARE_WINDOW_PROGRAM, Folder);
        const TRun S = RunOnce(Program, Folder);
        Bare.push_back(B.Seconds);
        Ours.push_back(S.Seconds);
        Ratios.push_back(S.Seconds / B.Seconds);
        BarePeak.push_back(double(B.PeakKiB));
        OurPeak.push_back(double(S.PeakKiB));
    }
    std::printf("%-26s bare %7.1f ms  semtaro %7.1f ms  ratio %.2f (%.2f-%.2f)  peak %5.1f / %5.1f MiB = %.2f\n",
                Size.Name, Median(Bare) * 1e3, Median(Ours) * 1e3, Median(Ratios),
                *std::min_element(Ratios.begin(), Ratios.end()), *std::max_element(Ratios.begin(), Ratios.end()),
                Median(OurPeak) / 1024, Median(BarePeak) / 1024, Median(OurPeak) / Median(BarePeak));
    std::fflush(stdout);
    return Median(Ours);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 5 && std::strcmp(argv[1], "write") == 0) {
        WriteProfsFile(std::string(argv[2]) + "/", std::atoi(argv[3]), std::atoi(argv[4]));
        return 0;
    }
    const int Runs = std::max(1, argc > 1 ? std::atoi(argv[1]) : 9);
    const std::string Built = argc > 2 ? argv[2] : SEMTARO_PROGRAM;
    const char *Tmp = std::getenv("TMPDIR");
    const std::string Parent = Tmp && *Tmp ? Tmp : "/tmp";
    const TSize Sizes[] = {{"no data file", 0, 10},
                           {"1,000 professors x 2", 1000, 2},
                           {"1,000 professors x 10", 1000, 10},
                           {"1,000 professors x 50", 1000, 50},
                           {"10,000 professors x 10", 10000, 10}};
    // Read by the program only; the bare window ends after its first paint anyway.
    ::setenv("SEMTARO_EXIT_AFTER_FIRST_PAINT", "1", 1);
    try {
        TScratchDir Scratch(Parent, "bench_startup");
        std::printf("%s\n%d starts of each, alternating; medians, the ratio pair by pair (min-max), peak memory\n",
                    Built.c_str(), Runs);
        std::vector<double> Medians;
        for (const TSize &Size : Sizes)
            Medians.push_back(Measure(Size, Scratch.Path, Runs, Built));
        // Whether the start grows with the subjects: five times as many, next to the same professors.
        std::printf("1,000 professors x 50 vs x 10: %.2f\n", Medians[3] / Medians[2]);
        return 0;
    } catch (const std::exception &E) {
        std::fprintf(stderr, "bench_startup: %s\n", E.what());
        return 1;
    }
}
