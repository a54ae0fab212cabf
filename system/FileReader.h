// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "system/ByteHash.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sys {

// A file opened for reading, read from the front through a buffer of its own. The file is opened
// without waiting and looked at before a byte is read: anything but a regular file (after links are
// followed) is refused, so that a pipe, a device or a socket never blocks or feeds a read without
// end. The size is the one the file had when it was opened; reads never go past it.
class TFileReader
{
public:
    TFileReader();
    ~TFileReader();
    TFileReader(const TFileReader &) = delete;
    TFileReader &operator=(const TFileReader &) = delete;

    // Returns false when there is no such file. Any other failure throws EFileError: the file exists,
    // and a caller that took it for missing would later replace it. No memory for the buffer (from
    // GlobalAllocZero) throws std::bad_alloc.
    bool Open(const std::string &Path);
    int Fd() const { return FFd; }
    std::uint64_t Size() const { return FSize; }
    // Bytes between the position and the end of the file.
    std::uint64_t Left() const { return FSize - FPos; }

    // The next Length bytes, Length at most BufferSize; the view lasts until the next call. Returns
    // false, with nothing consumed, when fewer bytes are left in the file. A load reads every number
    // and every string of the data file through here, so bytes that stand in the buffer already are
    // handed out inline.
    bool Read(std::size_t Length, std::string_view &Bytes)
    {
        if (FEnd - FStart < Length && !Fill(Length))
            return false;
        Bytes = std::string_view(FBuffer + FStart, Length);
        if (FHashed == FPos) {
            FHash.Add(Bytes);
            FHashed += Length;
        }
        FStart += Length;
        FPos += Length;
        return true;
    }
    // Copies the next Length bytes to Dest; false as Read.
    bool ReadInto(char *Dest, std::size_t Length);
    // Passes over the next Length bytes without reading what lies far ahead; false as Read.
    bool Skip(std::uint64_t Length);
    // Back to the first byte.
    void Rewind();

    // The hash of every byte of the file, as HashOf gives it. The bytes read since Open or the last
    // Rewind were hashed as they passed, so a caller that read the file from the front pays only for
    // the bytes left, which are read now; after a Skip the file is read again from its first byte.
    // Nothing is left to read afterwards. A file made shorter since it was opened gives the hash of a
    // part of it. Throws EFileError when a read fails.
    std::uint64_t HashToEnd();

    static constexpr std::size_t BufferSize = 64 * 1024;

private:
    bool Fill(std::size_t Length);

    int FFd = -1;
    std::uint64_t FSize = 0;
    std::uint64_t FPos = 0;     // of the first unconsumed byte in the file
    std::uint64_t FReadPos = 0; // where the next read of the file starts
    char *FBuffer = nullptr;
    std::size_t FStart = 0, FEnd = 0; // unconsumed bytes in FBuffer
    TByteHash FHash;                  // of the bytes before FHashed
    std::uint64_t FHashed = 0;        // equals FPos while every byte consumed was hashed
};

// The whole bytes of the regular file at Path, read through a TFileReader, so that a pipe, a device or a
// socket is refused and never waited on; none when there is no such file. Throws EFileError for anything
// else that keeps it from being read, also a file that became shorter while it was read.
std::optional<std::string> ReadWholeFile(const std::string &Path);

} // namespace sys
