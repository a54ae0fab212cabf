// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/FileError.h"

#include <cstring>
#include <sys/stat.h>

namespace sys {

// Puts error numbers and file modes into words for the user. NotRegularFile gets the mode from
// stat and leaves the wording to NotRegularCause, whose empty result means a regular file.
void ThrowFileError(int Errno)
{
    throw EFileError(std::strerror(Errno), Errno);
}

std::string NotRegularCause(unsigned Mode)
{
    if (S_ISREG(Mode))
        return {};
    if (S_ISDIR(Mode))
        return std::strerror(EISDIR);
    if (S_ISFIFO(Mode))
        return "Das ist keine gewöhnliche Datei, sondern eine Pipe";
    if (S_ISCHR(Mode) || S_ISBLK(Mode))
        return "Das ist keine gewöhnliche Datei, sondern ein Gerät";
    if (S_ISSOCK(Mode))
        return "Das ist keine gewöhnliche Datei, sondern ein Socket";
    return "Das ist keine gewöhnliche Datei";
}

std::string NotRegularFile(const std::string &Path)
{
    struct stat Info;
    // Any failure of stat ends here, a folder that may not be searched as well as a missing file.
    if (::stat(Path.c_str(), &Info) != 0)
        return {};
    return NotRegularCause(Info.st_mode);
}

} // namespace sys
