// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/NewFile.h"

#include "system/FileError.h"
#include "system/FileIo.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace sys {

namespace {

// The name Prefix, or Prefix followed by "-2", "-3" ... for Attempt 1, 2 ...
std::string NameOf(const std::string &Prefix, unsigned Attempt)
{
    return Attempt == 0 ? Prefix : Prefix + "-" + std::to_string(Attempt + 1);
}

// Gives Fd the first free name of Prefix, Prefix-2, Prefix-3 ..., made by Create (which returns -1
// and sets errno on failure); the name given.
template <class TCreate> std::string FirstFreeName(const std::string &Prefix, TCreate Create)
{
    for (unsigned Attempt = 0; Attempt < 9999; ++Attempt) {
        const std::string Path = NameOf(Prefix, Attempt);
        if (Create(Path) == 0)
            return Path;
        if (errno != EEXIST)
            ThrowFileError(errno);
    }
    ThrowFileError(EEXIST);
}

// Lets Write fill a new file and keeps it, under the first free name of Prefix, only when everything
// reached the disk. The file has no name until then where the file system allows, so that a copy cut
// short by a kill leaves nothing that looks like a whole one.
template <class TWrite> std::string CreateNewFile(const std::string &Prefix, unsigned Mode, TWrite Write)
{
    std::string Path;
    int Raw = OpenUnnamed(DirectoryOf(Prefix), 0600);
    if (Raw < 0) {
        Path = FirstFreeName(Prefix, [&Raw](const std::string &Name) {
            Raw = CreateExclusive(Name, 0600);
            return Raw < 0 ? -1 : 0;
        });
    }
    TFd Fd(Raw);
    try {
        if (::fchmod(Fd.Get(), Mode & 07777) != 0)
            ThrowFileError(errno);
        Write(Fd.Get());
        SyncToDisk(Fd.Get());
        if (Path.empty())
            Path = FirstFreeName(Prefix, [&Fd](const std::string &Name) { return NameUnnamed(Fd.Get(), Name); });
        Fd.Close();
    } catch (...) {
        // Closed before it is removed: a network file system keeps a file removed while open under
        // a hidden name (".fuse_hidden…", ".nfs…"), which a failure would leave behind.
        Fd.Discard();
        if (!Path.empty())
            ::unlink(Path.c_str());
        throw;
    }
    SyncDirectory(Path);
    return Path;
}

} // namespace

std::string WriteNewFile(const std::string &Prefix, std::string_view Bytes, unsigned Mode)
{
    return CreateNewFile(Prefix, Mode, [Bytes](int Fd) { WriteAll(Fd, Bytes); });
}

std::string CopyToNewFile(const std::string &Prefix, int From, std::uint64_t Size, unsigned Mode)
{
    return CreateNewFile(Prefix, Mode, [From, Size](int Fd) {
        const std::uint64_t Done = ReadPiecesFromStart(From, Size, [Fd](std::string_view Piece) {
            if (Piece.find_first_not_of('\0') != std::string_view::npos)
                WriteAll(Fd, Piece);
            else if (::lseek(Fd, static_cast<off_t>(Piece.size()), SEEK_CUR) < 0)
                ThrowFileError(errno);
        });
        // A hole at the end is made part of the file by its length alone.
        if (::ftruncate(Fd, static_cast<off_t>(Done)) != 0)
            ThrowFileError(errno);
    });
}

unsigned PermissionsOf(const std::string &Path, unsigned Fallback)
{
    struct stat Info;
    return ::stat(Path.c_str(), &Info) == 0 ? Info.st_mode & 07777 : Fallback;
}

} // namespace sys
