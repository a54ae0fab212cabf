// SPDX-License-Identifier: GPL-3.0-or-later
// Two properties of the plan file, on arbitrary bytes:
// - read as a data file, whatever a load takes comes back through the export and an import into an
//   empty model as the same data file bytes, and the import into the model it came from changes
//   nothing;
// - read as a plan file, whatever the reader accepts merges into a model and comes back unchanged
//   through the export and a second import, and whatever it refuses is refused with whole errors.
#include "model/DataFileFormat.h"
#include "model/PlanCsv.h"
#include "model/ProfModel.h"

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

namespace {

void Check(bool Condition)
{
    if (!Condition)
        std::abort();
}

// How many values an error of each kind carries for its message.
std::size_t ValuesOf(TCsvProblem Problem)
{
    switch (Problem) {
    case TCsvProblem::MissingColumn:
    case TCsvProblem::NotSemester:
    case TCsvProblem::NotNumber:
    case TCsvProblem::ControlCharacter:
    case TCsvProblem::NotUtf16:
    case TCsvProblem::UnusualSemester:
        return 1;
    case TCsvProblem::Unstorable:
    case TCsvProblem::NotUtf8:
    case TCsvProblem::TooFewCells:
    case TCsvProblem::TooLong:
        return 2;
    case TCsvProblem::OutOfRange:
    case TCsvProblem::DuplicateColumn:
    case TCsvProblem::NumberRenamed:
    case TCsvProblem::TooMany:
        return 3;
    default:
        return 0;
    }
}

void DataFileComesBack(std::string_view Bytes)
{
    TProfModel Original;
    try {
        DecodeProfs(Bytes, Original.Profs, Original.CurFach);
    } catch (const std::exception &) {
        return; // not a data file a load takes
    }
    const TPlanImport Import = ReadPlanCsv(PlanToCsv(Original.Profs));
    Check(Import.Errors.empty() && Import.Numbered);
    TProfModel Copy;
    ApplyPlanMerge(Copy.Profs, Copy.CurProf, Copy.CurFach, PlanMerge(Copy.Profs, Import.Profs, Import.Numbered));
    Check(EncodeProfs(Copy.Profs, Copy.CurProf, Copy.CurFach) ==
          EncodeProfs(Original.Profs, Original.CurProf, Original.CurFach));
    Check(PlanMerge(Original.Profs, Import.Profs, Import.Numbered).Empty());
}

void PlanFileComesBack(std::string_view Bytes)
{
    const TPlanImport Import = ReadPlanCsv(Bytes);
    for (const TCsvError &Error : Import.Errors)
        Check(Error.Line >= 1 && Error.Values.size() == ValuesOf(Error.Problem));
    for (const TCsvError &Warning : Import.Warnings)
        Check(Warning.Line >= 1 && Warning.Values.size() == ValuesOf(Warning.Problem));
    if (!Import.Errors.empty()) {
        Check(Import.Profs.empty());
        return;
    }
    TProfModel Model;
    const TPlanMerge Merge = PlanMerge(Model.Profs, Import.Profs, Import.Numbered);
    Check(Merge.Changed.empty() && Merge.AddedProfs == Import.Profs.size());
    ApplyPlanMerge(Model.Profs, Model.CurProf, Model.CurFach, Merge);

    const TPlanImport Again = ReadPlanCsv(PlanToCsv(Model.Profs));
    Check(Again.Errors.empty());
    Check(Again.Profs == Merge.Added);
    Check(PlanMerge(Model.Profs, Again.Profs, Again.Numbered).Empty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *Data, std::size_t Size)
{
    const std::string_view Bytes(reinterpret_cast<const char *>(Data), Size);
    DataFileComesBack(Bytes);
    PlanFileComesBack(Bytes);
    return 0;
}
