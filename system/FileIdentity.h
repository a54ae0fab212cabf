// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace sys {

// Which file a path named at one moment, and in what state: another file put in its place, or the
// same file written since, has another identity (the time has nanoseconds).
struct TFileIdentity
{
    std::uint64_t Device = 0, Inode = 0, Size = 0;
    std::int64_t Seconds = 0, Nanoseconds = 0;
    bool operator==(const TFileIdentity &) const = default;
};

// The identity of the file Path names, links followed; false when it names none.
bool IdentityOf(const std::string &Path, TFileIdentity &Identity);
// The identity of the open file Fd; throws EFileError when the system cannot tell it.
TFileIdentity IdentityOf(int Fd);

} // namespace sys
