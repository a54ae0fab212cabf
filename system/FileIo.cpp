// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/FileIo.h"

#include <fcntl.h>

namespace sys {

void CloseChecked(int &Fd)
{
    const int Result = ::close(Fd);
    Fd = -1;
    if (Result != 0 && errno != EINTR)
        ThrowFileError(errno);
}

void WriteAll(int Fd, std::string_view Bytes)
{
    const char *Next = Bytes.data();
    std::size_t Left = Bytes.size();
    while (Left > 0) {
        const ssize_t Written = ::write(Fd, Next, Left);
        if (Written < 0) {
            if (errno == EINTR)
                continue;
            ThrowFileError(errno);
        }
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
    return ::open(Path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(Mode));
}

int OpenForReading(const std::string &Path)
{
    int Raw;
    do
        Raw = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
    while (Raw < 0 && errno == EINTR);
    return Raw;
}

} // namespace sys
