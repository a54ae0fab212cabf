// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

// Professors found by exact name: for each name the index of the first professor given with it. A table
// of indexes (open addressing), one block for all of them: bench_plancsv measured the import's reading
// with it about 6 to 10 % faster than with a std::unordered_map of names, which makes a node for each.
// NameOf(I) gives the name of professor I; names are not copied, so each must stay the same while the
// index is used (its place may change: a vector of professors may grow).
template <class TNameOf> class TProfNameIndex
{
public:
    explicit TProfNameIndex(TNameOf NameOf) : NameOf(std::move(NameOf)) {}

    // Gives Name the index Index unless a professor of that name came before: the index of the first.
    // When Index is given, NameOf(Index) must give Name before the next Add.
    std::size_t Add(std::string_view Name, std::size_t Index)
    {
        if ((Used + 1) * 2 > Slots.size())
            Grow();
        std::size_t &Slot = Slots[SlotOf(Name)];
        if (Slot != 0)
            return Slot - 1;
        Slot = Index + 1;
        ++Used;
        return Index;
    }

    std::optional<std::size_t> Find(std::string_view Name) const
    {
        if (Slots.empty())
            return std::nullopt;
        const std::size_t Slot = Slots[SlotOf(Name)];
        if (Slot == 0)
            return std::nullopt;
        return Slot - 1;
    }

private:
    // The slot that holds Name, or the empty one where it belongs.
    std::size_t SlotOf(std::string_view Name) const
    {
        const std::size_t Mask = Slots.size() - 1;
        std::size_t Slot = Hash(Name) & Mask;
        while (Slots[Slot] != 0 && NameOf(Slots[Slot] - 1) != Name)
            Slot = (Slot + 1) & Mask;
        return Slot;
    }

    void Grow()
    {
        std::vector<std::size_t> Old(std::max<std::size_t>(64, Slots.size() * 2), 0);
        Old.swap(Slots);
        const std::size_t Mask = Slots.size() - 1;
        for (const std::size_t Entry : Old) {
            if (Entry == 0)
                continue;
            std::size_t Slot = Hash(NameOf(Entry - 1)) & Mask;
            while (Slots[Slot] != 0)
                Slot = (Slot + 1) & Mask;
            Slots[Slot] = Entry;
        }
    }

    TNameOf NameOf;
    std::hash<std::string_view> Hash;
    std::vector<std::size_t> Slots; // index + 1 of a professor, 0 for an empty slot
    std::size_t Used = 0;
};
