// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ProfSteps.h"

#include "model/ModelMemory.h"
#include "platform/Ansi.h"

#include <QCoreApplication>

#include <utility>

namespace {

QString Quoted(const std::string &Name)
{
    return QCoreApplication::translate("TProfStep", "„%1“").arg(platform::FromAnsi(Name));
}

} // namespace

TProfStep::TProfStep(TStepModel Model, const QString &Text) : Model(Model)
{
    setText(Text);
}

TProfStep::~TProfStep() = default;

void TProfStep::Apply()
{
    // The check comes before the change, and FApplied is set only once Forward has returned, so an
    // exception from either leaves the step marked as not applied.
    CheckGrowth(ForwardGrowth());
    FTouchedRow = Forward();
    FApplied = true;
}

void TProfStep::CheckGrowth(TGrowth Growth) const
{
    // A change that frees memory or keeps its size passes unchecked, so a deletion goes through
    // even when the model already stands at its limit.
    if (Growth.Bytes <= 0)
        return;
    const TDynaArray &Profs = Model.Profs;
    // The count is added in signed 64-bit numbers because Growth.Profs may be negative: 10
    // professors and a growth of -1 give 9, with no unsigned wrap in between.
    CheckModelMemory(ModelMemory(Profs) + static_cast<std::uint64_t>(Growth.Bytes),
                     static_cast<std::uint64_t>(std::int64_t(Profs.Count()) + Growth.Profs),
                     EModelTooBig::ChangeNotMade);
}

// An exception ends here, as redo and undo are called by the undo stack. OnRan is called after
// success and failure alike, when the touched row and any failure are already set, so the listener
// can read both.
template <class TFn> void TProfStep::Run(TFn Fn)
{
    try {
        FTouchedRow = Fn();
    } catch (...) {
        FTouchedRow = -1;
        FFailure = std::current_exception();
    }
    if (OnRan)
        OnRan(*this);
}

void TProfStep::redo()
{
    if (!std::exchange(FFirstRedoDone, true))
        return;
    Run([this] {
        // True after an undo that failed: the change is still in the model, so this redo leaves it
        // alone and reports no row.
        if (FApplied)
            return -1;
        CheckGrowth(ForwardGrowth());
        const int Row = Forward();
        FApplied = true;
        return Row;
    });
}

void TProfStep::undo()
{
    Run([this] {
        if (!FApplied)
            return -1;
        const TGrowth Growth = ForwardGrowth();
        // Undoing can grow the model too. A deletion that freed 800 bytes has the growth {-800,
        // -1}; negated, it is checked as {800, 1} before the professor is put back.
        CheckGrowth({-Growth.Bytes, -Growth.Profs});
        const int Row = Backward();
        FApplied = false;
        return Row;
    });
}

// The text is made in the base class initialiser, before Prof is moved into the member. Row is the
// count before the change, so the step must be built and applied with no other change to the array
// in between.
TAddProfStep::TAddProfStep(TStepModel Model, TProfValues Prof)
    : TProfStep(Model, QCoreApplication::translate("TProfStep", "Professor %1 hinzugefügt").arg(Quoted(Prof.Name))),
      Prof(std::move(Prof)), Row(Model.Profs.Count())
{
}

int TAddProfStep::Forward()
{
    InsertProf(Model.Profs, Model.CurProf, Model.CurFach, Row, Prof);
    return static_cast<int>(Row);
}

int TAddProfStep::Backward()
{
    RemoveProf(Model.Profs, Model.CurProf, Model.CurFach, Row);
    return -1;
}

TEditProfStep::TEditProfStep(TStepModel Model, std::uint32_t Row, TProfValues Before, TProfValues After)
    : TProfStep(Model, QCoreApplication::translate("TProfStep", "Professor %1 bearbeitet").arg(Quoted(After.Name))),
      Row(Row), Before(std::move(Before)), After(std::move(After))
{
}

TProfStep::TGrowth TAddProfStep::ForwardGrowth() const
{
    return {static_cast<std::int64_t>(ProfMemory(Prof)), 1};
}

