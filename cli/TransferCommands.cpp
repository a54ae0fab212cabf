// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/TransferCommands.h"

#include "cli/Command.h"
#include "cli/CommandContext.h"
#include "cli/CommandFailed.h"
#include "cli/DataFileAccess.h"
#include "model/DataFile.h"
#include "model/DataFileState.h"
#include "model/Errors.h"
#include "model/ModelMemory.h"
#include "model/PlanCsv.h"
#include "model/ProfModel.h"
#include "output/ExportFile.h"
#include "output/ImportFile.h"
#include "output/ImportTexts.h"

#include <QFileInfo>

#include <limits>
#include <memory>
#include <vector>

namespace {

// The plan file of an import, checked; its errors end the command, all of them, one a line. What it
// takes though unusual is said on the standard error.
TImportFile ReadImport(TCommandContext &Context, const QString &FileName)
{
    TImportFile File = ReadImportFile(FileName, std::numeric_limits<std::size_t>::max());
    if (!File.Error.isEmpty())
        Fail(exImportErrors, File.Error);
    if (!File.Warnings.isEmpty())
        Context.PrintError(File.Warnings + '\n');
    return File;
}

// Ends the command when the data file could not take the merge: a fault of the import file.
void CheckMergeFits(const QString &FileName, const TDynaArray &Profs, const TPlanMerge &Merge)
{
    const QString Error = MergeLimitText(FileName, Profs, Merge, std::numeric_limits<std::size_t>::max());
    if (!Error.isEmpty())
        Fail(exImportErrors, Error);
}

QString MergeSentence(const QString &FileName, const TPlanMerge &Merge)
{
    return ImportSummary(QFileInfo(FileName).fileName(), Merge);
}

// Ends the import when the model with Merge made would take more memory than this machine allows:
// the file it saved would not load again. Before is from ValuesBeforeMerge.
void RefuseOverMemoryLimit(const TProfModel &Model, const TPlanMerge &Merge, const std::vector<TProfValues> &Before)
{
    const auto Need =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(ModelMemory(Model.Profs)) + MergeGrowth(Merge, Before));
    OrFail<EModelTooBig>(exImportErrors, [&] {
        CheckModelMemory(Need, Model.Profs.Count() + Merge.Added.size(), EModelTooBig::DataFileUnchanged);
    });
}

// Under the lock: the model and the state of the data file as they stand.
void LoadForMerge(TCommandContext &Context, TProfModel &Model, TDataFileState &State)
{
    // Read once as it stands, so that a damaged file is reported here and never copied aside.
    {
        TProfModel Check;
        ReadModel(Context, Check);
    }
    OrFail(exDataUnreadable, [&] { LoadDataFileAt(Context.DataPath, State, Model); });
}

void SaveMerge(TCommandContext &Context, TProfModel &Model, TDataFileState &State, const TPlanMerge &Merge,
               const std::vector<TProfValues> &Before)
{
    OrFail(exOutputFailed, [&] {
        ApplyPlanMerge(Model.Profs, Model.CurProf, Model.CurFach, Merge, Before);
        const TSaveResult Saved = SaveDataFileAt(Context.DataPath, State, Model, TSaveCause::Import);
        // Saved; the other version was kept aside.
        if (!Saved.KeptAside.empty())
            Context.PrintError(platform::KeptAsideOnSaveText(Context.DataPath, Saved.KeptAside) + '\n');
    });
}

// Merges the import File into the data file under its lock; the merge it made.
TPlanMerge MergeIntoDataFile(TCommandContext &Context, const QString &FileName, TImportFile File)
{
    const std::unique_ptr<TDataFileLock> Lock = LockForWriting(Context.DataPath);
    TProfModel Model;
    TDataFileState State;
    LoadForMerge(Context, Model, State);
    TPlanMerge Merge = PlanMerge(Model.Profs, std::move(File.Profs), File.Numbered);
    CheckMergeFits(FileName, Model.Profs, Merge);
    if (Merge.Empty())
        return Merge;
    const std::vector<TProfValues> Before = ValuesBeforeMerge(Model.Profs, Model.CurFach, Merge);
    RefuseOverMemoryLimit(Model, Merge, Before);
    // On a shared drive another machine may have taken the lock over while this one stood still
    // (a suspended job): then the file is no longer ours to write.
    if (Lock->State() == TDataFileLock::Held && !Lock->Renew())
        Fail(exInUse, Lock->Message());
    SaveMerge(Context, Model, State, Merge, Before);
    return Merge;
}

// What the import would do, said without changing anything.
void ProbeImport(TCommandContext &Context, const QString &FileName, TImportFile File)
{
    TProfModel Model;
    ReadModel(Context, Model);
    const TPlanMerge Merge = PlanMerge(Model.Profs, std::move(File.Profs), File.Numbered);
    CheckMergeFits(FileName, Model.Profs, Merge);
    RefuseOverMemoryLimit(Model, Merge, ValuesBeforeMerge(Model.Profs, Model.CurFach, Merge));
    Context.Print(MergeSentence(FileName, Merge) + '\n');
}

} // namespace

int ExportCommand(const TCommand &C, TCommandContext &Context)
{
    TProfModel Model;
    ReadModel(Context, Model);
    OrFail(exOutputFailed, [&] {
        const std::string Csv = PlanToCsv(Model.Profs);
        if (IsStandardOutput(C.At(0)))
            Context.WriteStandardOutput(Csv);
        else
            SaveFileSafely(C.At(0), Csv);
    });
    return exDone;
}

int ImportCommand(const TCommand &C, TCommandContext &Context)
{
    TImportFile File = ReadImport(Context, C.At(0));
    if (C.IsSet("probe")) {
        ProbeImport(Context, C.At(0), std::move(File));
        return exDone;
    }
    const TPlanMerge Merge = MergeIntoDataFile(Context, C.At(0), std::move(File));
    Context.Print(MergeSentence(C.At(0), Merge) + '\n');
    return exDone;
}
