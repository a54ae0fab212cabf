// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "system/FileIdentity.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sys {

// A new version of the file Path, written beside it and put in its place by Commit, so that Path
// holds either its old or its new contents, never a mix. An existing Path keeps its permission bits;
// one that we may not write is refused as it would be by an in-place rewrite. A new Path gets the
// bits 0666 less the umask, as any file a program creates. A symbolic link is followed: the file it
// names is replaced, the link stays. Every step throws EFileError on failure; a version that was not
// committed is removed and Path stays untouched.
class TReplacementFile
{
public:
    // What follows the file's name in the name of a new version, before the process id and the attempt:
    // ".tmp-" for the data file, ExportInfix for a file the user asked for, so that a version left by a
    // kill says whose it is and the next export into that folder can remove it.
    static constexpr std::string_view DataInfix = ".tmp-";
    static constexpr std::string_view ExportInfix = ".semtaro-export-";

    explicit TReplacementFile(const std::string &Path, std::string_view Infix = DataInfix);
    // The same, but the new version gets exactly the permission bits Bits, whether or not Path exists:
    // for a copy that must be no more readable than the file it was made from.
    TReplacementFile(const std::string &Path, std::string_view Infix, unsigned Bits);
    ~TReplacementFile();
    TReplacementFile(const TReplacementFile &) = delete;
    TReplacementFile &operator=(const TReplacementFile &) = delete;

    void Write(std::string_view Bytes);
    // Writes the Size bytes of the open file From, from its first byte, to the new version, which holds
    // nothing yet: the blocks are shared where the file system can (a clone), else copied inside the
    // kernel, else read and written. Returns how many bytes there were, fewer when From was made
    // shorter meanwhile.
    std::uint64_t CopyFrom(int From, std::uint64_t Size);
    // Flushes the new version to the disk and renames it over Path.
    void Commit();
    // The identity of the file as Commit left it.
    const TFileIdentity &Committed() const { return FCommitted; }

private:
    void Create(std::string_view Infix, std::optional<unsigned> Bits);

    TFileIdentity FCommitted;
    std::string Path;
    std::string TempPath;
    int Fd = -1;
};

// Whether Name is one that TReplacementFile gives a new version of the file FileName beside it: the
// file's name followed by ".tmp-<digits>-<digits>" (the process and the attempt).
bool IsReplacementName(std::string_view Name, std::string_view FileName);
// The process that wrote Name, when Name is a new version of any file made with Infix; 0 otherwise.
long ReplacementWriter(std::string_view Name, std::string_view Infix);

} // namespace sys
