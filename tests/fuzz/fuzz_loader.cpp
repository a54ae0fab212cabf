// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the data file loader. Whatever loads must keep the model whole,
// encode again, and load from its own encoding to the same bytes. The same bytes then go through
// the disk: written as a data file, loaded, saved and loaded again, so that the copy of a damaged
// file and the refusal to save are fuzzed as well.
#include "model/DataFile.h"
#include "model/DataFileFormat.h"
#include "model/Errors.h"
#include "system/SystemMessage.h"
#include "tests/support/ModelHolder.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

struct TModel : TModelHolder
{
    TDataFileState File;

    void CheckWhole()
    {
        Profs.First();
        while (Profs.Next()) {
            if (!CurProf->Name || !CurProf->Faecher)
                std::abort();
            CurProf->Faecher->First();
            while (CurProf->Faecher->Next())
                if (!CurFach->Name || !CurFach->Kuerzel)
                    std::abort();
        }
    }
};

// A directory of its own for the whole run, emptied before each input.
// Kept on the heap and never destroyed, so that the removal at exit still has the name.
const std::string &ScratchDir()
{
    static const std::string *const Dir = [] {
        const char *Tmp = std::getenv("TMPDIR");
        std::string Template = std::string(Tmp && *Tmp ? Tmp : "/tmp") + "/fuzz_loader-XXXXXX";
        if (!::mkdtemp(Template.data()))
            std::abort();
        std::atexit([] { std::filesystem::remove_all(ScratchDir()); });
        return new std::string(Template + "/");
    }();
    return *Dir;
}

std::string ReadFile(const std::string &Path)
{
    std::ifstream In(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

// Loads Bytes from a data file on the disk. A load that throws must have kept the file aside
// unchanged (or refused later saves); a save then goes over the data file alone, and what it wrote
// loads to the same model.
void CheckOnDisk(std::string_view Bytes, const std::string &InMemory)
{
    const std::string &Dir = ScratchDir();
    for (const auto &Entry : std::filesystem::directory_iterator(Dir))
        std::filesystem::remove_all(Entry.path());
    const std::string Path = DataFilePath(Dir);
    std::ofstream(Path, std::ios::binary).write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));

    TModel Model;
    bool Damaged = false;
    try {
        LoadDataFile(Dir, Model.File, Model.Profs, Model.CurProf, Model.CurFach);
    } catch (const EDataFileNotPreserved &) {
        return; // nothing to save over: the program refuses
    } catch (const EInOutError &) {
        Damaged = true;
    } catch (const EOutOfMemory &) {
        Damaged = true;
    }
    Model.CheckWhole();
    const std::string Encoded = EncodeProfs(Model.Profs, Model.CurProf, Model.CurFach);
    if (Encoded != InMemory || ReadFile(Path) != Bytes)
        std::abort();
    std::size_t Copies = 0;
    for (const auto &Entry : std::filesystem::directory_iterator(Dir))
        if (Entry.path().filename().string().starts_with("options.dat.damaged-")) {
            ++Copies;
            if (ReadFile(Entry.path().string()) != Bytes)
                std::abort();
        }
    if (Copies != (Damaged ? 1u : 0u))
        std::abort();

    SaveDataFile(Dir, Model.File, Model.Profs, Model.CurProf, Model.CurFach);
    if (ReadFile(Path) != Encoded)
        std::abort();
    TModel Again;
    LoadDataFile(Dir, Again.File, Again.Profs, Again.CurProf, Again.CurFach);
    if (EncodeProfs(Again.Profs, Again.CurProf, Again.CurFach) != Encoded)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *Data, std::size_t Size)
{
    static bool Quiet = (sys::SetSystemMessageSink([](const std::string &) {}), true);
    (void)Quiet;
    TModel Model;
    try {
        DecodeProfs(std::string_view(reinterpret_cast<const char *>(Data), Size), Model.Profs, Model.CurFach);
    } catch (const EInOutError &) {
    } catch (const EOutOfMemory &) {
    } catch (const EModelTooBig &) {
    }
    Model.CheckWhole();

    const std::string Encoded = EncodeProfs(Model.Profs, Model.CurProf, Model.CurFach);
    TModel Again;
    DecodeProfs(Encoded, Again.Profs, Again.CurFach);
    if (EncodeProfs(Again.Profs, Again.CurProf, Again.CurFach) != Encoded)
        std::abort();

    CheckOnDisk(std::string_view(reinterpret_cast<const char *>(Data), Size), Encoded);
    return 0;
}
