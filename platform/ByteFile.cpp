/*
 * Reads whole files and writes them durably through POSIX descriptors. Both writers create their
 * file exclusively, write it, flush it, close it with the result checked and then sync its
 * directory; on a failure before that last step they unlink what they created and rethrow.
 * Replacing adds a rename, the single step at which the new contents take the old name. Failures
 * become EFileError built from errno, so errno must be read before another call can change it.
 */
#include "platform/ByteFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

[[noreturn]] void ThrowErrno(int Errno)
{
    throw EFileError(std::strerror(Errno), Errno);
}

// Closes on scope exit unless released; keeps error paths from leaking descriptors.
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
    // Closes now and reports the result, since close can be the first to see a failed write-back.
    void Close()
    {
        int Result = ::close(Fd);
        // Given up before the check, so that the destructor does not close the same number again
        // when this throws. An interrupted close is no failure here: the callers have already
        // flushed the bytes.
        Fd = -1;
        if (Result != 0 && errno != EINTR)
            ThrowErrno(errno);
    }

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
        // A zero return sets no errno and would repeat forever, so it is reported as a full disk.
        if (Written == 0)
            ThrowErrno(ENOSPC);
        // write may take less than asked: of 10 bytes with 4 written, Next moves on by 4 and 6 are
        // left.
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
    // "/a/b" gives "/a", "/b" gives "/" and a bare "b" gives ".".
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

int CreateExclusive(const std::string &Path)
{
    return ::open(Path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

} // namespace

bool ReadWholeFile(const std::string &Path, std::string &Bytes)
{
    int Raw = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
    if (Raw < 0)
        return false;
    TFd Fd(Raw);
    Bytes.clear();
    struct stat Info;
    // The size is only a hint for the allocation; the loop below reads until the end, even if the
    // file grows or reports size 0.
    if (::fstat(Fd.Get(), &Info) == 0 && Info.st_size > 0)
        Bytes.reserve(static_cast<std::size_t>(Info.st_size));
    char Chunk[65536];
    for (;;) {
        ssize_t Got = ::read(Fd.Get(), Chunk, sizeof Chunk);
        if (Got < 0) {
            if (errno == EINTR)
                continue;
            ThrowErrno(errno);
        }
        if (Got == 0)
            return true;
        Bytes.append(Chunk, static_cast<std::size_t>(Got));
    }
}

void ReplaceFile(const std::string &Path, std::string_view Bytes)
{
    struct stat Existing;
    bool Exists = ::stat(Path.c_str(), &Existing) == 0;
    // rename needs write permission on the directory only, so without this check it would replace
    // a read-only file.
    if (Exists && ::access(Path.c_str(), W_OK) != 0)
        ThrowErrno(errno);

    std::string TempPath;
    int Raw = -1;
    for (unsigned Attempt = 0; Raw < 0; ++Attempt) {
        TempPath = Path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(Attempt);
        Raw = CreateExclusive(TempPath);
        // A taken name, such as a leftover temporary file, moves on to the next number; other
        // errors end the search at once.
        if (Raw < 0 && (errno != EEXIST || Attempt > 1000))
            ThrowErrno(errno);
    }
    TFd Fd(Raw);
    try {
        // Creation gives 0666 less the umask, so the old bits are set explicitly; 07777 masks out
        // the file type that st_mode also holds.
        if (Exists && ::fchmod(Fd.Get(), Existing.st_mode & 07777) != 0)
            ThrowErrno(errno);
        WriteAll(Fd.Get(), Bytes);
        // Must come before the rename, or a crash could leave Path naming a file whose bytes never
        // reached the disk.
        SyncToDisk(Fd.Get());
        Fd.Close();
        if (::rename(TempPath.c_str(), Path.c_str()) != 0)
            ThrowErrno(errno);
    } catch (...) {
        ::unlink(TempPath.c_str());
        throw;
    }
    SyncDirectory(Path);
}

std::string WriteNewFile(const std::string &Prefix, std::string_view Bytes)
{
    std::string Path = Prefix;
    int Raw = CreateExclusive(Path);
    // With "a" taken the names tried are "a-2" up to "a-9999". Only EEXIST goes on; after the last
    // name it is the error thrown.
    for (unsigned Suffix = 2; Raw < 0 && errno == EEXIST && Suffix < 10000; ++Suffix) {
        Path = Prefix + "-" + std::to_string(Suffix);
        Raw = CreateExclusive(Path);
    }
    if (Raw < 0)
        ThrowErrno(errno);
    TFd Fd(Raw);
    try {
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

} // namespace platform
