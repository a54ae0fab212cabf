// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/PlanMerge.h"

#include "model/ModelMemory.h"
#include "model/ProfNameIndex.h"
#include "model/ProfRec.h"

#include "system/Windows1252.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace {

// A subject within its professor: its name and abbreviation.
struct TFachKey
{
    std::string_view Name;
    std::string_view Kuerzel;
    bool operator==(const TFachKey &) const = default;
};
struct TFachKeyHash
{
    std::size_t operator()(const TFachKey &Key) const
    {
        const std::hash<std::string_view> Hash;
        return Hash(Key.Name) * 31 + Hash(Key.Kuerzel);
    }
};
TFachKey KeyOf(const TFachValues &Fach)
{
    return {Fach.Name, Fach.Kuerzel};
}

constexpr std::uint32_t None = UINT32_MAX;

// The places 0, 1, ... given to keys, handed out by key in their order: the first Take of a key gives
// its first place, the next its second. So the second professor of a name in a file meets the second
// of that name in the model, and a subject that a professor has twice is matched twice. Each Add and
// Take is of constant time on average, which keeps a merge linear in its professors and subjects.
template <class TKeyAt, class TKey, class THash> class TPlaces
{
public:
    explicit TPlaces(TKeyAt KeyAt) : First(std::move(KeyAt)) {}

    // Gives the next place to Key, which KeyAt must give for it.
    void Add(const TKey &Key)
    {
        const auto Place = static_cast<std::uint32_t>(Next.size());
        const std::size_t Head = First.Add(Key, Place);
        Next.push_back(None);
        Unused.push_back(Place);
        Last.push_back(Place);
        if (Head != Place) {
            Next[Last[Head]] = Place;
            Last[Head] = Place;
        }
    }

    // The first place of Key not taken yet.
    std::optional<std::uint32_t> Take(const TKey &Key)
    {
        const std::optional<std::size_t> Head = First.Find(Key);
        if (!Head || Unused[*Head] == None)
            return std::nullopt;
        const std::uint32_t Place = Unused[*Head];
        Unused[*Head] = Next[Place];
        return Place;
    }

private:
    TProfNameIndex<TKeyAt, TKey, THash> First;
    std::vector<std::uint32_t> Next;   // the next place of the same key
    std::vector<std::uint32_t> Unused; // of a key's first place: its first place not taken
    std::vector<std::uint32_t> Last;   // of a key's first place: its last place
};

// A subject that comes more than once keeps its first place and takes the values of its last row.
void KeepLastOfEachFach(std::vector<TFachValues> &Faecher)
{
    const auto KeyAt = [&Faecher](std::size_t I) { return KeyOf(Faecher[I]); };
    TProfNameIndex<decltype(KeyAt), TFachKey, TFachKeyHash> Kept(KeyAt);
    std::size_t Count = 0;
    for (std::size_t F = 0; F < Faecher.size(); ++F) {
        if (const std::optional<std::size_t> Same = Kept.Find(KeyOf(Faecher[F]))) {
            Faecher[*Same] = std::move(Faecher[F]);
            continue;
        }
        if (Count != F)
            Faecher[Count] = std::move(Faecher[F]);
        Kept.Add(KeyOf(Faecher[Count]), Count);
        ++Count;
    }
    Faecher.resize(Count);
}

// The values of the stored professor Rec with the import's subjects Faecher taken in: the k-th of a
// name and abbreviation meets the k-th stored subject of them and takes the file's values; one more
// than stored is appended.
TProfValues MergedProf(const TProfRec &Rec, const std::vector<TFachValues> &Faecher)
{
    TProfValues After{Rec.Name, {}};
    const std::uint32_t Stored = Rec.Faecher->Count();
    After.Faecher.reserve(Stored);
    for (std::uint32_t F = 0; F < Stored; ++F) {
        const TFachRec &Fach = FachAt(*Rec.Faecher, F);
        After.Faecher.push_back({Fach.Name, Fach.Kuerzel, Fach.Semester, Fach.StartJahr, Fach.Interval});
    }
    const auto KeyAt = [&After](std::size_t I) { return KeyOf(After.Faecher[I]); };
    TPlaces<decltype(KeyAt), TFachKey, TFachKeyHash> Places(KeyAt);
    for (const TFachValues &Fach : After.Faecher)
        Places.Add(KeyOf(Fach));
    for (const TFachValues &Fach : Faecher) {
        if (const std::optional<std::uint32_t> Same = Places.Take(KeyOf(Fach)))
            After.Faecher[*Same] = Fach;
        else
            After.Faecher.push_back(Fach);
    }
    return After;
}

} // namespace

TPlanMerge PlanMerge(const TDynaArray &Profs, std::vector<TProfValues> Import, bool Numbered)
{
    TPlanMerge Merge;
    const auto NameAt = [&Profs](std::size_t P) {
        return std::string_view(ProfAt(Profs, static_cast<std::uint32_t>(P)).Name);
    };
    TPlaces<decltype(NameAt), std::string_view, std::hash<std::string_view>> Rows(NameAt);
    for (std::uint32_t P = 0; P < Profs.Count(); ++P)
        Rows.Add(ProfAt(Profs, P).Name);
    for (TProfValues &Prof : Import) {
        if (!Numbered)
            KeepLastOfEachFach(Prof.Faecher);
        const std::optional<std::uint32_t> Row = Rows.Take(Prof.Name);
        if (!Row) {
            ++Merge.AddedProfs;
            Merge.AddedFaecher += Prof.Faecher.size();
            Merge.Added.push_back(std::move(Prof));
            continue;
        }
        const TProfRec &Rec = ProfAt(Profs, *Row);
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
            Merge.Changed.push_back({*Row, std::move(After)});
    }
    return Merge;
}

std::vector<TCsvError> MergeLimitErrors(const TDynaArray &Profs, const TPlanMerge &Merge)
{
    // The data file counts professors and each one's subjects in 32 bits with a sign.
    constexpr std::uint64_t Most = static_cast<std::uint64_t>(INT32_MAX);
    std::vector<TCsvError> Errors;
    const auto Count = [&](std::string What, std::uint64_t N) {
        if (N > Most)
            Errors.push_back({0, {}, TCsvProblem::TooMany, {std::move(What), std::to_string(N), std::to_string(Most)}});
    };
    Count("Professoren", std::uint64_t(Profs.Count()) + Merge.Added.size());
    for (const TPlanMerge::TChanged &Changed : Merge.Changed)
        Count(sys::Utf8FromWindows1252(Changed.After.Name), Changed.After.Faecher.size());
    for (const TProfValues &Added : Merge.Added)
        Count(sys::Utf8FromWindows1252(Added.Name), Added.Faecher.size());
    return Errors;
}

std::vector<TProfValues> ValuesBeforeMerge(TDynaArray &Profs, TFachRec *&CurFach, const TPlanMerge &Merge)
{
    std::vector<TProfValues> Before;
    for (const TPlanMerge::TChanged &Changed : Merge.Changed)
        Before.push_back(ProfValuesAt(Profs, CurFach, Changed.Row));
    return Before;
}

std::int64_t MergeGrowth(const TPlanMerge &Merge, const std::vector<TProfValues> &Before)
{
    std::int64_t Bytes = 0;
    for (const TProfValues &Prof : Merge.Added)
        Bytes += static_cast<std::int64_t>(ProfMemory(Prof));
    for (std::size_t I = 0; I < Merge.Changed.size(); ++I)
        Bytes += static_cast<std::int64_t>(ProfMemory(Merge.Changed[I].After)) -
                 static_cast<std::int64_t>(ProfMemory(Before[I]));
    return Bytes;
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
