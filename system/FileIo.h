// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The small steps on open files that the file parts here build on. Every failure throws EFileError.

#include "system/FileError.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <unistd.h>

namespace sys {

// Closes Fd now and reports the result, since close can be the first to see a failed write-back.
// Fd is -1 afterwards, whatever the result.
void CloseChecked(int &Fd);

// Closes on scope exit unless closed before; keeps error paths from leaking descriptors.
class TFd
{
public:
    explicit TFd(int Fd) : Fd(Fd) {}
    TFd(const TFd &) = delete;
    TFd &operator=(const TFd &) = delete;
    ~TFd()
    {
        if (Fd >= 0)
            ::close(Fd);
    }
    int Get() const { return Fd; }
    void Close() { CloseChecked(Fd); }
    // Closes now, unchecked: for a file that is given up anyway.
    void Discard()
    {
        if (Fd >= 0)
            ::close(Fd);
        Fd = -1;
    }

private:
    int Fd;
};

void WriteAll(int Fd, std::string_view Bytes);
void SyncToDisk(int Fd);

// The folder part of Path: "." for a bare name, "/" for a name in the root.
std::string DirectoryOf(const std::string &Path);

// Makes the rename or creation of Path last: it lives in the folder, which is synced too. Some file
// systems refuse fsync on a folder, which costs nothing but that guarantee.
void SyncDirectory(const std::string &Path);

// Creates Path, which must not exist, for writing with the permission bits Mode less the umask;
// -1 with errno set on failure. A file that must stay private until it has its own bits is
// created with 0600.
int CreateExclusive(const std::string &Path, unsigned Mode);

// Opens a new file without a name in the folder Dir for writing, with the bits Mode less the umask;
// -1 with errno set on failure. The file vanishes with its last descriptor unless NameUnnamed names
// it, so that a process killed while writing leaves nothing behind. File systems that cannot make
// such files (FUSE and network file systems say EOPNOTSUPP, kernels without O_TMPFILE EISDIR) fail,
// as do a system whose /proc cannot name the file later (EOPNOTSUPP) and every call while
// SetUnnamedFiles(false) holds: the caller then creates a named file instead, which also reports the
// errors that any file in Dir would meet.
int OpenUnnamed(const std::string &Dir, unsigned Mode);

// Gives the file OpenUnnamed made as Fd the name Path in its folder. Path must not exist (EEXIST);
// returns 0, or -1 with errno set.
int NameUnnamed(int Fd, const std::string &Path);

// Whether OpenUnnamed may make unnamed files; returns the previous setting. Tests turn it off to run
// the way taken on file systems without them.
bool SetUnnamedFiles(bool Allowed);

// Whether a symbolic link at the place a path names is followed, or the open fails (ELOOP).
enum class TLastLink
{
    Followed,
    NotFollowed,
};

// Opens Path for reading; -1 with errno set on failure.
int OpenForReading(const std::string &Path, TLastLink Link = TLastLink::Followed);

// Calls Take with every piece of the open file Fd from its position up to its end, until Take
// returns false.
template <class TTake> void ReadPieces(int Fd, TTake Take)
{
    char Chunk[65536];
    for (;;) {
        const ssize_t Got = ::read(Fd, Chunk, sizeof Chunk);
        if (Got < 0) {
            if (errno == EINTR)
                continue;
            ThrowFileError(errno);
        }
        if (Got == 0 || !Take(std::string_view(Chunk, static_cast<std::size_t>(Got))))
            return;
    }
}

// Calls Take with every piece of the first Size bytes of the open file Fd, read from its first byte
// whatever its position; returns how many bytes there were, fewer when the file was made shorter.
// The buffer is as large as the file up to 1 MiB, and nothing fills it but the reads: a small file
// costs no large block.
template <class TTake> std::uint64_t ReadPiecesFromStart(int Fd, std::uint64_t Size, TTake Take)
{
    const std::size_t Capacity = static_cast<std::size_t>(std::min<std::uint64_t>(Size, 1 << 20));
    const std::unique_ptr<char[]> Chunk(new char[Capacity]);
    std::uint64_t Done = 0;
    while (Done < Size) {
        const std::size_t Want = static_cast<std::size_t>(std::min<std::uint64_t>(Capacity, Size - Done));
        const ssize_t Got = ::pread(Fd, Chunk.get(), Want, static_cast<off_t>(Done));
        if (Got < 0 && errno == EINTR)
            continue;
        if (Got < 0)
            ThrowFileError(errno);
        if (Got == 0)
            break;
        Take(std::string_view(Chunk.get(), static_cast<std::size_t>(Got)));
        Done += static_cast<std::uint64_t>(Got);
    }
    return Done;
}

} // namespace sys
