// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/FachValues.h"

namespace {

// A slot that an earlier Delete left behind keeps that record's bytes, so a new record is zeroed
// first: a failure while filling it then finds null pointers, never a released buffer.
template <class TRec> TRec &AddZeroed(TDynaArray &Array)
{
    auto &Rec = *static_cast<TRec *>(Array.Add());
    Rec = TRec{};
    return Rec;
}

void ReleaseFach(TFachRec &Fach)
{
    StrDispose(Fach.Name);
    StrDispose(Fach.Kuerzel);
}

// Removes the records from index From on, which are not yet part of the model; their strings go
// with them. Removals never fail, so the array ends as it was before they were appended.
void DropFaecherFrom(TDynaArray &Faecher, std::uint32_t From)
{
    while (Faecher.Count() > From) {
        const auto Last = static_cast<std::int32_t>(Faecher.Count() - 1);
        ReleaseFach(*static_cast<TFachRec *>(Faecher.Select(Last)));
        Faecher.Delete(Last);
    }
}

} // namespace

void AppendFaecher(TDynaArray &Faecher, TFachRec *&, const std::vector<TFachValues> &Values)
{
    const std::uint32_t Before = Faecher.Count();
    try {
        for (const TFachValues &Value : Values) {
            auto &Fach = AddZeroed<TFachRec>(Faecher);
            AllocPChar(Fach.Name, Value.Name);
            AllocPChar(Fach.Kuerzel, Value.Kuerzel);
            Fach.Semester = Value.Semester;
            Fach.StartJahr = Value.StartJahr;
            Fach.Interval = Value.Interval;
        }
    } catch (...) {
        DropFaecherFrom(Faecher, Before);
        throw;
    }
}

TProfRec &AddProf(TDynaArray &Profs, TProfRec *&, TFachRec *&CurFach, std::string_view Name,
                  const std::vector<TFachValues> &Faecher)
{
    auto &Prof = AddZeroed<TProfRec>(Profs);
    try {
        AllocPChar(Prof.Name, Name);
        Prof.Faecher = NewFaecher(CurFach);
        AppendFaecher(*Prof.Faecher, CurFach, Faecher);
    } catch (...) {
        // Nothing has touched Profs since the Add, so Prof is still the last record.
        ReleaseProfRec(Prof, CurFach);
        Profs.Delete(static_cast<std::int32_t>(Profs.Count() - 1));
        throw;
    }
    return Prof;
}

void RenameProf(TProfRec &Prof, std::string_view Name)
{
    char *NewName = nullptr;
    AllocPChar(NewName, Name);
    StrDispose(Prof.Name);
    Prof.Name = NewName;
}

void ReplaceProf(TProfRec &Prof, TFachRec *&CurFach, std::string_view Name, const std::vector<TFachValues> &Faecher)
{
    RenameProf(Prof, Name);
    ReleaseFachStrings(*Prof.Faecher, CurFach);
    Prof.Faecher->Clear();
    AppendFaecher(*Prof.Faecher, CurFach, Faecher);
}

std::vector<TFachValues> FachValuesOf(TDynaArray &Faecher, TFachRec *&CurFach)
{
    std::vector<TFachValues> Values;
    Values.reserve(Faecher.Count());
    Faecher.First();
    while (Faecher.Next())
        Values.push_back({CurFach->Name, CurFach->Kuerzel, CurFach->Semester, CurFach->StartJahr, CurFach->Interval});
    return Values;
}

TProfValues ProfValuesAt(TDynaArray &Profs, TFachRec *&CurFach, std::uint32_t Index)
{
    const TProfRec &Prof = ProfAt(Profs, Index);
    return {Prof.Name, FachValuesOf(*Prof.Faecher, CurFach)};
}

void InsertProf(TDynaArray &Profs, TProfRec *&CurProf, TFachRec *&CurFach, std::uint32_t Index, const TProfValues &Prof)
{
    AddProf(Profs, CurProf, CurFach, Prof.Name, Prof.Faecher);
    // The records are plain values, so the new last one can be carried down to its place.
    auto At = [&Profs](std::uint32_t I) -> TProfRec & {
        return *static_cast<TProfRec *>(Profs.Select(static_cast<std::int32_t>(I)));
    };
    const TProfRec Moved = At(Profs.Count() - 1);
    for (std::uint32_t I = Profs.Count() - 1; I > Index; --I)
        At(I) = At(I - 1);
    At(Index) = Moved;
}

void RemoveProf(TDynaArray &Profs, TProfRec *&CurProf, TFachRec *&CurFach, std::uint32_t Index)
{
    Profs.Select(static_cast<std::int32_t>(Index));
    ReleaseProfRec(*CurProf, CurFach);
    Profs.Delete(static_cast<std::int32_t>(Index));
}
