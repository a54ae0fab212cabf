// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace sys {

// The names of the files that lie beside a data file. The lock and the versions of a data file on a
// shared drive are found by every copy of the program by these names alone, whatever its version: a
// name spelt differently in one place would lock or keep beside the wrong file.

// The lock: "options.dat.lock" for "options.dat".
std::string LockFileOf(const std::string &DataFile);

// The folder of the versions, without a trailing "/": "options.dat.versionen" for "options.dat".
std::string VersionsFolderOf(const std::string &DataFile);

} // namespace sys
