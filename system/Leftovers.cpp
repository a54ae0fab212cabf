#include "system/Leftovers.h"

#include "system/FileError.h"
#include "system/FileIo.h"
#include "system/Links.h"
#include "system/ReplacementFile.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace sys {

unsigned RemoveLeftoverReplacements(const std::string &Path)
{
    std::string File = Path;
    try {
        File = ResolvedPath(Path);
    } catch (const EFileError &) {
        // A link into a folder that is gone: nothing of Path can lie there.
        return 0;
    }
    const std::string Dir = DirectoryOf(File) + "/";
    const std::string Name = File.substr(File.find_last_of('/') + 1);
    DIR *Listing = ::opendir(Dir.c_str());
    if (!Listing)
        return 0;
    std::vector<std::string> Leftovers;
    while (const dirent *Entry = ::readdir(Listing))
        if (IsReplacementName(Entry->d_name, Name))
            Leftovers.emplace_back(Dir + Entry->d_name);
    ::closedir(Listing);
    unsigned Removed = 0;
    for (const std::string &Leftover : Leftovers) {
        struct stat Info;
        if (::lstat(Leftover.c_str(), &Info) == 0 && (S_ISREG(Info.st_mode) || S_ISLNK(Info.st_mode)) &&
            ::unlink(Leftover.c_str()) == 0)
            ++Removed;
    }
    return Removed;
}

} // namespace sys
