// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/FileIo.h"

#include <atomic>
#include <fcntl.h>

namespace sys {

namespace {

// Wraps the system calls with which files are created, written, synced and named. An unnamed file
// goes from OpenUnnamed through WriteAll to NameUnnamed, which needs the descriptor still open.
// Writing, syncing and the checked close throw, while the calls that open or name a file return -1
// and leave errno for the caller to choose another way.
std::atomic<bool> UnnamedFilesAllowed = true;

std::string ProcName(int Fd)
{
    return "/proc/self/fd/" + std::to_string(Fd);
}

} // namespace

void CloseChecked(int &Fd)
{
    const int Result = ::close(Fd);
    // Cleared before the throw, so that the destructor of TFd does not close a number that may by
    // then belong to another file.
    Fd = -1;
    // After EINTR Linux has already released the descriptor, so this is not reported and close is
    // not repeated.
    if (Result != 0 && errno != EINTR)
        ThrowFileError(errno);
}

void WriteAll(int Fd, std::string_view Bytes)
{
    const char *Next = Bytes.data();
    std::size_t Left = Bytes.size();
    while (Left > 0) {
        // write may take only part: of 10 bytes with 4 written, the next round offers the
        // remaining 6.
        const ssize_t Written = ::write(Fd, Next, Left);
        if (Written < 0) {
            if (errno == EINTR)
                continue;
            ThrowFileError(errno);
        }
        // Without this a write that takes nothing would repeat forever.
        if (Written == 0)
            ThrowFileError(ENOSPC);
        Next += Written;
        Left -= static_cast<std::size_t>(Written);
    }
}

void SyncToDisk(int Fd)
{
    if (::fsync(Fd) != 0)
        ThrowFileError(errno);
}

std::string DirectoryOf(const std::string &Path)
{
    const std::size_t Slash = Path.find_last_of('/');
    if (Slash == std::string::npos)
        return ".";
    return Slash == 0 ? "/" : Path.substr(0, Slash);
}

void SyncDirectory(const std::string &Path)
{
    const int Fd = ::open(DirectoryOf(Path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (Fd < 0)
        return;
    ::fsync(Fd);
    ::close(Fd);
}

int CreateExclusive(const std::string &Path, unsigned Mode)
{
    // O_EXCL also refuses a symbolic link at Path, even a dangling one.
    return ::open(Path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(Mode));
}

int OpenUnnamed(const std::string &Dir, unsigned Mode)
{
    if (!UnnamedFilesAllowed) {
        errno = EOPNOTSUPP;
        return -1;
    }
    const int Fd = ::open(Dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, static_cast<mode_t>(Mode));
    if (Fd < 0)
        return -1;
    // linkat names the file through /proc; without it the file could never get its name.
    if (::access(ProcName(Fd).c_str(), F_OK) != 0) {
        ::close(Fd);
        // Set after close, which may itself change errno.
        errno = EOPNOTSUPP;
        return -1;
    }
    return Fd;
}

int NameUnnamed(int Fd, const std::string &Path)
{
    // The name under /proc is a symbolic link; without AT_SYMLINK_FOLLOW linkat would try to link
    // that entry and not the open file.
    return ::linkat(AT_FDCWD, ProcName(Fd).c_str(), AT_FDCWD, Path.c_str(), AT_SYMLINK_FOLLOW);
}

bool SetUnnamedFiles(bool Allowed)
{
    return UnnamedFilesAllowed.exchange(Allowed);
}

int OpenForReading(const std::string &Path, TLastLink Link)
{
    const int Flags = O_RDONLY | O_CLOEXEC | (Link == TLastLink::NotFollowed ? O_NOFOLLOW : 0);
    int Raw;
    do
        Raw = ::open(Path.c_str(), Flags);
    while (Raw < 0 && errno == EINTR);
    return Raw;
}

} // namespace sys
