// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/Links.h"

#include "system/FileError.h"
#include "system/FileIo.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace sys {

// Follows the links at the end of Path hop by hop, because realpath alone fails when the last one
// names a missing file. The walk ends at the first name that is no link or cannot be looked at.
std::string ResolvedPath(const std::string &Path)
{
    std::string Current = Path;
    for (int Hops = 0; Hops < 40; ++Hops) {
        struct stat Info;
        if (::lstat(Current.c_str(), &Info) != 0 || !S_ISLNK(Info.st_mode)) {
            char *Resolved = ::realpath(Current.c_str(), nullptr);
            if (Resolved) {
                std::string Result = Resolved;
                std::free(Resolved);
                return Result;
            }
            if (Current != Path) {
                struct stat Dir;
                if (::stat(DirectoryOf(Current).c_str(), &Dir) != 0)
                    ThrowFileError(errno);
                if (!S_ISDIR(Dir.st_mode))
                    ThrowFileError(ENOTDIR);
            }
            return Current;
        }
        // Some file systems, /proc among them, report a link's size as 0, hence the 4096.
        std::string Target(static_cast<std::size_t>(Info.st_size > 0 ? Info.st_size : 4096) + 1, '\0');
        const ssize_t Length = ::readlink(Current.c_str(), Target.data(), Target.size());
        if (Length < 0)
            ThrowFileError(errno);
        Target.resize(static_cast<std::size_t>(Length));
        // A relative target counts from the link's own folder: /a/b naming c leads to /a/c.
        Current = Target.starts_with('/') ? Target : DirectoryOf(Current) + "/" + Target;
    }
    ThrowFileError(ELOOP);
}

} // namespace sys
