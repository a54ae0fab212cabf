// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace sys {

// The name, as WriteNewFile would give it, of a regular file named Prefix followed by anything
// that holds exactly the Size bytes of the open file Fd; the lowest such name in byte order, or an
// empty string when there is none. Links and files that cannot be read are passed over; files are
// compared piece by piece, so a large one is never held in memory.
std::string FindFileHolding(const std::string &Prefix, int Fd, std::uint64_t Size);

} // namespace sys
