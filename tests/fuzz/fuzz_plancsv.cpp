// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the plan file's reader and checks. Whatever it accepts must keep every rule
// it promises (a name, SS or WS, the year and interval ranges, bytes the data file can hold), merge
// into a model, and come back unchanged through the export and a second import.
#include "model/PlanCsv.h"
#include "model/ProfModel.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void Check(bool Condition)
{
    if (!Condition)
        std::abort();
}

void CheckRules(const std::vector<TProfValues> &Profs)
{
    for (const TProfValues &Prof : Profs) {
        Check(!Prof.Name.empty());
        for (const TFachValues &Fach : Prof.Faecher) {
            Check(Fach.Semester == 1 || Fach.Semester == 2);
            Check(Fach.StartJahr >= 1900 && Fach.StartJahr <= 9999);
            Check(Fach.Interval >= 1 && Fach.Interval <= 9999);
        }
    }
}

// How many values an error of each kind carries for its message.
std::size_t ValuesOf(TCsvProblem Problem)
{
    switch (Problem) {
    case TCsvProblem::MissingColumn:
    case TCsvProblem::NotSemester:
    case TCsvProblem::NotNumber:
    case TCsvProblem::ControlCharacter:
        return 1;
    case TCsvProblem::Unstorable:
        return 2;
    case TCsvProblem::OutOfRange:
        return 3;
    default:
        return 0;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *Data, std::size_t Size)
{
    const TPlanImport Import = ReadPlanCsv(std::string_view(reinterpret_cast<const char *>(Data), Size));
    if (!Import.Errors.empty()) {
        Check(Import.Profs.empty());
        for (const TCsvError &Error : Import.Errors)
            Check(Error.Line >= 1 && Error.Values.size() == ValuesOf(Error.Problem));
        return 0;
    }
    CheckRules(Import.Profs);

    TProfModel Model;
    const TPlanMerge Merge = PlanMerge(Model.Profs, Import.Profs);
    Check(Merge.Changed.empty() && Merge.AddedProfs == Import.Profs.size());
    ApplyPlanMerge(Model.Profs, Model.CurProf, Model.CurFach, Merge);

    const TPlanImport Again = ReadPlanCsv(PlanToCsv(Model.Profs));
    Check(Again.Errors.empty());
    Check(Again.Profs == Merge.Added);
    Check(PlanMerge(Model.Profs, Again.Profs).Empty());
    return 0;
}
