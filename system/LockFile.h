// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace sys {

// The files of a data file's lock on the file system: made, read, renewed and given back with the
// system's own calls, and the present time of the file system read beside them. What the lock means,
// who holds it and what the user is told is datafile/DataFileLock.h's. A link that lies at the place
// of a lock file is never followed.

// The data file that the lock of the data file Path guards, beside which the lock lies: the file Path
// names through its symbolic links, also when the last link names a file that does not exist yet: the
// first save creates the file there, and the lock must already lie beside it. The save finds that file
// with ResolvedPath, and so does the lock: any other way of following links disagrees with it
// somewhere (".." after a link to a folder leaves the folder the link names, not the one that holds the
// link; QFileInfo::canonicalFilePath names nothing for a link whose file does not exist yet), and the
// lock would then lie beside a file no save writes, or be looked for beside the link. The folder is
// named without links and "..", as the user is shown it. Nothing when no copy can save there at all:
// the folder that the last link names is gone, or the links go round in a loop.
std::optional<std::string> LockedDataFile(const std::string &Path);

// Whether a lock file lies where the lock of the data file Path lies (LockFileOf of LockedDataFile, or
// of Path as given when no save can follow its links).
bool LockFilePresent(const std::string &Path);

// A lock file as found: its bytes (empty while its writer is still writing them) and its time stamp.
struct TSeenLock
{
    std::string Content;
    timespec Stamp{};
    bool operator==(const TSeenLock &Other) const
    {
        return Content == Other.Content && Stamp.tv_sec == Other.Stamp.tv_sec && Stamp.tv_nsec == Other.Stamp.tv_nsec;
    }
};

// The lock file Path as it is now, up to its first 64 KiB; nullopt with errno set when it cannot be
// opened (ENOENT: gone).
std::optional<TSeenLock> SeeLock(const std::string &Path);

// Makes the lock file Path holding Content; 0 or the errno of the failure, which leaves no file. EEXIST
// whenever a file lies at Path after a failed creation: a network file system may report a file made by
// another machine at the same moment as a plain failure (SFTP has no word for "exists", sshfs then says
// EPERM).
int CreateOrFindLockFile(const std::string &Path, std::string_view Content);

// The present time of the file system that holds LockFile: the time stamp that it gives a file made
// beside the lock now, taken from a file that is removed again at once. nullopt with errno set when
// no file can be made there.
std::optional<timespec> FileSystemNow(const std::string &LockFile);

// Whether a lock stamped Stamp has outlived its lease Lease at the file system's time Now.
bool LeaseOver(const timespec &Stamp, const timespec &Now, std::chrono::seconds Lease);

// Removes the clock files beside LockFile that starts killed while they read the clock (FileSystemNow)
// left behind. Reading the clock takes moments, so a clock file older than Lease is nobody's; the time
// to compare with is the file system's own, the time stamp of the lock just made.
void RemoveLeftClocks(const std::string &LockFile, std::chrono::seconds Lease);

// What RenewLockFile found.
enum class TRenewal
{
    // The lock file held Content, and was written again.
    Renewed,
    // The lock file could not be opened for another cause than its absence (the server does not
    // answer): whether it is still ours cannot be told now.
    Unknown,
    // No lock file lies there any more.
    Gone,
    // The lock file holds other bytes than Content: another holder's.
    Changed,
};

// Renews the lock file Path that this process made with Content: when it still holds Content, the same
// bytes are written again, and the file system stamps the file with its own present time. Read and
// rewritten through one descriptor, so that a lock made in its place after it was opened is never
// overwritten. Found is what was read when Changed: at most one byte more than Content.
TRenewal RenewLockFile(const std::string &Path, std::string_view Content, std::string &Found);

// The user this process acts as on the file system (its effective user): the login name, or the
// number when the user has no name.
std::string UserName();

// The owner of the file Path: the login name, or the number when the owner has no name; empty when
// Path cannot be looked at.
std::string OwnerOf(const std::string &Path);

} // namespace sys
