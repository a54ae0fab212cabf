// Feeds arbitrary bytes to the data file loader. Whatever loads must keep the model whole,
// encode again, and load from its own encoding to the same bytes.
#include "model/DataFile.h"
#include "model/Errors.h"
#include "system/SystemMessage.h"
#include "tests/support/ModelHolder.h"

#include <cstdlib>
#include <string>

namespace {

struct TModel : TModelHolder
{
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *Data, std::size_t Size)
{
    static bool Quiet = (platform::SetSystemMessageSink([](const std::string &) {}), true);
    (void)Quiet;
    TModel Model;
    try {
        DecodeProfs(std::string_view(reinterpret_cast<const char *>(Data), Size), Model.Profs, Model.CurFach);
    } catch (const EInOutError &) {
    } catch (const EOutOfMemory &) {
    }
    Model.CheckWhole();

    const std::string Encoded = EncodeProfs(Model.Profs, Model.CurProf, Model.CurFach);
    TModel Again;
    DecodeProfs(Encoded, Again.Profs, Again.CurFach);
    if (EncodeProfs(Again.Profs, Again.CurProf, Again.CurFach) != Encoded)
        std::abort();
    return 0;
}
