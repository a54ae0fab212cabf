// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/PlanValues.h"

#include <cstdint>

namespace {

TProfRec &ProfRecAt(TDynaArray &Profs, std::uint32_t Row)
{
    return *static_cast<TProfRec *>(Profs.Select(static_cast<std::int32_t>(Row)));
}

void DropLast(TDynaArray &Profs, std::uint32_t Count)
{
    while (Count-- > 0)
        Profs.Delete(static_cast<std::int32_t>(Profs.Count() - 1));
}

} // namespace

std::vector<TProfValues> PlanValues(TDynaArray &Profs, TFachRec *&CurFach)
{
    std::vector<TProfValues> Values;
    Values.reserve(Profs.Count());
    for (std::uint32_t Row = 0; Row < Profs.Count(); ++Row)
        Values.push_back(ProfValuesAt(Profs, CurFach, Row));
    return Values;
}

void ReplacePlan(TDynaArray &Profs, TProfRec *&, TFachRec *&CurFach, const std::vector<TProfValues> &Plan)
{
    TProfRec *NewProf = nullptr;
    TDynaArray New(&NewProf);
    const std::uint32_t Old = Profs.Count();
    std::uint32_t Grown = 0;
    try {
        for (const TProfValues &Prof : Plan)
            AddProf(New, NewProf, CurFach, Prof.Name, Prof.Faecher);
        // The slots the new plan needs beyond the old one's; their bytes are written below.
        for (; Old + Grown < New.Count(); ++Grown)
            Profs.Add();
    } catch (...) {
        DropLast(Profs, Grown);
        ReleaseProfs(New, NewProf, CurFach);
        throw;
    }
    // From here on nothing is allocated, so nothing fails: the old records are released and the new
    // ones, plain values, are moved into their places.
    for (std::uint32_t Row = 0; Row < Old; ++Row)
        ReleaseProfRec(ProfRecAt(Profs, Row), CurFach);
    for (std::uint32_t Row = 0; Row < New.Count(); ++Row)
        ProfRecAt(Profs, Row) = ProfAt(New, Row);
    DropLast(Profs, Profs.Count() - New.Count());
    // Profs owns what the records point to now.
    New.Clear();
}
