// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "system/FileIdentity.h"

#include <cstdint>
#include <optional>

// What this program last read or wrote of its data file: whether there was a file, which file it
// was and, when known, a hash of all its bytes. The owner of the model keeps one beside it and
// hands it to every LoadDataFile and SaveDataFile of that file, which tell by it whether something
// else changed the file in between. It is bound to the file it was told about, not to the text of
// a path: any path that names that file finds the same version.
class TDataFileState
{
public:
    // The load found no file.
    void RememberMissing();
    // The file a load read or a save wrote, by its identity; a hash given later with RememberHash.
    void Remember(const sys::TFileIdentity &Identity);
    // The hash of all the bytes of the file last remembered.
    void RememberHash(std::uint64_t Hash);

    // Whether a file of identity Now, found where a save is about to write, may be another version
    // than the one remembered: false before any load or save, and for the very same identity.
    bool MayBeOther(const sys::TFileIdentity &Now) const;
    // The hash the bytes of a file of Size bytes must have to be the version remembered under
    // another time or inode; nothing when no file of that size can be, or no hash is known.
    std::optional<std::uint64_t> HashOfVersion(std::uint64_t Size) const;

private:
    enum class TKnown
    {
        Nothing,
        Missing,
        File,
    };
    TKnown FKnown = TKnown::Nothing;
    sys::TFileIdentity FIdentity;
    std::optional<std::uint64_t> FHash;
};
