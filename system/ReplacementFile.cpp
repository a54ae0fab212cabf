// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/ReplacementFile.h"

#include "system/FileError.h"
#include "system/FileIo.h"
#include "system/Links.h"

#include <algorithm>
#include <cerrno>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sys {

namespace {

bool AllDigits(std::string_view Text)
{
    return !Text.empty() && std::all_of(Text.begin(), Text.end(), [](char C) { return C >= '0' && C <= '9'; });
}

} // namespace

namespace {

// Whether Numbers is "<digits>-<digits>"; the first number goes to Writer.
bool IsProcessAndAttempt(std::string_view Numbers, long &Writer)
{
    const std::size_t Dash = Numbers.find('-');
    if (Dash == std::string_view::npos || Dash > 18 || !AllDigits(Numbers.substr(0, Dash)) ||
        !AllDigits(Numbers.substr(Dash + 1)))
        return false;
    Writer = std::stol(std::string(Numbers.substr(0, Dash)));
    return true;
}

} // namespace

bool IsReplacementName(std::string_view Name, std::string_view FileName)
{
    const std::string_view Infix = TReplacementFile::DataInfix;
    long Writer;
    return Name.starts_with(FileName) && Name.substr(FileName.size()).starts_with(Infix) &&
           IsProcessAndAttempt(Name.substr(FileName.size() + Infix.size()), Writer);
}

long ReplacementWriter(std::string_view Name, std::string_view Infix)
{
    const std::size_t At = Name.rfind(Infix);
    long Writer = 0;
    if (At == 0 || At == std::string_view::npos || !IsProcessAndAttempt(Name.substr(At + Infix.size()), Writer))
        return 0;
    return Writer;
}

TReplacementFile::TReplacementFile(const std::string &Path, std::string_view Infix) : Path(ResolvedPath(Path))
{
    Create(Infix, std::nullopt);
}

TReplacementFile::TReplacementFile(const std::string &Path, std::string_view Infix, unsigned Bits)
    : Path(ResolvedPath(Path))
{
    Create(Infix, Bits);
}

void TReplacementFile::Create(std::string_view Infix, std::optional<unsigned> Bits)
{
    struct stat Existing;
    const bool Exists = ::stat(this->Path.c_str(), &Existing) == 0;
    if (Exists && !S_ISREG(Existing.st_mode))
        throw EFileError(NotRegularCause(Existing.st_mode));
    if (Exists && ::access(this->Path.c_str(), W_OK) != 0)
        ThrowFileError(errno);
    if (Exists && !Bits)
        Bits = Existing.st_mode & 07777;

    // The replacement stays private until it has its bits; a new file without bits of its own gets
    // them from the kernel, which applies the umask.
    for (unsigned Attempt = 0; Fd < 0; ++Attempt) {
        TempPath = this->Path + std::string(Infix) + std::to_string(::getpid()) + "-" + std::to_string(Attempt);
        Fd = CreateExclusive(TempPath, Bits ? 0600 : 0666);
        if (Fd < 0 && (errno != EEXIST || Attempt > 1000))
            ThrowFileError(errno);
    }
    if (Bits && ::fchmod(Fd, *Bits & 07777) != 0) {
        const int Error = errno;
        ::close(Fd);
        ::unlink(TempPath.c_str());
        TempPath.clear();
        Fd = -1;
        ThrowFileError(Error);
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

std::uint64_t TReplacementFile::CopyFrom(int From, std::uint64_t Size)
{
    // A clone takes the whole file at once and costs no data blocks (Btrfs, XFS, bcachefs).
    struct stat Source;
    if (::ioctl(Fd, FICLONE, From) == 0) {
        if (::fstat(Fd, &Source) != 0)
            ThrowFileError(errno);
        if (static_cast<std::uint64_t>(Source.st_size) > Size && ::ftruncate(Fd, static_cast<off_t>(Size)) != 0)
            ThrowFileError(errno);
        return std::min<std::uint64_t>(Size, static_cast<std::uint64_t>(Source.st_size));
    }
    // Copied inside the kernel: no trip through our memory, and a file system that shares blocks or
    // copies on the server (NFS 4.2) does so.
    off_t In = 0;
    std::uint64_t Done = 0;
    while (Done < Size) {
        const std::size_t Want = static_cast<std::size_t>(std::min<std::uint64_t>(Size - Done, 1u << 30));
        const ssize_t Got = ::copy_file_range(From, &In, Fd, nullptr, Want, 0);
        if (Got < 0 && errno == EINTR)
            continue;
        if (Got < 0 && Done == 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP))
            break;
        if (Got < 0)
            ThrowFileError(errno);
        if (Got == 0)
            return Done;
        Done += static_cast<std::uint64_t>(Got);
    }
    if (Done == Size)
        return Done;
    // Neither: read and written.
    return ReadPiecesFromStart(From, Size, [this](std::string_view Piece) { WriteAll(Fd, Piece); });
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
        ThrowFileError(errno);
    TempPath.clear();
    SyncDirectory(Path);
}

} // namespace sys
