// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sys {

// Writes Bytes to a file that did not exist before, named Prefix or, when that is taken,
// Prefix followed by "-2", "-3" and so on, with the permission bits Mode; returns the name used.
// The file is private until it has those bits, and is kept only when all of it reached the disk;
// where the file system can make unnamed files (OpenUnnamed), it gets its name only then, so that
// no half-written file ever bears it. Throws EFileError on failure.
std::string WriteNewFile(const std::string &Prefix, std::string_view Bytes, unsigned Mode);

// Writes the Size bytes of the open file Fd, from its first byte, to a new file as WriteNewFile does.
// Runs of zero bytes become holes, so that a large file of zeros costs neither time nor disk. A file
// made shorter since it was opened is copied as far as it goes.
std::string CopyToNewFile(const std::string &Prefix, int Fd, std::uint64_t Size, unsigned Mode);

// The permission bits of an existing file, or Fallback when it cannot be asked.
unsigned PermissionsOf(const std::string &Path, unsigned Fallback);

} // namespace sys
