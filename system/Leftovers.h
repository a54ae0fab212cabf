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

} // namespace sys
