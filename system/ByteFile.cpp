#include "system/ByteFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

[[noreturn]] void ThrowErrno(int Errno)
{
    throw EFileError(std::strerror(Errno));
}

// Closes Fd now and reports the result, since close can be the first to see a failed write-back.
void CloseChecked(int &Fd)
{
    const int Result = ::close(Fd);
    Fd = -1;
    if (Result != 0 && errno != EINTR)
        ThrowErrno(errno);
}

// Closes on scope exit unless closed before; keeps error paths from leaking descriptors.
class TFd
{
public:
    explicit TFd(int Fd) : Fd(Fd) {}
    TFd(const TFd &) = delete;
    TFd &operator=(const TFd &) = delete;
    ~TFd()
    {
        if (Fd >= 0)
            ::close(Fd);
    }
    int Get() const { return Fd; }
    void Close() { CloseChecked(Fd); }

private:
    int Fd;
};

void WriteAll(int Fd, std::string_view Bytes)
{
    const char *Next = Bytes.data();
    std::size_t Left = Bytes.size();
    while (Left > 0) {
        ssize_t Written = ::write(Fd, Next, Left);
        if (Written < 0) {
            if (errno == EINTR)
                continue;
            ThrowErrno(errno);
        }
        if (Written == 0)
            ThrowErrno(ENOSPC);
        Next += Written;
        Left -= static_cast<std::size_t>(Written);
    }
}

void SyncToDisk(int Fd)
{
    if (::fsync(Fd) != 0)
        ThrowErrno(errno);
}

std::string DirectoryOf(const std::string &Path)
{
    std::size_t Slash = Path.find_last_of('/');
    if (Slash == std::string::npos)
        return ".";
    return Slash == 0 ? "/" : Path.substr(0, Slash);
}

