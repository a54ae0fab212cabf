// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/Leftovers.h"

#include "system/FileError.h"
#include "system/FileIo.h"
#include "system/FolderEntries.h"
#include "system/Links.h"
#include "system/Processes.h"
#include "system/ReplacementFile.h"

#include <string_view>
#include <vector>

namespace sys {

namespace {

// Removes the regular files and links among Paths; returns how many went.
unsigned RemoveFilesAndLinks(const std::vector<std::string> &Paths)
{
    unsigned Removed = 0;
    for (const std::string &Leftover : Paths) {
        const TEntryKind Kind = EntryKindOf(Leftover);
        if ((Kind == TEntryKind::File || Kind == TEntryKind::Link) && RemoveName(Leftover) == 0)
            ++Removed;
    }
    return Removed;
}

// The names in Dir (ending in "/") for which Keep holds, as paths.
template <class TKeep> std::vector<std::string> EntriesOf(const std::string &Dir, const TKeep &Keep)
{
    std::vector<std::string> Paths;
    for (const std::string &Name : NamesIn(Dir))
        if (Keep(std::string_view(Name)))
            Paths.push_back(Dir + Name);
    return Paths;
}

} // namespace

unsigned RemoveLeftoverExports(const std::string &Folder)
{
    unsigned Removed = 0;
    for (const std::string &Leftover : EntriesOf(Folder + "/", [](std::string_view Name) {
             return ProcessGone(ReplacementWriter(Name, TReplacementFile::ExportInfix));
         })) {
        // The folder is the user's: its name alone makes nothing ours.
        if (EntryKindOf(Leftover) == TEntryKind::File && HasReplacementMark(Leftover) && RemoveName(Leftover) == 0)
            ++Removed;
    }
    return Removed;
}

unsigned RemoveLeftoverReplacements(const std::string &Path)
{
    std::string File = Path;
    try {
        File = ResolvedPath(Path);
    } catch (const EFileError &) {
        // A link into a folder that is gone: nothing of Path can lie there.
        return 0;
    }
    const std::string Dir = DirectoryOf(File) + "/";
    const std::string Name = File.substr(File.find_last_of('/') + 1);
    return RemoveFilesAndLinks(
        EntriesOf(Dir, [&Name](std::string_view Entry) { return IsReplacementName(Entry, Name); }));
}

} // namespace sys
