// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace sys {

// Removes what a save of Path that was cut short (a crash, a power cut) left beside it: the entries
// named exactly as TReplacementFile names a new version (IsReplacementName), in the folder of the
// file that Path names through its links, where TReplacementFile writes. Only regular files and
// symbolic links go; a link is removed itself, never what it names, and anything else of that name
// stays. The caller must know that no other program is saving Path at the time. Returns how many
// were removed; a folder that cannot be read has none.
unsigned RemoveLeftoverReplacements(const std::string &Path);

// Removes from Folder the new versions of exported files (TReplacementFile::ExportInfix) whose writing
// process is gone: what an export cut short by a kill left there. The folder is the user's, so a name
// is not enough: only a regular file that carries the mark of such a version (HasReplacementMark)
// goes. A link, a user's file of such a name, and a version that a running process is still writing
// stay. Returns how many were removed.
unsigned RemoveLeftoverExports(const std::string &Folder);

} // namespace sys
