// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace sys {

// The file Path names, through any symbolic links, also when the last link names a file that does
// not exist yet: a save creates that file and leaves the link in place. A path that names nothing
// and is no link comes back as given. A link whose folder is missing throws EFileError, as the file
// could not be created there; so do a loop of links and a link that cannot be read.
std::string ResolvedPath(const std::string &Path);

} // namespace sys
