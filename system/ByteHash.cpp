// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/ByteHash.h"

#include "system/FileIo.h"

namespace sys {

// Feeds the file piece by piece into one running hash, so even a large file needs only the
// reader's buffer.
std::uint64_t HashOf(int Fd, std::uint64_t Size)
{
    TByteHash Hash;
    ReadPiecesFromStart(Fd, Size, [&Hash](std::string_view Piece) { Hash.Add(Piece); });
    return Hash.Get();
}

} // namespace sys
