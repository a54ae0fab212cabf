// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/FileReader.h"

#include "system/FileError.h"
#include "system/GlobalMemory.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace sys {

// Reads a regular file from front to back through one buffer, taking bytes with pread at an offset
// of its own. Open has to succeed first; Read, ReadInto and Skip then consume bytes, with Fill
// topping up the buffer. FReadPos stays ahead of FPos by exactly the FEnd - FStart bytes still
// buffered, and whatever moves one of them must keep this.
TFileReader::TFileReader() = default;

TFileReader::~TFileReader()
{
    if (FFd >= 0)
        ::close(FFd);
    GlobalFreeBlock(FBuffer);
}

bool TFileReader::Open(const std::string &Path)
{
    // A device is not even opened: opening some (a tape) already acts on them.
    if (const std::string Cause = NotRegularFile(Path); !Cause.empty())
        throw EFileError(Cause);
    // Without O_NONBLOCK the open of a pipe put there since waits for a writer; O_NOCTTY keeps a
    // terminal from becoming ours.
    int Raw;
    do
        Raw = ::open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    while (Raw < 0 && errno == EINTR);
    if (Raw < 0) {
        if (errno == ENOENT)
            return false;
        ThrowFileError(errno);
    }
    // Kept in the object before the checks below, so that the destructor closes it when one of
    // them throws.
    FFd = Raw;
    struct stat Info;
    if (::fstat(FFd, &Info) != 0)
        ThrowFileError(errno);
    // The path may name something else since the first look, so the open descriptor is judged too.
    if (const std::string Cause = NotRegularCause(Info.st_mode); !Cause.empty())
        throw EFileError(Cause);
    FSize = static_cast<std::uint64_t>(Info.st_size);
    FBuffer = static_cast<char *>(GlobalAllocZero(BufferSize));
    if (!FBuffer)
        throw std::bad_alloc();
    return true;
}

// Makes Length bytes, Length at most BufferSize, stand unconsumed in the buffer.
bool TFileReader::Fill(std::size_t Length)
{
    if (Length > Left())
        return false;
    if (FEnd - FStart >= Length)
        return true;
    // The unconsumed tail moves to the front to make room; the two ranges may overlap. FReadPos
    // counts from the start of the file and stays as it is.
    std::memmove(FBuffer, FBuffer + FStart, FEnd - FStart);
    FEnd -= FStart;
    FStart = 0;
    while (FEnd < Length) {
        // Reads ahead as far as buffer and file allow: of 100000 bytes the first fill asks for
        // 65536, and the one after those are consumed for 34464.
        const std::size_t Want = static_cast<std::size_t>(std::min<std::uint64_t>(BufferSize - FEnd, FSize - FReadPos));
        const ssize_t Got = ::pread(FFd, FBuffer + FEnd, Want, static_cast<off_t>(FReadPos));
        if (Got < 0) {
            if (errno == EINTR)
                continue;
            ThrowFileError(errno);
        }
        if (Got == 0) // the file was made shorter since it was opened
            return false;
        FEnd += static_cast<std::size_t>(Got);
        FReadPos += static_cast<std::uint64_t>(Got);
    }
    return true;
}

bool TFileReader::ReadInto(char *Dest, std::size_t Length)
{
    // Checked for the whole length first, because the pieces below are consumed one by one: 150000
    // bytes go as 65536, 65536 and 18928.
    if (Length > Left())
        return false;
    while (Length > 0) {
        const std::size_t Piece = std::min(Length, BufferSize);
        std::string_view Bytes;
        if (!Read(Piece, Bytes))
            return false;
        std::memcpy(Dest, Bytes.data(), Piece);
        Dest += Piece;
        Length -= Piece;
    }
    return true;
}

bool TFileReader::Skip(std::uint64_t Length)
{
    if (Length > Left())
        return false;
    const std::size_t Buffered = FEnd - FStart;
    if (Length <= Buffered) {
        FStart += static_cast<std::size_t>(Length);
    } else {
        // The target lies past the buffered bytes, so they are dropped. FHashed stays behind FPos,
        // which keeps Read from hashing across the gap.
        FStart = FEnd = 0;
        FReadPos = FPos + Length;
    }
    FPos += Length;
    return true;
}

void TFileReader::Rewind()
{
    FPos = FReadPos = 0;
    FStart = FEnd = 0;
    FHash = TByteHash();
    FHashed = 0;
}

std::uint64_t TFileReader::HashToEnd()
{
    if (FHashed != FPos)
        Rewind();
    std::string_view Bytes;
    while (Left() > 0 && Read(static_cast<std::size_t>(std::min<std::uint64_t>(Left(), BufferSize)), Bytes)) {
    }
    return FHash.Get();
}

std::optional<std::string> ReadWholeFile(const std::string &Path)
{
    TFileReader File;
    if (!File.Open(Path))
        return std::nullopt;
    std::string Bytes(static_cast<std::size_t>(File.Size()), '\0');
    for (std::size_t Done = 0; Done < Bytes.size();) {
        const std::size_t Piece = std::min(Bytes.size() - Done, TFileReader::BufferSize);
        if (!File.ReadInto(Bytes.data() + Done, Piece))
            throw EFileError("Read beyond end of file");
        Done += Piece;
    }
    return Bytes;
}

} // namespace sys
