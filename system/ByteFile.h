#pragma once

#include "system/GlobalMemory.h"

#include <cstddef>
#include <cstdint>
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

// Which file a path named at one moment, and in what state: another file put in its place, or the
// same file written since, has another identity (the time has nanoseconds).
struct TFileIdentity
{
    std::uint64_t Device = 0, Inode = 0, Size = 0;
    std::int64_t Seconds = 0, Nanoseconds = 0;
    bool operator==(const TFileIdentity &) const = default;
};

// The identity of the file Path names, links followed; false when it names none.
bool IdentityOf(const std::string &Path, TFileIdentity &Identity);
TFileIdentity IdentityOf(int Fd);

// A hash of bytes that a file held, built piece by piece: FNV-1a, 64 bits.
class TByteHash
{
public:
    void Add(std::string_view Bytes)
    {
        for (const char C : Bytes)
            Value = (Value ^ static_cast<unsigned char>(C)) * 0x100000001b3u;
    }
    std::uint64_t Get() const { return Value; }

private:
    std::uint64_t Value = 0xcbf29ce484222325u;
};

// The hash of the Size bytes of the open file Fd from its first byte.
std::uint64_t HashOf(int Fd, std::uint64_t Size);

// The data file opened for reading, read from the front through a buffer of its own. The file is
// opened without waiting and looked at before a byte is read: anything but a regular file (after links
// are followed) is refused, so that a pipe, a device or a socket never blocks or feeds a read without
// end. The size is the one the file had when it was opened; reads never go past it.
class TFileReader
{
public:
    TFileReader();
    ~TFileReader();
    TFileReader(const TFileReader &) = delete;
    TFileReader &operator=(const TFileReader &) = delete;

    // Returns false when there is no such file. Any other failure throws EFileError: the file exists,
    // and a caller that took it for missing would later replace it. No memory for the buffer throws
    // std::bad_alloc.
    bool Open(const std::string &Path);
    int Fd() const { return FFd; }
    std::uint64_t Size() const { return FSize; }
    // Bytes between the position and the end of the file.
    std::uint64_t Left() const { return FSize - FPos; }

    // The next Length bytes, Length at most BufferSize; the view lasts until the next call. Returns
    // false, with nothing consumed, when fewer bytes are left in the file.
    bool Read(std::size_t Length, std::string_view &Bytes);
    // Copies the next Length bytes to Dest; false as Read.
    bool ReadInto(char *Dest, std::size_t Length);
    // Passes over the next Length bytes without reading what lies far ahead; false as Read.
    bool Skip(std::uint64_t Length);
    // Back to the first byte.
    void Rewind();

    static constexpr std::size_t BufferSize = 64 * 1024;

private:
    bool Fill(std::size_t Length);

    int FFd = -1;
    std::uint64_t FSize = 0;
    std::uint64_t FPos = 0;     // of the first unconsumed byte in the file
    std::uint64_t FReadPos = 0; // where the next read of the file starts
    char *FBuffer = nullptr;
    std::size_t FStart = 0, FEnd = 0; // unconsumed bytes in FBuffer
};

// What a path names, when it is not a regular file, in the words the user is shown ("ist ein
// Gerät"); empty for a regular file or a path that names nothing. Links are followed.
std::string NotRegularFile(const std::string &Path);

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
    // The identity of the file as Commit left it.
    const TFileIdentity &Committed() const { return FCommitted; }

private:
    TFileIdentity FCommitted;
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

// Writes the Size bytes of the open file Fd, from its first byte, to a new file as WriteNewFile does.
// Runs of zero bytes become holes, so that a large file of zeros costs neither time nor disk.
std::string CopyToNewFile(const std::string &Prefix, int Fd, std::uint64_t Size, unsigned Mode);

// The name, as WriteNewFile would give it, of a regular file named Prefix followed by anything
// that holds exactly the Size bytes of the open file Fd; the lowest such name in byte order, or an
// empty string when there is none. Files that cannot be read are passed over.
std::string FindFileHolding(const std::string &Prefix, int Fd, std::uint64_t Size);

// Removes what a save of Path that was cut short (a crash, a power cut) left beside it: the entries
// named exactly as TReplacementFile names a new version, the file's name followed by
// ".tmp-<digits>-<digits>", in the folder of the file that Path names through its links, where
// TReplacementFile writes. Only regular files and symbolic links go; a link is removed itself, never
// what it names, and anything else of that name stays. The caller must know that no other program
// is saving Path at the time. Returns how many were removed; a folder that cannot be read has none.
unsigned RemoveLeftoverReplacements(const std::string &Path);

} // namespace platform
