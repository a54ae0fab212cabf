// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/DynaArray.h"

#include <cstddef>

// How a plan To differs from a plan From, in counts: what making To the plan would add, take away and
// change.
//
// Professors are matched by name, and professors of the same name in the order they stand: the second
// "Weber" of From is the second "Weber" of To. Within a matched pair, subjects are matched by name the
// same way; a matched subject is changed when its abbreviation, semester, start year or interval
// differs. A professor without a partner counts with all its subjects: a renamed professor is one
// taken away and one added, its subjects as well.
struct TPlanDiff
{
    std::size_t AddedProfs = 0;
    std::size_t RemovedProfs = 0;
    std::size_t AddedFaecher = 0;
    std::size_t RemovedFaecher = 0;
    std::size_t ChangedFaecher = 0;

    bool Empty() const
    {
        return AddedProfs == 0 && RemovedProfs == 0 && AddedFaecher == 0 && RemovedFaecher == 0 && ChangedFaecher == 0;
    }
    bool operator==(const TPlanDiff &) const = default;
};

// Reads both arrays by index; moves no cursor and changes nothing.
TPlanDiff PlanDiff(const TDynaArray &From, const TDynaArray &To);
