// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/PlanValues.h"

#include <cstdint>

namespace {

// Makes Profs hold Plan, whatever it holds now, also a professor left half replaced by a failure.
void Fill(TDynaArray &Profs, TProfRec *&CurProf, TFachRec *&CurFach, const std::vector<TProfValues> &Plan)
{
    // Removing never fails, so the rows that go are removed before anything new is allocated.
    while (Profs.Count() > Plan.size())
        RemoveProf(Profs, CurProf, CurFach, Profs.Count() - 1);
    for (std::uint32_t Row = 0; Row < Profs.Count(); ++Row) {
        Profs.Select(static_cast<std::int32_t>(Row));
        ReplaceProf(*CurProf, CurFach, Plan[Row].Name, Plan[Row].Faecher);
    }
    for (std::size_t Row = Profs.Count(); Row < Plan.size(); ++Row)
        AddProf(Profs, CurProf, CurFach, Plan[Row].Name, Plan[Row].Faecher);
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

void ReplacePlan(TDynaArray &Profs, TProfRec *&CurProf, TFachRec *&CurFach, const std::vector<TProfValues> &Plan,
                 const std::vector<TProfValues> &Before)
{
    try {
        Fill(Profs, CurProf, CurFach, Plan);
    } catch (...) {
        Fill(Profs, CurProf, CurFach, Before);
        throw;
    }
}
