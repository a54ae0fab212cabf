// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/FileIdentity.h"

#include "system/FileError.h"

#include <cerrno>
#include <sys/stat.h>

namespace sys {

namespace {

// Reduces what stat reports to the fields that tell one state of a file from another. Both forms
// of IdentityOf build their result here, so one taken by path can be compared with one taken from
// a descriptor.
TFileIdentity IdentityFrom(const struct stat &Info)
{
    return {static_cast<std::uint64_t>(Info.st_dev), static_cast<std::uint64_t>(Info.st_ino),
            static_cast<std::uint64_t>(Info.st_size), static_cast<std::int64_t>(Info.st_mtim.tv_sec),
            static_cast<std::int64_t>(Info.st_mtim.tv_nsec)};
}

} // namespace

bool IdentityOf(const std::string &Path, TFileIdentity &Identity)
{
    struct stat Info;
    // On failure Identity keeps its old value; the form for a descriptor throws instead.
    if (::stat(Path.c_str(), &Info) != 0)
        return false;
    Identity = IdentityFrom(Info);
    return true;
}

TFileIdentity IdentityOf(int Fd)
{
    struct stat Info;
    if (::fstat(Fd, &Info) != 0)
        ThrowFileError(errno);
    return IdentityFrom(Info);
}

} // namespace sys
