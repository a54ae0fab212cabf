// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>

namespace sys {

// How much memory the model of the data file may take on this machine: half of the physical memory,
// or half of the process's address-space limit (RLIMIT_AS) where one is set and it is the smaller.
// The other half stays for the program itself, the window and the bytes of a save. Every place
// where the model grows asks this one number, so that whatever the program writes loads again.
std::uint64_t ModelMemoryLimit();

// The same from given figures, for the two sources the machine offers: its physical memory in bytes
// and the address-space limit, if any.
std::uint64_t ModelMemoryLimitOf(std::uint64_t PhysicalBytes, std::optional<std::uint64_t> AddressSpaceLimit);

// Sets the limit for as long as the guard lives, in place of the machine's; guards nest, the last
// one made wins. Tests use it to reach the limit with small files.
class TModelMemoryLimitGuard
{
public:
    explicit TModelMemoryLimitGuard(std::uint64_t Limit);
    ~TModelMemoryLimitGuard();
    TModelMemoryLimitGuard(const TModelMemoryLimitGuard &) = delete;
    TModelMemoryLimitGuard &operator=(const TModelMemoryLimitGuard &) = delete;

private:
    std::optional<std::uint64_t> Previous;
};

} // namespace sys
