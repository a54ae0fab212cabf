// SPDX-License-Identifier: GPL-3.0-or-later
// Loads and saves a data file of 10,000 professors with 10 subjects each, and in the same run
// reads and writes the same bytes with one plain read and one plain write. Runs alternate, so
// drift of the machine's speed hits both sides alike; medians and their ratios are printed.
// All files lie in a new directory inside the given one (default: $TMPDIR or /tmp), removed at the end.
// Usage: bench_datafile [directory] [runs]
#include "bench/ScratchDir.h"
#include "model/DataFile.h"
#include "model/DataFileFormat.h"
#include "model/FachValues.h"
#include "tests/support/ModelHolder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A model with the state of its data file, as the main window holds them.
struct TModel : TModelHolder
{
    TDataFileState File;
};

void Fill(TModel &M)
{
    std::vector<TFachValues> Faecher;
    for (int J = 0; J < 10; ++J)
        Faecher.push_back({"Gr\xf6\xdf"
                           "e Analysis " +
                               std::to_string(J),
                           J % 3 ? "GA" + std::to_string(J) : "", 1 + J % 2, 1990 + J, 1 + J % 4});
    for (int I = 0; I < 10000; ++I)
        AddProf(M.Profs, M.CurProf, M.CurFach, "Prof. Dr. M\xfcller-Nummer " + std::to_string(I), Faecher);
}

double Seconds(std::chrono::steady_clock::time_point Start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}

double Median(std::vector<double> V)
{
    std::sort(V.begin(), V.end());
    return V[V.size() / 2];
}

// One plain write; with Sync also flushed to the disk, the least a save that survives a crash costs.
void PlainWrite(const std::string &Path, const std::string &Bytes, bool Sync = false)
{
    int Fd = ::open(Path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (Fd < 0 || ::write(Fd, Bytes.data(), Bytes.size()) != static_cast<ssize_t>(Bytes.size()) ||
        (Sync && ::fsync(Fd) != 0) || ::close(Fd) != 0)
        Fail("plain write of " + Path + " failed");
}

std::size_t PlainRead(const std::string &Path, std::size_t Size)
{
    std::unique_ptr<char[]> Buffer(new char[Size + 1]);
    int Fd = ::open(Path.c_str(), O_RDONLY);
    ssize_t Got = ::read(Fd, Buffer.get(), Size + 1);
    ::close(Fd);
    if (Got <= 0)
        Fail("plain read of " + Path + " failed");
    return static_cast<std::size_t>(Got);
}

struct TAllocations
{
    std::vector<void *> Blocks;
    ~TAllocations()
    {
        for (void *Block : Blocks)
            std::free(Block);
    }
};

// Only the allocations a load cannot avoid in this model, zero-filled as the model's allocator makes
// them: a block of 100 records for every subject array and for every step of the professor array,
// and a buffer for every string.
void AllocateLikeALoad(TModel &Source, TAllocations &A)
{
    std::vector<void *> &Blocks = A.Blocks;
    Blocks.reserve(Source.Profs.Count() * 22 + Source.Profs.Count() / 100 + 1);
    for (std::uint32_t Step = 1; Step <= (Source.Profs.Count() + 99) / 100; ++Step)
        Blocks.push_back(std::calloc(Step * 100, sizeof(TProfRec)));
    Source.Profs.First();
    while (Source.Profs.Next()) {
        Blocks.push_back(std::calloc(100, sizeof(TFachRec)));
        Blocks.push_back(std::calloc(std::strlen(Source.CurProf->Name) + 1, 1));
        Source.CurProf->Faecher->First();
        while (Source.CurProf->Faecher->Next()) {
            Blocks.push_back(std::calloc(std::strlen(Source.CurFach->Name) + 1, 1));
            Blocks.push_back(std::calloc(std::strlen(Source.CurFach->Kuerzel) + 1, 1));
        }
    }
}

} // namespace

// One run of the whole comparison in Dir.
int Run(const std::string &Dir, int Runs)
{
    const std::string PlainPath = Dir + "plain.dat";

    TModel Source;
    Fill(Source);
    SaveDataFile(Dir, Source.File, Source.Profs, Source.CurProf, Source.CurFach);
    const std::string Bytes = EncodeProfs(Source.Profs, Source.CurProf, Source.CurFach);

    std::vector<double> Save, Write, SyncedWrite, Load, Read, Allocate;
    for (int Run = 0; Run < Runs; ++Run) {
        auto T = std::chrono::steady_clock::now();
        SaveDataFile(Dir, Source.File, Source.Profs, Source.CurProf, Source.CurFach);
        Save.push_back(Seconds(T));

        T = std::chrono::steady_clock::now();
        PlainWrite(PlainPath, Bytes);
        Write.push_back(Seconds(T));

        T = std::chrono::steady_clock::now();
        PlainWrite(PlainPath, Bytes, true);
        SyncedWrite.push_back(Seconds(T));

        {
            TModel Loaded;
            T = std::chrono::steady_clock::now();
            LoadDataFile(Dir, Loaded.File, Loaded.Profs, Loaded.CurProf, Loaded.CurFach);
            Load.push_back(Seconds(T));
            if (Loaded.Profs.Count() != 10000)
                Fail("the load lost professors");
        }

        T = std::chrono::steady_clock::now();
        if (PlainRead(PlainPath, Bytes.size()) != Bytes.size())
            Fail("the plain read was short");
        Read.push_back(Seconds(T));

        {
            TAllocations Made; // released after the clock stops, as the loaded model is
            T = std::chrono::steady_clock::now();
            AllocateLikeALoad(Source, Made);
            Allocate.push_back(Seconds(T));
        }
    }

    std::printf("file: %zu bytes, 10000 professors x 10 subjects, %d runs, medians\n", Bytes.size(), Runs);
    std::printf("save  %8.3f ms   plain write %8.3f ms   ratio %.2f\n", Median(Save) * 1e3, Median(Write) * 1e3,
                Median(Save) / Median(Write));
    std::printf("save  %8.3f ms   write+fsync %8.3f ms   ratio %.2f\n", Median(Save) * 1e3, Median(SyncedWrite) * 1e3,
                Median(Save) / Median(SyncedWrite));
    std::printf("load  %8.3f ms   plain read  %8.3f ms   ratio %.2f\n", Median(Load) * 1e3, Median(Read) * 1e3,
                Median(Load) / Median(Read));
    std::printf("load's allocations alone %8.3f ms (load / allocations %.2f, allocations / plain read %.2f)\n",
                Median(Allocate) * 1e3, Median(Load) / Median(Allocate), Median(Allocate) / Median(Read));
    return 0;
}

int main(int argc, char **argv)
{
    const char *Tmp = std::getenv("TMPDIR");
    const std::string Parent = argc > 1 && *argv[1] ? argv[1] : Tmp && *Tmp ? Tmp : "/tmp";
    const int Runs = std::max(1, argc > 2 ? std::atoi(argv[2]) : 15);
    try {
        TScratchDir Dir(Parent, "bench_datafile");
        return Run(Dir.Path, Runs);
    } catch (const std::exception &E) {
        std::fprintf(stderr, "bench_datafile: %s\n", E.what());
        return 1;
    }
}
