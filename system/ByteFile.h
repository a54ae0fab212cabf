#pragma once

#include "system/GlobalMemory.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

// A failed file operation. what() is the cause in plain words, as the system gives it
// ("No space left on device"); callers add which file and what they were doing.
class EFileError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A whole file in memory. Its buffer comes from the replaceable allocator, so that tests can make
// a file too large for the memory at hand.
using TFileBytes = std::basic_string<char, std::char_traits<char>, TGlobalAllocator<char>>;

// Reads the whole file into Bytes. Returns false when there is no such file. Any other failure,
// to open or to read, throws EFileError: the file exists, and a caller that took it for missing
// would later replace it. A file larger than the memory at hand throws std::bad_alloc or
// std::length_error.
bool ReadWholeFile(const std::string &Path, TFileBytes &Bytes);

// A new version of the file Path, written beside it and put in its place by Commit, so that Path
// holds either its old or its new contents, never a mix. An existing Path keeps its permission bits;
// one that we may not write is refused as it would be by an in-place rewrite. A symbolic link is
// followed: the file it names is replaced, the link stays. Every step throws
// EFileError on failure; a version that was not committed is removed and Path stays untouched.
class TReplacementFile
{
public:
    explicit TReplacementFile(const std::string &Path);
    ~TReplacementFile();
    TReplacementFile(const TReplacementFile &) = delete;
    TReplacementFile &operator=(const TReplacementFile &) = delete;

    void Write(std::string_view Bytes);
    // Flushes the new version to the disk and renames it over Path.
    void Commit();

private:
    std::string Path;
    std::string TempPath;
    int Fd = -1;
};

// Writes Bytes to a file that did not exist before, named Prefix or, when that is taken,
// Prefix followed by "-2", "-3" and so on, with the permission bits Mode; returns the name used.
// Throws EFileError on failure.
std::string WriteNewFile(const std::string &Prefix, std::string_view Bytes, unsigned Mode);

// The permission bits of an existing file, or Fallback when it cannot be asked.
unsigned PermissionsOf(const std::string &Path, unsigned Fallback);

// The name, as WriteNewFile would give it, of a regular file named Prefix followed by anything
// that holds exactly Bytes; the lowest such name in byte order, or an empty string when there is
// none. Files that cannot be read are passed over.
std::string FindFileHolding(const std::string &Prefix, std::string_view Bytes);

} // namespace platform
