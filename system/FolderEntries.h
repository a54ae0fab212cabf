// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace sys {

// What lies at a path itself: a symbolic link there is the link, not what it names.
enum class TEntryKind
{
    None,
    File,
    Folder,
    Link,
    Other,
};

// What lies at Path itself; None also when the system cannot tell (a folder on the way that may not
// be searched).
TEntryKind EntryKindOf(const std::string &Path);

// The names in the folder Folder, "." and ".." aside, in no order; none when it cannot be read.
std::vector<std::string> NamesIn(const std::string &Folder);

// Whether A and B name one file, by device and inode with links followed: also a hard link or a path
// through a bind mount. False when either cannot be looked at.
bool SameFile(const std::string &A, const std::string &B);

// Makes the folder Path in its existing parent, with the bits 0777 less the umask. Returns 0 when
// there is a folder at Path afterwards, also one that was there already or that a link there names
// (another process may make it at the same moment); otherwise the errno of the failure.
int MakeFolder(const std::string &Path);

// Removes the name Path from its folder: a file or a link itself, never what a link names. Returns 0,
// or the errno of the failure (EPERM where the folder lets only a file's owner remove it, as /tmp).
int RemoveName(const std::string &Path);

} // namespace sys
