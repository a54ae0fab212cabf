// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace sys {

// The files that belong to a data file: the file itself, its lock "<file>.lock", the replacement
// files a save writes beside it "<file>.tmp-…", and the files of its versions folder
// "<file>.versionen/". An output written to one of them would replace the plan, or break what keeps it.
enum class TDataFilePart
{
    None,
    DataFile,
    Lock,
    Replacement,
    Version,
};

// Which of DataPath's files the output file Target would write, if any. Target counts as one of
// them when it is the same file (device and inode: a hard link, a bind mount), or the same path once
// both are made absolute with symbolic links and "." and ".." resolved: a link to the data file, a
// path through a linked folder, a file not made yet in the versions folder. The data file's files
// are looked for both beside the name given and beside the file a link there names.
TDataFilePart DataFilePartAt(const std::string &Target, const std::string &DataPath);

// Path absolute, with the symbolic links of the part that exists resolved and "." and ".." taken
// out; a last part that does not exist yet is kept as given, a dangling last link is followed.
std::string CanonicalPath(const std::string &Path);

} // namespace sys
