// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/PlanDiff.h"

#include "model/ProfRec.h"

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// Pairs the names of one list with those of another, the k-th of a name with the k-th of the same name:
// Matched(F, T) for each pair, Unmatched(F) for a place of From without a partner. Returns how many
// places of To were paired. NameAt(I) gives the name at place I of its list.
template <class TNameAt, class TMatched, class TUnmatched>
std::uint32_t Pair(std::uint32_t FromCount, TNameAt FromName, std::uint32_t ToCount, TNameAt ToName, TMatched Matched,
                   TUnmatched Unmatched)
{
    std::unordered_map<std::string_view, std::vector<std::uint32_t>> Places;
    Places.reserve(ToCount);
    for (std::uint32_t T = 0; T < ToCount; ++T)
        Places[ToName(T)].push_back(T);
    // How many places of each name of To were paired so far.
    std::unordered_map<std::string_view, std::size_t> Used;
    std::uint32_t Paired = 0;
    for (std::uint32_t F = 0; F < FromCount; ++F) {
        const std::string_view Name = FromName(F);
        const auto Found = Places.find(Name);
        if (Found == Places.end()) {
            Unmatched(F);
            continue;
        }
        std::size_t &Next = Used[Name];
        if (Next >= Found->second.size()) {
            Unmatched(F);
            continue;
        }
        Matched(F, Found->second[Next++]);
        ++Paired;
    }
    return Paired;
}

bool SameValues(const TFachRec &A, const TFachRec &B)
{
    return std::string_view(A.Kuerzel) == B.Kuerzel && A.Semester == B.Semester && A.StartJahr == B.StartJahr &&
           A.Interval == B.Interval;
}

void CompareFaecher(const TDynaArray &From, const TDynaArray &To, TPlanDiff &Diff)
{
    auto NameOf = [](const TDynaArray &Faecher) {
        return [&Faecher](std::uint32_t I) { return std::string_view(FachAt(Faecher, I).Name); };
    };
    const std::uint32_t Paired = Pair(
        From.Count(), NameOf(From), To.Count(), NameOf(To),
        [&](std::uint32_t F, std::uint32_t T) {
            if (!SameValues(FachAt(From, F), FachAt(To, T)))
                ++Diff.ChangedFaecher;
        },
        [&](std::uint32_t) { ++Diff.RemovedFaecher; });
    Diff.AddedFaecher += To.Count() - Paired;
}

} // namespace

TPlanDiff PlanDiff(const TDynaArray &From, const TDynaArray &To)
{
    TPlanDiff Diff;
    auto NameOf = [](const TDynaArray &Profs) {
        return [&Profs](std::uint32_t I) { return std::string_view(ProfAt(Profs, I).Name); };
    };
    std::vector<bool> ToPaired(To.Count(), false);
    Pair(
        From.Count(), NameOf(From), To.Count(), NameOf(To),
        [&](std::uint32_t F, std::uint32_t T) {
            ToPaired[T] = true;
            CompareFaecher(*ProfAt(From, F).Faecher, *ProfAt(To, T).Faecher, Diff);
        },
        [&](std::uint32_t F) {
            ++Diff.RemovedProfs;
            Diff.RemovedFaecher += ProfAt(From, F).Faecher->Count();
        });
    for (std::uint32_t T = 0; T < To.Count(); ++T) {
        if (ToPaired[T])
            continue;
        ++Diff.AddedProfs;
        Diff.AddedFaecher += ProfAt(To, T).Faecher->Count();
    }
    return Diff;
}
