// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/FolderEntries.h"

#include <cerrno>
#include <dirent.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace sys {

// Looks at folder entries and changes them through single POSIX calls, keeping no state and
// reporting a failed call in the return value. EntryKindOf and RemoveName act on the name itself,
// while SameFile and MakeFolder follow links.
TEntryKind EntryKindOf(const std::string &Path)
{
    struct stat Info;
    if (::lstat(Path.c_str(), &Info) != 0)
        return TEntryKind::None;
    if (S_ISREG(Info.st_mode))
        return TEntryKind::File;
    if (S_ISDIR(Info.st_mode))
        return TEntryKind::Folder;
    if (S_ISLNK(Info.st_mode))
        return TEntryKind::Link;
    return TEntryKind::Other;
}

std::vector<std::string> NamesIn(const std::string &Folder)
{
    std::vector<std::string> Names;
    DIR *Listing = ::opendir(Folder.c_str());
    if (!Listing)
        return Names;
    while (const dirent *Entry = ::readdir(Listing)) {
        const std::string_view Name = Entry->d_name;
        if (Name != "." && Name != "..")
            Names.emplace_back(Name);
    }
    ::closedir(Listing);
    return Names;
}

bool SameFile(const std::string &A, const std::string &B)
{
    struct stat InfoA, InfoB;
    // Inode numbers are unique only within one device, so both have to match.
    return ::stat(A.c_str(), &InfoA) == 0 && ::stat(B.c_str(), &InfoB) == 0 && InfoA.st_dev == InfoB.st_dev &&
           InfoA.st_ino == InfoB.st_ino;
}

int MakeFolder(const std::string &Path)
{
    if (::mkdir(Path.c_str(), 0777) == 0)
        return 0;
    // Saved at once, since the stat below may overwrite errno.
    const int Error = errno;
    struct stat Info;
    // A file or a dangling link at Path fails this test, and the caller gets EEXIST.
    if (Error == EEXIST && ::stat(Path.c_str(), &Info) == 0 && S_ISDIR(Info.st_mode))
        return 0;
    return Error;
}

int RemoveName(const std::string &Path)
{
    return ::unlink(Path.c_str()) == 0 ? 0 : errno;
}

} // namespace sys
