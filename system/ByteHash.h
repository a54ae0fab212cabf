// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string_view>

namespace sys {

// A hash of bytes that a file held, built piece by piece: FNV-1a, 64 bits. The same bytes give the
// same value however they are cut into pieces.
class TByteHash
{
public:
    void Add(std::string_view Bytes)
    {
        for (const char C : Bytes)
            Value = (Value ^ static_cast<unsigned char>(C)) * 0x100000001b3u;
    }
    std::uint64_t Get() const { return Value; }

private:
    std::uint64_t Value = 0xcbf29ce484222325u;
};

// The hash of the Size bytes of the open file Fd from its first byte, whatever its position (or
// fewer when the file is shorter by now). Throws EFileError when a read fails.
std::uint64_t HashOf(int Fd, std::uint64_t Size);

} // namespace sys
