// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ProfSteps.h"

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
    FTouchedRow = Forward();
}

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
    Run([this] { return Forward(); });
}

void TProfStep::undo()
{
    Run([this] { return Backward(); });
}

TAddProfStep::TAddProfStep(TStepModel Model, TProfValues Prof)
    : TProfStep(Model, QCoreApplication::translate("TProfStep", "Professor %1 hinzugefügt").arg(Quoted(Prof.Name))),
      Prof(std::move(Prof)), Row(Model.Profs->Count())
{
}

int TAddProfStep::Forward()
{
    InsertProf(*Model.Profs, Model.CurProf, Model.CurFach, Row, Prof);
    return static_cast<int>(Row);
}

int TAddProfStep::Backward()
{
    RemoveProf(*Model.Profs, Model.CurProf, Model.CurFach, Row);
    return -1;
}

TEditProfStep::TEditProfStep(TStepModel Model, std::uint32_t Row, TProfValues Before, TProfValues After)
    : TProfStep(Model, QCoreApplication::translate("TProfStep", "Professor %1 bearbeitet").arg(Quoted(After.Name))),
      Row(Row), Before(std::move(Before)), After(std::move(After))
{
}

int TEditProfStep::Forward()
{
    Model.Profs->Select(static_cast<std::int32_t>(Row));
    ReplaceProf(*Model.CurProf, Model.CurFach, After.Name, After.Faecher);
    return static_cast<int>(Row);
}

int TEditProfStep::Backward()
{
    Model.Profs->Select(static_cast<std::int32_t>(Row));
    ReplaceProf(*Model.CurProf, Model.CurFach, Before.Name, Before.Faecher);
    return static_cast<int>(Row);
}

TDeleteProfStep::TDeleteProfStep(TStepModel Model, std::uint32_t Row, TProfValues Prof)
    : TProfStep(Model, QCoreApplication::translate("TProfStep", "Professor %1 gelöscht").arg(Quoted(Prof.Name))),
      Row(Row), Prof(std::move(Prof))
{
}

int TDeleteProfStep::Forward()
{
    RemoveProf(*Model.Profs, Model.CurProf, Model.CurFach, Row);
    return -1;
}

int TDeleteProfStep::Backward()
{
    InsertProf(*Model.Profs, Model.CurProf, Model.CurFach, Row, Prof);
    return static_cast<int>(Row);
}

TImportStep::TImportStep(TStepModel Model, TPlanMerge Merge, const QString &FileName)
    : TProfStep(Model, QCoreApplication::translate("TProfStep", "Import aus „%1“").arg(FileName)),
      Merge(std::move(Merge)), FirstAdded(Model.Profs->Count())
{
    Before = ValuesBeforeMerge(*Model.Profs, Model.CurFach, this->Merge);
}

int TImportStep::Touched() const
{
    return Merge.Changed.empty() ? static_cast<int>(FirstAdded) : static_cast<int>(Merge.Changed.front().Row);
}

int TImportStep::Forward()
{
    ApplyPlanMerge(*Model.Profs, Model.CurProf, Model.CurFach, Merge, Before);
    return Touched();
}

int TImportStep::Backward()
{
    UndoPlanMerge(*Model.Profs, Model.CurProf, Model.CurFach, Merge, Before);
    return Merge.Changed.empty() ? -1 : Touched();
}
