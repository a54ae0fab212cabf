#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <unordered_map>

// Professors found by exact name: for each name the index of the first professor given with it. The
// names are not copied: each must stay where it is, unchanged, while the index is used.
class TProfNameIndex
{
public:
    void Reserve(std::size_t Count) { Names.reserve(Count); }

    // Gives Name the index Index unless a professor of that name came before: the index of the first.
    std::size_t Add(std::string_view Name, std::size_t Index) { return Names.try_emplace(Name, Index).first->second; }

    std::optional<std::size_t> Find(std::string_view Name) const
    {
        const auto Found = Names.find(Name);
        if (Found == Names.end())
            return std::nullopt;
        return Found->second;
    }

private:
    std::unordered_map<std::string_view, std::size_t> Names;
};
