// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/PlanMerge.h"

#include "model/ProfNameIndex.h"
#include "model/ProfRec.h"

#include <algorithm>
#include <cstring>

namespace {

// Whether A and B are the same subject of a professor: the same name and abbreviation.
bool SameFach(const TFachValues &A, const TFachValues &B)
{
    return A.Name == B.Name && A.Kuerzel == B.Kuerzel;
}

// A cheap key of a subject's name: its length and last eight bytes. Subjects with different keys are
// different; with the same key they are compared in full.
std::uint64_t FachKey(const TFachValues &Fach)
{
    const std::size_t Tail = std::min<std::size_t>(8, Fach.Name.size());
    std::uint64_t Key = 0;
    std::memcpy(&Key, Fach.Name.data() + Fach.Name.size() - Tail, Tail);
    return Key * 31 + Fach.Name.size();
}

// A subject that comes more than once keeps its first place and takes the values of its last row.
// Repeats are rare, and a professor's subject names mostly differ only near their end: the subjects
// kept so far are looked through by key, and compared in full only where the key is the same.
void KeepLastOfEachFach(std::vector<TFachValues> &Faecher)
{
    std::vector<std::uint64_t> Keys;
    Keys.reserve(Faecher.size());
    auto Kept = Faecher.begin();
    for (auto Fach = Faecher.begin(); Fach != Faecher.end(); ++Fach) {
        const std::uint64_t Key = FachKey(*Fach);
        auto Same = Kept;
        for (std::size_t I = 0; I < Keys.size(); ++I) {
            if (Keys[I] == Key && SameFach(Faecher[I], *Fach)) {
                Same = Faecher.begin() + std::ptrdiff_t(I);
                break;
            }
        }
        if (Same != Kept) {
            *Same = std::move(*Fach);
            continue;
        }
        if (Kept != Fach)
            *Kept = std::move(*Fach);
        ++Kept;
        Keys.push_back(Key);
    }
    Faecher.erase(Kept, Faecher.end());
}

// The values of the stored professor Rec with the import's subjects Faecher (each once) taken in: a
// stored subject of the same name and abbreviation (the first such) takes the file's values, another
// is appended.
TProfValues MergedProf(const TProfRec &Rec, const std::vector<TFachValues> &Faecher)
{
    TProfValues After{Rec.Name, {}};
    for (std::uint32_t F = 0; F < Rec.Faecher->Count(); ++F) {
        const TFachRec &Fach = FachAt(*Rec.Faecher, F);
        After.Faecher.push_back({Fach.Name, Fach.Kuerzel, Fach.Semester, Fach.StartJahr, Fach.Interval});
    }
    const auto Stored = After.Faecher.end() - After.Faecher.begin();
    for (const TFachValues &Fach : Faecher) {
        const auto StoredEnd = After.Faecher.begin() + Stored;
        const auto Same =
            std::find_if(After.Faecher.begin(), StoredEnd, [&Fach](const TFachValues &F) { return SameFach(F, Fach); });
        if (Same != StoredEnd)
            *Same = Fach;
        else
            After.Faecher.push_back(Fach);
    }
    return After;
}

} // namespace

TPlanMerge PlanMerge(const TDynaArray &Profs, std::vector<TProfValues> Import)
{
    TPlanMerge Merge;
    TProfNameIndex RowOf(
        [&Profs](std::size_t P) { return std::string_view(ProfAt(Profs, static_cast<std::uint32_t>(P)).Name); });
    for (std::uint32_t P = 0; P < Profs.Count(); ++P)
        RowOf.Add(ProfAt(Profs, P).Name, P);
    for (TProfValues &Prof : Import) {
        KeepLastOfEachFach(Prof.Faecher);
        const std::optional<std::size_t> Row = RowOf.Find(Prof.Name);
        if (!Row) {
            ++Merge.AddedProfs;
            Merge.AddedFaecher += Prof.Faecher.size();
            Merge.Added.push_back(std::move(Prof));
            continue;
        }
        const TProfRec &Rec = ProfAt(Profs, static_cast<std::uint32_t>(*Row));
        TProfValues After = MergedProf(Rec, Prof.Faecher);
        const std::size_t Stored = Rec.Faecher->Count();
        bool Changed = After.Faecher.size() > Stored;
        for (std::size_t F = 0; F < Stored; ++F) {
            const TFachRec &Before = FachAt(*Rec.Faecher, static_cast<std::uint32_t>(F));
            const TFachValues &Now = After.Faecher[F];
            if (Now.Semester != Before.Semester || Now.StartJahr != Before.StartJahr ||
                Now.Interval != Before.Interval) {
                ++Merge.ChangedFaecher;
                Changed = true;
            }
        }
        Merge.AddedFaecher += After.Faecher.size() - Stored;
        if (Changed)
            Merge.Changed.push_back({static_cast<std::uint32_t>(*Row), std::move(After)});
    }
    return Merge;
}

std::vector<TProfValues> ValuesBeforeMerge(TDynaArray &Profs, TFachRec *&CurFach, const TPlanMerge &Merge)
{
    std::vector<TProfValues> Before;
    for (const TPlanMerge::TChanged &Changed : Merge.Changed)
        Before.push_back(ProfValuesAt(Profs, CurFach, Changed.Row));
    return Before;
}

namespace {

// Takes back the first Changed changes and the first Added additions of a merge, the last first.
void Revert(TDynaArray &Profs, TProfRec *&CurProf, TFachRec *&CurFach, const TPlanMerge &Merge,
            const std::vector<TProfValues> &Before, std::size_t Changed, std::size_t Added)
{
    while (Added-- > 0)
        RemoveProf(Profs, CurProf, CurFach, Profs.Count() - 1);
    while (Changed-- > 0) {
        Profs.Select(static_cast<std::int32_t>(Merge.Changed[Changed].Row));
        ReplaceProf(*CurProf, CurFach, Before[Changed].Name, Before[Changed].Faecher);
    }
}

} // namespace

void ApplyPlanMerge(TDynaArray &Profs, TProfRec *&CurProf, TFachRec *&CurFach, const TPlanMerge &Merge)
{
    ApplyPlanMerge(Profs, CurProf, CurFach, Merge, ValuesBeforeMerge(Profs, CurFach, Merge));
}

void ApplyPlanMerge(TDynaArray &Profs, TProfRec *&CurProf, TFachRec *&CurFach, const TPlanMerge &Merge,
                    const std::vector<TProfValues> &Before)
{
    std::size_t Changed = 0, Added = 0;
    try {
        for (; Changed < Merge.Changed.size(); ++Changed) {
            Profs.Select(static_cast<std::int32_t>(Merge.Changed[Changed].Row));
            ReplaceProf(*CurProf, CurFach, Merge.Changed[Changed].After.Name, Merge.Changed[Changed].After.Faecher);
        }
        for (; Added < Merge.Added.size(); ++Added)
            AddProf(Profs, CurProf, CurFach, Merge.Added[Added].Name, Merge.Added[Added].Faecher);
    } catch (...) {
        // A professor that could not be given its new values whole is put back as well.
        Revert(Profs, CurProf, CurFach, Merge, Before, Changed < Merge.Changed.size() ? Changed + 1 : Changed, Added);
        throw;
    }
}

void UndoPlanMerge(TDynaArray &Profs, TProfRec *&CurProf, TFachRec *&CurFach, const TPlanMerge &Merge,
                   const std::vector<TProfValues> &Before)
{
    Revert(Profs, CurProf, CurFach, Merge, Before, Merge.Changed.size(), Merge.Added.size());
}
