// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/NewFile.h"

#include "system/FileError.h"
#include "system/FileIo.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace sys {

namespace {

// Creates the first free name of Prefix, Prefix-2, Prefix-3 ..., lets Write fill it, and keeps it
// only when everything reached the disk.
template <class TWrite> std::string CreateNewFile(const std::string &Prefix, unsigned Mode, TWrite Write)
{
    std::string Path = Prefix;
    int Raw = CreateExclusive(Path, 0600);
    for (unsigned Suffix = 2; Raw < 0 && errno == EEXIST && Suffix < 10000; ++Suffix) {
        Path = Prefix + "-" + std::to_string(Suffix);
        Raw = CreateExclusive(Path, 0600);
    }
    if (Raw < 0)
        ThrowFileError(errno);
    TFd Fd(Raw);
    try {
        if (::fchmod(Fd.Get(), Mode & 07777) != 0)
            ThrowFileError(errno);
        Write(Fd.Get());
        SyncToDisk(Fd.Get());
        Fd.Close();
    } catch (...) {
        // Closed before it is removed: a network file system keeps a file removed while open under
        // a hidden name (".fuse_hidden…", ".nfs…"), which a failure would leave behind.
        Fd.Discard();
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
