// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datafile/DataFileLock.h"

#include <memory>
#include <string>

class TCommandContext;
struct TProfModel;

// The model of Context's data file, read as it stands: nothing is locked, copied aside or written. A
// data file not made yet is an empty model. Fails with exDataUnreadable; afterwards, Context is making
// the command's output.
void ReadModel(TCommandContext &Context, TProfModel &Model);

// The data file's lock for a command that writes the file, held until it is destroyed; the command
// ends with exInUse while the window or another command holds it, and with exDataUnreadable when no
// lock can keep two writers apart. Once the lock is ours, what a save of the file cut short left
// beside it goes, as at the window's start: nobody else can be saving it now.
std::unique_ptr<TDataFileLock> LockForWriting(const std::string &DataPath);