int TEditProfStep::Forward()
{
    // ReplaceProf works on the professor CurProf points at, so Row is made current first; the
    // pointer is not kept, as records move when the array changes size.
    Model.Profs.Select(static_cast<std::int32_t>(Row));
    ReplaceProf(*Model.CurProf, Model.CurFach, After.Name, After.Faecher);
    return static_cast<int>(Row);
}

int TEditProfStep::Backward()
{
    Model.Profs.Select(static_cast<std::int32_t>(Row));
    ReplaceProf(*Model.CurProf, Model.CurFach, Before.Name, Before.Faecher);
    return static_cast<int>(Row);
}

TRenameProfStep::TRenameProfStep(TStepModel Model, std::uint32_t Row, std::string Before, std::string After)
    : TProfStep(Model, QCoreApplication::translate("TProfStep", "Umbenennen")), Row(Row), Before(std::move(Before)),
      After(std::move(After))
{
}

int TRenameProfStep::Forward()
{
    Model.Profs.Select(static_cast<std::int32_t>(Row));
    RenameProf(*Model.CurProf, After);
    return static_cast<int>(Row);
}

int TRenameProfStep::Backward()
{
    Model.Profs.Select(static_cast<std::int32_t>(Row));
    RenameProf(*Model.CurProf, Before);
    return static_cast<int>(Row);
}

TProfStep::TGrowth TRenameProfStep::ForwardGrowth() const
{
    // Only the name's share differs; the subjects count the same on both sides.
    return {static_cast<std::int64_t>(ProfMemory({After, {}})) - static_cast<std::int64_t>(ProfMemory({Before, {}})),
            0};
}

TDeleteProfStep::TDeleteProfStep(TStepModel Model, std::uint32_t Row, TProfValues Prof)
    : TProfStep(Model, QCoreApplication::translate("TProfStep", "Professor %1 gelöscht").arg(Quoted(Prof.Name))),
      Row(Row), Prof(std::move(Prof))
{
}

// Negative when the edit shortens the record: 300 bytes before and 250 after give -50, which redo
// lets through and undo checks as 50.
TProfStep::TGrowth TEditProfStep::ForwardGrowth() const
{
    return {static_cast<std::int64_t>(ProfMemory(After)) - static_cast<std::int64_t>(ProfMemory(Before)), 0};
}

int TDeleteProfStep::Forward()
{
    RemoveProf(Model.Profs, Model.CurProf, Model.CurFach, Row);
    return -1;
}

int TDeleteProfStep::Backward()
{
    InsertProf(Model.Profs, Model.CurProf, Model.CurFach, Row, Prof);
    return static_cast<int>(Row);
}

TProfStep::TGrowth TDeleteProfStep::ForwardGrowth() const
{
    return {-static_cast<std::int64_t>(ProfMemory(Prof)), -1};
}

TImportStep::TImportStep(TStepModel Model, TPlanMerge Merge, const QString &FileName)
    : TProfStep(Model, QCoreApplication::translate("TProfStep", "Import aus „%1“").arg(FileName)),
      Merge(std::move(Merge)), FirstAdded(Model.Profs.Count())
{
    // Read from the member, as the parameter has been moved from, and while the model still holds
    // the old values: undo and ForwardGrowth both depend on them.
    Before = ValuesBeforeMerge(Model.Profs, Model.CurFach, this->Merge);
}

int TImportStep::Touched() const
{
    // With rows 4 and 7 changed this is 4; with none changed and 10 professors before the import,
    // it is 10, the first one added.
    return Merge.Changed.empty() ? static_cast<int>(FirstAdded) : static_cast<int>(Merge.Changed.front().Row);
}

int TImportStep::Forward()
{
    ApplyPlanMerge(Model.Profs, Model.CurProf, Model.CurFach, Merge, Before);
    return Touched();
}

int TImportStep::Backward()
{
    UndoPlanMerge(Model.Profs, Model.CurProf, Model.CurFach, Merge, Before);
    // An import that only added professors leaves none of them after undo, so there is no row to
    // show.
    return Merge.Changed.empty() ? -1 : Touched();
}

TProfStep::TGrowth TImportStep::ForwardGrowth() const
{
    return {MergeGrowth(Merge, Before), static_cast<std::int64_t>(Merge.Added.size())};
}
