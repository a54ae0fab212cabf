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

// What follows a file's name in the name of its replacement, before the process id and the attempt.
constexpr std::string_view ReplacementInfix = ".tmp-";

bool AllDigits(std::string_view Text)
{
    return !Text.empty() && std::all_of(Text.begin(), Text.end(), [](char C) { return C >= '0' && C <= '9'; });
}

// Whether Name is one TReplacementFile gives a new version of the file FileName.
bool IsReplacementName(std::string_view Name, std::string_view FileName)
{
    if (!Name.starts_with(FileName) || !Name.substr(FileName.size()).starts_with(ReplacementInfix))
        return false;
    const std::string_view Numbers = Name.substr(FileName.size() + ReplacementInfix.size());
    const std::size_t Dash = Numbers.find('-');
    return Dash != std::string_view::npos && AllDigits(Numbers.substr(0, Dash)) && AllDigits(Numbers.substr(Dash + 1));
}

// Only the owner may open the new file until it has the permission bits it is meant to have.
int CreateExclusive(const std::string &Path)
{
    return ::open(Path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
}

// The file a path names, through any symbolic links, also when the last link names a file that does
// not exist yet: a save creates that file and leaves the link in place. A link whose folder is missing
// throws, as the file could not be created there.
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
                    ThrowErrno(errno);
                if (!S_ISDIR(Dir.st_mode))
                    ThrowErrno(ENOTDIR);
            }
            return Current;
        }
        std::string Target(static_cast<std::size_t>(Info.st_size > 0 ? Info.st_size : 4096) + 1, '\0');
        const ssize_t Length = ::readlink(Current.c_str(), Target.data(), Target.size());
        if (Length < 0)
            ThrowErrno(errno);
        Target.resize(static_cast<std::size_t>(Length));
        Current = Target.starts_with('/') ? Target : DirectoryOf(Current) + "/" + Target;
    }
    ThrowErrno(ELOOP);
}

// What the mode of a file that is not a regular one makes of it, for the user.
std::string NotRegularCause(mode_t Mode)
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

// Whether the file Path holds exactly the Size bytes of the open file Fd; compared piece by piece,
// so that a large file is never held in memory.
bool Holds(const std::string &Path, int Fd, std::uint64_t Size)
{
    const int Raw = OpenForReading(Path);
    if (Raw < 0)
        return false;
    TFd Other(Raw);
    std::vector<char> Theirs(65536);
    std::uint64_t Same = 0;
    bool Differs = false;
    try {
        ReadPieces(Other.Get(), [&](std::string_view Piece) {
            if (Piece.size() > Size - Same) {
                Differs = true;
                return false;
            }
            ssize_t Got;
            do
                Got = ::pread(Fd, Theirs.data(), Piece.size(), static_cast<off_t>(Same));
            while (Got < 0 && errno == EINTR);
            Differs =
                Got != static_cast<ssize_t>(Piece.size()) || std::memcmp(Theirs.data(), Piece.data(), Piece.size());
            Same += Piece.size();
            return !Differs;
        });
    } catch (const EFileError &) {
        return false;
    }
    return !Differs && Same == Size;
}

std::string NotRegularFile(const std::string &Path)
{
    struct stat Info;
    if (::stat(Path.c_str(), &Info) != 0)
        return {};
    return NotRegularCause(Info.st_mode);
}

namespace {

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
    if (::stat(Path.c_str(), &Info) != 0)
        return false;
    Identity = IdentityFrom(Info);
    return true;
}

TFileIdentity IdentityOf(int Fd)
{
    struct stat Info;
    if (::fstat(Fd, &Info) != 0)
        ThrowErrno(errno);
    return IdentityFrom(Info);
}

// Calls Take with every piece of the first Size bytes of the open file Fd, read from its first byte
// whatever its position; returns how many bytes there were, fewer when the file was made shorter.
template <class TTake> std::uint64_t ReadPiecesFromStart(int Fd, std::uint64_t Size, TTake Take)
{
    std::vector<char> Chunk(1 << 20);
    std::uint64_t Done = 0;
    while (Done < Size) {
        const std::size_t Want = static_cast<std::size_t>(std::min<std::uint64_t>(Chunk.size(), Size - Done));
        const ssize_t Got = ::pread(Fd, Chunk.data(), Want, static_cast<off_t>(Done));
        if (Got < 0 && errno == EINTR)
            continue;
        if (Got < 0)
            ThrowErrno(errno);
        if (Got == 0)
            break;
        Take(std::string_view(Chunk.data(), static_cast<std::size_t>(Got)));
        Done += static_cast<std::uint64_t>(Got);
    }
    return Done;
}

std::uint64_t HashOf(int Fd, std::uint64_t Size)
{
    TByteHash Hash;
    ReadPiecesFromStart(Fd, Size, [&Hash](std::string_view Piece) { Hash.Add(Piece); });
    return Hash.Get();
}

TFileReader::TFileReader() = default;

TFileReader::~TFileReader()
{
    if (FFd >= 0)
        ::close(FFd);
    GlobalFreeBlock(FBuffer);
}

