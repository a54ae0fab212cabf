// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/Errors.h"

// What the window may do with its data file: change the plan, write the file, both or neither. One
// value, because the reasons exclude each other: a window that only looks never loaded the file for
// changes, and a window whose lease was lost looks only, whatever its load found.
enum class TEditing
{
    // The lock is ours and the file was read: the plan may change, and each change is saved.
    Editing,
    // Another copy holds the lock: the window follows the file, changes nothing and writes nothing.
    LookOnly,
    // The lock was ours until another copy took it over (this one did not renew it in time): the
    // window looks only from then on; a change the file did not take stays in the model, and may be
    // saved as a copy.
    LeaseLost,
    // The file loads into more memory than this machine allows: nothing of it was read, the plan does
    // not change, and nothing is saved over the file (TooBigProblem says why).
    TooBig,
    // The file could not be read to its end and its bytes could not be kept aside: the plan may change,
    // but a save would replace what was never read, so none is made.
    NotPreserved,
};

// The window's session on its data file: its editing state, and whether the model holds a change the
// file did not take. Only the window changes it, at the moments named by the functions below; the
// words for the user are the window's. Whether a save may go on also depends on the lock's lease,
// which the window checks before asking MayWrite.
class TDataFileSession
{
public:
    // A session that looks only when another copy holds the file from the start.
    explicit TDataFileSession(bool LookingOnly);

    TEditing Editing() const { return FEditing; }
    // Whether the plan may be changed: while editing, and on a file that was not preserved (its
    // changes are refused at the save instead, where the user learns why).
    bool MayChangePlan() const;
    // Whether a save may write the file: only while editing.
    bool MayWrite() const { return FEditing == TEditing::Editing; }
    // Whether the window only looks at the file and follows it: another copy holds it, or took it over.
    bool LooksOnly() const { return FEditing == TEditing::LookOnly || FEditing == TEditing::LeaseLost; }
    // Why the file was not opened for changes; meaningful only while TooBig.
    const TFileProblem &TooBigProblem() const { return FTooBigProblem; }

    // The load found the file too big (Problem says so, the latest load's), or could not preserve what
    // it did not read. A window that only looks reads no file for changes, and too big outweighs not
    // preserved, so neither moves the session out of LookOnly or LeaseLost, nor the second out of TooBig.
    void LoadedTooBig(const TFileProblem &Problem);
    void LoadedNotPreserved();
    // The lease was found lost; false when it was known already, so that the loss is told once.
    bool LoseLease();
    // The window took the lock over and reads the file again: whatever the last load found is gone.
    void TakeOver();

    // Whether the model holds a change that the file did not take (a failed or refused save). Not an
    // editing state: a change stays unsaved across a lost lease and is offered as a copy there.
    bool Unsaved() const { return FUnsaved; }
    void SetUnsaved(bool Unsaved) { FUnsaved = Unsaved; }

private:
    TEditing FEditing;
    TFileProblem FTooBigProblem;
    bool FUnsaved = false;
};
