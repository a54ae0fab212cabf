// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/DataFileState.h"

// Holds one remembered version as state, identity and optional hash; remembering anew drops the
// old hash, so RememberHash must come after Remember.
void TDataFileState::RememberMissing()
{
    FKnown = TKnown::Missing;
    FIdentity = {};
    FHash.reset();
}

void TDataFileState::Remember(const sys::TFileIdentity &Identity)
{
    FKnown = TKnown::File;
    FIdentity = Identity;
    FHash.reset();
}

void TDataFileState::RememberHash(std::uint64_t Hash)
{
    // Without a remembered file the hash is ignored.
    if (FKnown == TKnown::File)
        FHash = Hash;
}

bool TDataFileState::MayBeOther(const sys::TFileIdentity &Now) const
{
    // After RememberMissing, any file found counts as another version.
    return FKnown != TKnown::Nothing && !(FKnown == TKnown::File && Now == FIdentity);
}

std::optional<std::uint64_t> TDataFileState::HashOfVersion(std::uint64_t Size) const
{
    // A different size already rules out equal bytes.
    if (FKnown != TKnown::File || Size != FIdentity.Size)
        return std::nullopt;
    return FHash;
}
