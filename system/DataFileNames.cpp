// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/DataFileNames.h"

namespace sys {

// Derives both names by appending a fixed suffix to the path exactly as given; no link is resolved
// here.
std::string LockFileOf(const std::string &DataFile)
{
    return DataFile + ".lock";
}

std::string VersionsFolderOf(const std::string &DataFile)
{
    return DataFile + ".versionen";
}

} // namespace sys