bool TFileReader::Open(const std::string &Path)
{
    // Without O_NONBLOCK the open of a pipe waits for a writer; O_NOCTTY keeps a terminal from
    // becoming ours.
    // A device is not even opened: opening some (a tape) already acts on them.
    if (const std::string Cause = NotRegularFile(Path); !Cause.empty())
        throw EFileError(Cause);
    int Raw;
    do
        Raw = ::open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    while (Raw < 0 && errno == EINTR);
    if (Raw < 0) {
        if (errno == ENOENT)
            return false;
        ThrowErrno(errno);
    }
    FFd = Raw;
    struct stat Info;
    if (::fstat(FFd, &Info) != 0)
        ThrowErrno(errno);
    if (const std::string Cause = NotRegularCause(Info.st_mode); !Cause.empty())
        throw EFileError(Cause);
    FSize = static_cast<std::uint64_t>(Info.st_size);
    FBuffer = static_cast<char *>(GlobalAllocZero(BufferSize));
    if (!FBuffer)
        throw std::bad_alloc();
    return true;
}

// Makes Length bytes, Length at most BufferSize, stand unconsumed in the buffer.
bool TFileReader::Fill(std::size_t Length)
{
    if (Length > Left())
        return false;
    if (FEnd - FStart >= Length)
        return true;
    std::memmove(FBuffer, FBuffer + FStart, FEnd - FStart);
    FEnd -= FStart;
    FStart = 0;
    while (FEnd < Length) {
        const std::size_t Want = static_cast<std::size_t>(std::min<std::uint64_t>(BufferSize - FEnd, FSize - FReadPos));
        const ssize_t Got = ::pread(FFd, FBuffer + FEnd, Want, static_cast<off_t>(FReadPos));
        if (Got < 0) {
            if (errno == EINTR)
                continue;
            ThrowErrno(errno);
        }
        if (Got == 0) // the file was made shorter since it was opened
            return false;
        FEnd += static_cast<std::size_t>(Got);
        FReadPos += static_cast<std::uint64_t>(Got);
    }
    return true;
}

bool TFileReader::Read(std::size_t Length, std::string_view &Bytes)
{
    if (!Fill(Length))
        return false;
    Bytes = std::string_view(FBuffer + FStart, Length);
    FStart += Length;
    FPos += Length;
    return true;
}

bool TFileReader::ReadInto(char *Dest, std::size_t Length)
{
    if (Length > Left())
        return false;
    while (Length > 0) {
        const std::size_t Piece = std::min(Length, BufferSize);
        std::string_view Bytes;
        if (!Read(Piece, Bytes))
            return false;
        std::memcpy(Dest, Bytes.data(), Piece);
        Dest += Piece;
        Length -= Piece;
    }
    return true;
}

bool TFileReader::Skip(std::uint64_t Length)
{
    if (Length > Left())
        return false;
    const std::size_t Buffered = FEnd - FStart;
    if (Length <= Buffered) {
        FStart += static_cast<std::size_t>(Length);
    } else {
        FStart = FEnd = 0;
        FReadPos = FPos + Length;
    }
    FPos += Length;
    return true;
}

void TFileReader::Rewind()
{
    FPos = FReadPos = 0;
    FStart = FEnd = 0;
}

TReplacementFile::TReplacementFile(const std::string &Path) : Path(ResolvedPath(Path))
{
    struct stat Existing;
    const bool Exists = ::stat(this->Path.c_str(), &Existing) == 0;
    if (Exists && !S_ISREG(Existing.st_mode))
        throw EFileError(NotRegularCause(Existing.st_mode));
    if (Exists && ::access(this->Path.c_str(), W_OK) != 0)
        ThrowErrno(errno);

    for (unsigned Attempt = 0; Fd < 0; ++Attempt) {
        TempPath =
            this->Path + std::string(ReplacementInfix) + std::to_string(::getpid()) + "-" + std::to_string(Attempt);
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
    FCommitted = IdentityOf(Fd);
    CloseChecked(Fd);
    // Something may have put a device, a pipe or a socket in the file's place since we looked.
    struct stat Now;
    if (::lstat(Path.c_str(), &Now) == 0 && !S_ISREG(Now.st_mode))
        throw EFileError(NotRegularCause(Now.st_mode));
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

namespace {

// Creates the first free name of Prefix, Prefix-2, Prefix-3 ..., lets Write fill it, and keeps it
// only when everything reached the disk.
template <class TWrite> std::string CreateNewFile(const std::string &Prefix, unsigned Mode, TWrite Write)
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
        Write(Fd.Get());
        SyncToDisk(Fd.Get());
        Fd.Close();
    } catch (...) {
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
        // A file made shorter since it was opened is copied as far as it goes.
        const std::uint64_t Done = ReadPiecesFromStart(From, Size, [Fd](std::string_view Piece) {
            if (Piece.find_first_not_of('\0') != std::string_view::npos)
                WriteAll(Fd, Piece);
            else if (::lseek(Fd, static_cast<off_t>(Piece.size()), SEEK_CUR) < 0)
                ThrowErrno(errno);
        });
        // A hole at the end is made part of the file by its length alone.
        if (::ftruncate(Fd, static_cast<off_t>(Done)) != 0)
            ThrowErrno(errno);
    });
}

std::string FindFileHolding(const std::string &Prefix, int Fd, std::uint64_t Size)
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
            static_cast<std::uint64_t>(Info.st_size) == Size && Holds(Path, Fd, Size))
            return Path;
    }
    return {};
}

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

} // namespace platform
