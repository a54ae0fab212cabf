// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/DynaArray.h"
#include "model/FachValues.h"
#include "model/PlanCsvReader.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What an import changes in the model: the professors whose subjects change, by row, with their new
// values, and the professors it adds at the end, in the file's order. Nothing is ever removed.
struct TPlanMerge
{
    struct TChanged
    {
        std::uint32_t Row;
        TProfValues After;
    };
    std::vector<TChanged> Changed;
    std::vector<TProfValues> Added;

    std::size_t AddedProfs = 0;
    std::size_t AddedFaecher = 0;
    std::size_t ChangedFaecher = 0;

    bool Empty() const { return Changed.empty() && Added.empty(); }
};

// Merges Import into Profs on paper: a professor is matched by exact name, the k-th of a name in the
// import with the k-th of that name in Profs, one more is added; a subject is matched within its
// professor by name and abbreviation, again the k-th with the k-th, and then takes the file's semester,
// year and interval, one more is appended to its professor's subjects. Unless Numbered (the import's
// rows were grouped by the professor's number, TPlanImport), a subject the import names more than once
// for a professor is one subject: it keeps the place of its first row and the values of its last.
// Linear in the professors and subjects of both. Records are read by index; nothing of Profs changes.
TPlanMerge PlanMerge(const TDynaArray &Profs, std::vector<TProfValues> Import, bool Numbered = false);

// What of Merge the data file cannot hold, beyond what ReadPlanCsv checks in each cell: more
// professors, or more subjects of one professor, than its counts hold. Empty when the merge fits.
std::vector<TCsvError> MergeLimitErrors(const TDynaArray &Profs, const TPlanMerge &Merge);

// The values that the professors Merge changes have now, in the order of Merge.Changed: what takes the
// merge back.
std::vector<TProfValues> ValuesBeforeMerge(TDynaArray &Profs, TFachRec *&CurFach, const TPlanMerge &Merge);
// How much Merge grows the model's memory (ModelMemory), with Before from ValuesBeforeMerge: what the
// professors it adds take, and what the ones it changes take more (or less, below zero) than before.
std::int64_t MergeGrowth(const TPlanMerge &Merge, const std::vector<TProfValues> &Before);
// Makes the changes of Merge in Profs: the professors it changes take their new values, the new ones
// are appended. All or nothing: when memory runs out, Profs is as it was and EOutOfMemory is thrown.
void ApplyPlanMerge(TDynaArray &Profs, TProfRec *&CurProf, TFachRec *&CurFach, const TPlanMerge &Merge);
// The same with Before from ValuesBeforeMerge, for a caller that keeps them anyway (to undo the merge).
void ApplyPlanMerge(TDynaArray &Profs, TProfRec *&CurProf, TFachRec *&CurFach, const TPlanMerge &Merge,
                    const std::vector<TProfValues> &Before);
// Takes back ApplyPlanMerge, with Before from ValuesBeforeMerge: removes the professors it appended,
// the last ones of Profs, and gives the changed ones their values again.
void UndoPlanMerge(TDynaArray &Profs, TProfRec *&CurProf, TFachRec *&CurFach, const TPlanMerge &Merge,
                   const std::vector<TProfValues> &Before);
