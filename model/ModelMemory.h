// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/DynaArray.h"
#include "model/Errors.h"
#include "model/FachValues.h"

#include <cstdint>

// The memory rule: what the model takes, counted the same way by a load before it reads a file, by
// every change before it grows the model, and by the list of versions, so that "fits" means the same
// everywhere and a model that fits here loads again from the file it is saved to. The counts are
// roughly what the records, their blocks and their strings take; the limit is sys::ModelMemoryLimit().

// What the block of an array of Records records of RecSize bytes takes; nothing for no records.
std::uint64_t BlockCost(std::uint64_t Records, std::uint64_t RecSize);
// What a professor takes besides its subjects: its record, its subject array and its name.
std::uint64_t ProfCost(std::uint64_t NameLength);
// What a subject takes: its record and both strings with their terminating zeros.
std::uint64_t FachCost(std::uint64_t NameLength, std::uint64_t KuerzelLength);

// The memory the model Profs takes.
std::uint64_t ModelMemory(const TDynaArray &Profs);
// What one professor with its subjects adds to it.
std::uint64_t ProfMemory(const TProfValues &Prof);

// Throws EModelTooBig with Outcome, for a plan of Profs professors that would need Need bytes, unless
// Need is within sys::ModelMemoryLimit().
void CheckModelMemory(std::uint64_t Need, std::uint64_t Profs, EModelTooBig::TOutcome Outcome);