// The rename itself lives in the directory; without this a power cut can still lose it.
// Some file systems refuse fsync on a directory, which costs nothing but that guarantee.
void SyncDirectory(const std::string &Path)
{
    int Fd = ::open(DirectoryOf(Path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (Fd < 0)
        return;
    ::fsync(Fd);
    ::close(Fd);
}

// Only the owner may open the new file until it has the permission bits it is meant to have.
int CreateExclusive(const std::string &Path)
{
    return ::open(Path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
}

// The file a path names, through any symbolic links; the path itself when it does not exist yet.
std::string ResolvedPath(const std::string &Path)
{
    char *Resolved = ::realpath(Path.c_str(), nullptr);
    if (!Resolved)
        return Path;
    std::string Result = Resolved;
    std::free(Resolved);
    return Result;
}

unsigned CreationMode()
{
    const mode_t Mask = ::umask(0);
    ::umask(Mask);
    return 0666 & ~Mask;
}

} // namespace

// Calls Take with every piece of the open file Fd up to its end.
template <class TTake> void ReadPieces(int Fd, TTake Take)
{
    char Chunk[65536];
    for (;;) {
        ssize_t Got = ::read(Fd, Chunk, sizeof Chunk);
        if (Got < 0) {
            if (errno == EINTR)
                continue;
            ThrowErrno(errno);
        }
        if (Got == 0)
            return;
        if (!Take(std::string_view(Chunk, static_cast<std::size_t>(Got))))
            return;
    }
}

int OpenForReading(const std::string &Path)
{
    int Raw;
    do
        Raw = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
    while (Raw < 0 && errno == EINTR);
    return Raw;
}

// Whether the file Path holds exactly Bytes; compared piece by piece, so that a large file is
// never held in memory twice.
bool Holds(const std::string &Path, std::string_view Bytes)
{
    const int Raw = OpenForReading(Path);
    if (Raw < 0)
        return false;
    TFd Fd(Raw);
    std::size_t Same = 0;
    bool Differs = false;
    try {
        ReadPieces(Fd.Get(), [&](std::string_view Piece) {
            Differs = Piece != Bytes.substr(Same, Piece.size());
            Same += Piece.size();
            return !Differs;
        });
    } catch (const EFileError &) {
        return false;
    }
    return !Differs && Same == Bytes.size();
}

bool ReadWholeFile(const std::string &Path, TFileBytes &Bytes)
{
    const int Raw = OpenForReading(Path);
    if (Raw < 0) {
        if (errno == ENOENT)
            return false;
        ThrowErrno(errno);
    }
    TFd Fd(Raw);
    Bytes.clear();
    struct stat Info;
    if (::fstat(Fd.Get(), &Info) == 0 && Info.st_size > 0)
        Bytes.reserve(static_cast<std::size_t>(Info.st_size));
    ReadPieces(Fd.Get(), [&Bytes](std::string_view Piece) {
        Bytes.append(Piece);
        return true;
    });
    return true;
}

TReplacementFile::TReplacementFile(const std::string &Path) : Path(ResolvedPath(Path))
{
    struct stat Existing;
    const bool Exists = ::stat(this->Path.c_str(), &Existing) == 0;
    if (Exists && ::access(this->Path.c_str(), W_OK) != 0)
        ThrowErrno(errno);

    for (unsigned Attempt = 0; Fd < 0; ++Attempt) {
        TempPath = this->Path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(Attempt);
        Fd = CreateExclusive(TempPath);
        if (Fd < 0 && (errno != EEXIST || Attempt > 1000))
            ThrowErrno(errno);
    }
    if (::fchmod(Fd, Exists ? Existing.st_mode & 07777 : CreationMode()) != 0) {
        const int Error = errno;
        ::close(Fd);
        ::unlink(TempPath.c_str());
        ThrowErrno(Error);
    }
}

TReplacementFile::~TReplacementFile()
{
    if (Fd >= 0)
        ::close(Fd);
    if (!TempPath.empty())
        ::unlink(TempPath.c_str());
}

void TReplacementFile::Write(std::string_view Bytes)
{
    WriteAll(Fd, Bytes);
}

void TReplacementFile::Commit()
{
    SyncToDisk(Fd);
    CloseChecked(Fd);
    if (::rename(TempPath.c_str(), Path.c_str()) != 0)
        ThrowErrno(errno);
    TempPath.clear();
    SyncDirectory(Path);
}

unsigned PermissionsOf(const std::string &Path, unsigned Fallback)
{
    struct stat Info;
    return ::stat(Path.c_str(), &Info) == 0 ? Info.st_mode & 07777 : Fallback;
}

std::string WriteNewFile(const std::string &Prefix, std::string_view Bytes, unsigned Mode)
{
    std::string Path = Prefix;
    int Raw = CreateExclusive(Path);
    for (unsigned Suffix = 2; Raw < 0 && errno == EEXIST && Suffix < 10000; ++Suffix) {
        Path = Prefix + "-" + std::to_string(Suffix);
        Raw = CreateExclusive(Path);
    }
    if (Raw < 0)
        ThrowErrno(errno);
    TFd Fd(Raw);
    try {
        if (::fchmod(Fd.Get(), Mode & 07777) != 0)
            ThrowErrno(errno);
        WriteAll(Fd.Get(), Bytes);
        SyncToDisk(Fd.Get());
        Fd.Close();
    } catch (...) {
        ::unlink(Path.c_str());
        throw;
    }
    SyncDirectory(Path);
    return Path;
}

std::string FindFileHolding(const std::string &Prefix, std::string_view Bytes)
{
    const std::size_t Slash = Prefix.find_last_of('/');
    const std::string Dir = Slash == std::string::npos ? std::string() : Prefix.substr(0, Slash + 1);
    const std::string NameStart = Prefix.substr(Dir.size());
    DIR *Listing = ::opendir(Dir.empty() ? "." : Dir.c_str());
    if (!Listing)
        return {};
    std::vector<std::string> Names;
    while (const dirent *Entry = ::readdir(Listing))
        if (std::string_view(Entry->d_name).starts_with(NameStart))
            Names.emplace_back(Entry->d_name);
    ::closedir(Listing);
    std::sort(Names.begin(), Names.end());
    for (const std::string &Name : Names) {
        const std::string Path = Dir + Name;
        struct stat Info;
        if (::lstat(Path.c_str(), &Info) == 0 && S_ISREG(Info.st_mode) &&
            static_cast<std::uint64_t>(Info.st_size) == Bytes.size() && Holds(Path, Bytes))
            return Path;
    }
    return {};
}

} // namespace platform
