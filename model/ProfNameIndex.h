// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

// Professors found by exact name: for each name the index of the first professor given with it (fewer
// than 2^32 of them, as the model's arrays count). A table of indexes (open addressing), one block for
// all of them: bench_plancsv measured the import's reading
// with it about 6 to 10 % faster than with a std::unordered_map of names, which makes a node for each.
// NameOf(I) gives the name of professor I; names are not copied, so each must stay the same while the
// index is used (its place may change: a vector of professors may grow). The same table serves other
// keys than names (a subject's name and abbreviation): TKey with its THash, NameOf giving a TKey.
template <class TNameOf, class TKey = std::string_view, class THash = std::hash<TKey>> class TProfNameIndex
{
public:
    explicit TProfNameIndex(TNameOf NameOf) : NameOf(std::move(NameOf)) {}

    // Gives Name the index Index unless a professor of that name came before: the index of the first.
    // When Index is given, NameOf(Index) must give Name before the next Add.
    std::size_t Add(const TKey &Name, std::size_t Index)
    {
        if ((Used + 1) * 2 > Slots.size())
            Grow();
        const std::uint32_t Tag = TagOf(Name);
        TSlot &Slot = Slots[SlotOf(Name, Tag)];
        if (Slot.Entry != 0)
            return Slot.Entry - 1;
        Slot = {static_cast<std::uint32_t>(Index + 1), Tag};
        ++Used;
        return Index;
    }

    std::optional<std::size_t> Find(const TKey &Name) const
    {
        if (Slots.empty())
            return std::nullopt;
        const TSlot &Slot = Slots[SlotOf(Name, TagOf(Name))];
        if (Slot.Entry == 0)
            return std::nullopt;
        return Slot.Entry - 1;
    }

private:
    // An index + 1 (0 for an empty slot) and 32 bits of its name's hash: most names that are not the one
    // sought are told apart by these bits, without a look at the name itself, which lies elsewhere in
    // memory; and growing the table needs no name at all.
    struct TSlot
    {
        std::uint32_t Entry = 0;
        std::uint32_t Tag = 0;
    };

    std::uint32_t TagOf(const TKey &Name) const { return static_cast<std::uint32_t>(Hash(Name)); }

    // The slot that holds Name, or the empty one where it belongs.
    std::size_t SlotOf(const TKey &Name, std::uint32_t Tag) const
    {
        const std::size_t Mask = Slots.size() - 1;
        std::size_t Slot = Tag & Mask;
        while (Slots[Slot].Entry != 0 && (Slots[Slot].Tag != Tag || NameOf(Slots[Slot].Entry - 1) != Name))
            Slot = (Slot + 1) & Mask;
        return Slot;
    }

    void Grow()
    {
        std::vector<TSlot> Old(std::max<std::size_t>(64, Slots.size() * 2));
        Old.swap(Slots);
        const std::size_t Mask = Slots.size() - 1;
        for (const TSlot &Entry : Old) {
            if (Entry.Entry == 0)
                continue;
            std::size_t Slot = Entry.Tag & Mask;
            while (Slots[Slot].Entry != 0)
                Slot = (Slot + 1) & Mask;
            Slots[Slot] = Entry;
        }
    }

    TNameOf NameOf;
    THash Hash;
    std::vector<TSlot> Slots;
    std::size_t Used = 0;
};
