// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/MemoryLimit.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>

namespace sys {

namespace {

// Works out a ceiling in bytes from the machine's memory and the process's address-space limit,
// unless a guard has put its own number in the one slot kept here. The slot is shared by the whole
// process and has no lock, so guards must not change it while another thread asks.
std::optional<std::uint64_t> &SetLimit()
{
    static std::optional<std::uint64_t> Limit;
    return Limit;
}

std::uint64_t PhysicalMemory()
{
    const long Pages = ::sysconf(_SC_PHYS_PAGES);
    const long PageSize = ::sysconf(_SC_PAGESIZE);
    if (Pages <= 0 || PageSize <= 0)
        return 0;
    // Widened before multiplying, so that a 32-bit long cannot overflow.
    return static_cast<std::uint64_t>(Pages) * static_cast<std::uint64_t>(PageSize);
}

std::optional<std::uint64_t> AddressSpaceLimit()
{
    struct rlimit Limit;
    if (::getrlimit(RLIMIT_AS, &Limit) != 0 || Limit.rlim_cur == RLIM_INFINITY)
        return std::nullopt;
    return static_cast<std::uint64_t>(Limit.rlim_cur);
}

} // namespace

std::uint64_t ModelMemoryLimitOf(std::uint64_t PhysicalBytes, std::optional<std::uint64_t> AddressSpaceLimit)
{
    // A system that cannot tell its memory is taken for one of 1 GiB, the least a desktop has today.
    std::uint64_t Share = (PhysicalBytes > 0 ? PhysicalBytes : std::uint64_t(1) << 30) / 2;
    // With 8 GiB of memory and a limit of 6 GiB, the halves are 4 and 3 GiB, and 3 is returned.
    if (AddressSpaceLimit)
        Share = std::min(Share, *AddressSpaceLimit / 2);
    return Share;
}

std::uint64_t ModelMemoryLimit()
{
    if (SetLimit())
        return *SetLimit();
    return ModelMemoryLimitOf(PhysicalMemory(), AddressSpaceLimit());
}

TModelMemoryLimitGuard::TModelMemoryLimitGuard(std::uint64_t Limit) : Previous(SetLimit())
{
    SetLimit() = Limit;
}

TModelMemoryLimitGuard::~TModelMemoryLimitGuard()
{
    // Puts back an outer guard's number, or nothing for the outermost, so guards must end in
    // reverse order.
    SetLimit() = Previous;
}

} // namespace sys
