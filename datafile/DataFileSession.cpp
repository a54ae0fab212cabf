// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafile/DataFileSession.h"

// Holds one editing state that load results, a lost lease and a takeover move along; the load and
// lease functions test the current state first, while TakeOver resets it from any.
TDataFileSession::TDataFileSession(bool LookingOnly) : FEditing(LookingOnly ? TEditing::LookOnly : TEditing::Editing) {}

bool TDataFileSession::MayChangePlan() const
{
    return FEditing == TEditing::Editing || FEditing == TEditing::NotPreserved;
}

void TDataFileSession::LoadedTooBig(const TFileProblem &Problem)
{
    if (LooksOnly())
        return;
    FEditing = TEditing::TooBig;
    FTooBigProblem = Problem;
}

void TDataFileSession::LoadedNotPreserved()
{
    if (FEditing == TEditing::Editing)
        FEditing = TEditing::NotPreserved;
}

bool TDataFileSession::LoseLease()
{
    if (FEditing == TEditing::LeaseLost)
        return false;
    FEditing = TEditing::LeaseLost;
    return true;
}

void TDataFileSession::TakeOver()
{
    // FUnsaved stays as it was: only SetUnsaved changes it.
    FEditing = TEditing::Editing;
    FTooBigProblem = TFileProblem();
}
