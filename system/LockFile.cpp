// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/LockFile.h"

#include "system/DataFileNames.h"
#include "system/FileError.h"
#include "system/FileIo.h"
#include "system/FolderEntries.h"
#include "system/Links.h"

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace sys {

namespace {

// The name of File in its folder.
std::string NameOf(const std::string &File)
{
    return File.substr(File.find_last_of('/') + 1);
}

// The folder that holds File, ending in "/".
std::string FolderOf(const std::string &File)
{
    std::string Folder = DirectoryOf(File);
    if (Folder.back() != '/')
        Folder += '/';
    return Folder;
}

// Writes Content into a new file Path; 0 or the errno of the failure, which leaves no file.
//
// Not flushed to the disk: what holds the lock is that the file was made (O_EXCL), not what it says,
// and a lock that a crash of the machine cut short belongs to a process that is gone anyway, which the
// next start takes over. A flush would cost every start up to a tenth of a second on a busy disk.
int CreateLockFile(const std::string &Path, std::string_view Content)
{
    // O_EXCL follows no link at Path: a link there is a file that exists.
    TFd File(CreateExclusive(Path, 0644));
    if (File.Get() < 0)
        return errno;
    try {
        WriteAll(File.Get(), Content);
        // A network file system reports a failed write to the server at the latest here.
        File.Close();
    } catch (const EFileError &E) {
        File.Discard();
        ::unlink(Path.c_str());
        return E.Errno();
    }
    return 0;
}

// A number for the name of a clock file that no other machine picks at the same moment.
std::uint32_t RandomNumber()
{
    static thread_local std::mt19937 Generator{std::random_device{}()};
    return static_cast<std::uint32_t>(Generator());
}

std::string Hex(std::uint32_t Number)
{
    char Digits[8];
    const std::to_chars_result End = std::to_chars(Digits, Digits + sizeof Digits, Number, 16);
    return std::string(Digits, End.ptr);
}

// The beginning of the names of the clock files beside LockFile.
std::string ClockPrefix(const std::string &LockFile)
{
    return LockFile + ".clock-";
}

std::string NameOfUser(uid_t Uid)
{
    if (const passwd *Entry = ::getpwuid(Uid))
        return Entry->pw_name;
    return std::to_string(Uid);
}

} // namespace

std::optional<std::string> LockedDataFile(const std::string &Path)
{
    std::string File;
    try {
        File = ResolvedPath(Path);
    } catch (const EFileError &) {
        return std::nullopt;
    }
    char *Folder = ::realpath(DirectoryOf(File).c_str(), nullptr);
    if (!Folder)
        return File;
    std::string Locked = Folder;
    std::free(Folder);
    if (Locked.back() != '/')
        Locked += '/';
    return Locked + NameOf(File);
}

bool LockFilePresent(const std::string &Path)
{
    struct stat Info;
    return ::stat(LockFileOf(LockedDataFile(Path).value_or(Path)).c_str(), &Info) == 0;
}

std::optional<TSeenLock> SeeLock(const std::string &Path)
{
    const TFd File(OpenForReading(Path, TLastLink::NotFollowed));
    if (File.Get() < 0)
        return std::nullopt;
    TSeenLock Seen;
    struct stat Info;
    if (::fstat(File.Get(), &Info) == 0)
        Seen.Stamp = Info.st_mtim;
    constexpr std::size_t Most = 65536;
    try {
        ReadPieces(File.Get(), [&Seen](std::string_view Piece) {
            Seen.Content.append(Piece.substr(0, Most - Seen.Content.size()));
            return Seen.Content.size() < Most;
        });
    } catch (const EFileError &) {
        // What was read so far is what the lock says.
    }
    return Seen;
}

int CreateOrFindLockFile(const std::string &Path, std::string_view Content)
{
    const int Error = CreateLockFile(Path, Content);
    if (Error != 0 && Error != EEXIST && EntryKindOf(Path) != TEntryKind::None)
        return EEXIST;
    return Error;
}

std::optional<timespec> FileSystemNow(const std::string &LockFile)
{
    const std::string Probe = ClockPrefix(LockFile) + std::to_string(::getpid()) + '-' + Hex(RandomNumber());
    TFd File(CreateExclusive(Probe, 0644));
    if (File.Get() < 0)
        return std::nullopt;
    struct stat Info;
    const bool Known = ::fstat(File.Get(), &Info) == 0;
    const int Error = errno;
    File.Discard();
    ::unlink(Probe.c_str());
    if (!Known) {
        errno = Error;
        return std::nullopt;
    }
    return Info.st_mtim;
}

bool LeaseOver(const timespec &Stamp, const timespec &Now, std::chrono::seconds Lease)
{
    return Now.tv_sec - Stamp.tv_sec > Lease.count();
}

void RemoveLeftClocks(const std::string &LockFile, std::chrono::seconds Lease)
{
    struct stat Lock;
    if (::stat(LockFile.c_str(), &Lock) != 0)
        return;
    const std::string Folder = FolderOf(LockFile);
    // Compared by hand: a data file's name may hold the characters of a wildcard.
    const std::string Prefix = NameOf(ClockPrefix(LockFile));
    for (const std::string &Name : NamesIn(Folder)) {
        if (!Name.starts_with(Prefix))
            continue;
        const std::string Clock = Folder + Name;
        struct stat Left;
        if (::lstat(Clock.c_str(), &Left) == 0 && S_ISREG(Left.st_mode) && LeaseOver(Left.st_mtim, Lock.st_mtim, Lease))
            ::unlink(Clock.c_str());
    }
}

TRenewal RenewLockFile(const std::string &Path, std::string_view Content, std::string &Found)
{
    const TFd File(::open(Path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW));
    if (File.Get() < 0)
        return errno == ENOENT ? TRenewal::Gone : TRenewal::Unknown;
    Found.clear();
    try {
        ReadPiecesFromStart(File.Get(), Content.size() + 1, [&Found](std::string_view Piece) { Found.append(Piece); });
    } catch (const EFileError &) {
        // Compared as far as it was read.
    }
    if (Found != Content)
        return TRenewal::Changed;
    // The same bytes again, from the first on: the reads above left the file's position there. The
    // file system stamps the file with its own present time.
    try {
        WriteAll(File.Get(), Content);
    } catch (const EFileError &) {
        // Not renewed this time; the next renewal tries again, long before the lease runs out.
    }
    return TRenewal::Renewed;
}

std::string UserName()
{
    return NameOfUser(::geteuid());
}

std::string OwnerOf(const std::string &Path)
{
    struct stat Info;
    if (::stat(Path.c_str(), &Info) != 0)
        return {};
    return NameOfUser(Info.st_uid);
}

} // namespace sys
