// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/IdenticalCopy.h"

#include "system/FileIo.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <vector>

namespace sys {

namespace {

// Whether the file Path holds exactly the Size bytes of the open file Fd.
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
            // Same grows only by pieces that fit, so the subtraction cannot wrap. With Size 100000
            // and 65536 bytes compared, a piece over 34464 means the other file is longer.
            if (Piece.size() > Size - Same) {
                Differs = true;
                return false;
            }
            ssize_t Got;
            do
                Got = ::pread(Fd, Theirs.data(), Piece.size(), static_cast<off_t>(Same));
            while (Got < 0 && errno == EINTR);
            // An error or a short read of Fd counts as a difference, and memcmp then does not run
            // on bytes that were not read.
            Differs =
                Got != static_cast<ssize_t>(Piece.size()) || std::memcmp(Theirs.data(), Piece.data(), Piece.size());
            Same += Piece.size();
            return !Differs;
        });
    } catch (const EFileError &) {
        return false;
    }
    // A file that ended early matched only as a prefix, so the length is needed too.
    return !Differs && Same == Size;
}

} // namespace

std::string FindFileHolding(const std::string &Prefix, int Fd, std::uint64_t Size)
{
    // "a/b/pic-" splits into "a/b/" and "pic-"; without a slash Dir stays empty, and the path
    // returned is the bare name.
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
    // readdir promises no order; sorted, the first match is the lowest name.
    std::sort(Names.begin(), Names.end());
    for (const std::string &Name : Names) {
        const std::string Path = Dir + Name;
        struct stat Info;
        // The cheap tests come first, so only a regular file of the right size is read.
        if (::lstat(Path.c_str(), &Info) == 0 && S_ISREG(Info.st_mode) &&
            static_cast<std::uint64_t>(Info.st_size) == Size && Holds(Path, Fd, Size))
            return Path;
    }
    return {};
}

} // namespace sys
