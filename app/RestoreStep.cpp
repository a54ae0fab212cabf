// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/RestoreStep.h"

#include "model/ModelMemory.h"
#include "model/PlanValues.h"

#include <QCoreApplication>

#include <utility>

// Before is read from the model here, so the step must be built while the plan to be replaced is
// still in place.
TRestoreStep::TRestoreStep(TStepModel Model, std::vector<TProfValues> Plan, const QString &When)
    : TProfStep(Model, QCoreApplication::translate("TProfStep", "Stand vom %1 wiederhergestellt").arg(When)),
      Before(PlanValues(Model.Profs, Model.CurFach)), After(std::move(Plan))
{
}

int TRestoreStep::FirstRow() const
{
    // Called after ReplacePlan, so the count is that of the plan just put in, whichever direction
    // the step ran.
    return Model.Profs.Count() > 0 ? 0 : -1;
}

int TRestoreStep::Forward()
{
    ReplacePlan(Model.Profs, Model.CurProf, Model.CurFach, After);
    return FirstRow();
}

int TRestoreStep::Backward()
{
    ReplacePlan(Model.Profs, Model.CurProf, Model.CurFach, Before);
    return FirstRow();
}

TProfStep::TGrowth TRestoreStep::ForwardGrowth() const
{
    // One plan for the other, whole: what the version's plan takes less what the replaced one takes.
    std::int64_t Bytes = 0;
    // Sums are signed, as the restored plan may be the smaller one: 3 professors for 5 give a
    // count of -2, and undo checks the negated growth.
    for (const TProfValues &Prof : After)
        Bytes += static_cast<std::int64_t>(ProfMemory(Prof));
    for (const TProfValues &Prof : Before)
        Bytes -= static_cast<std::int64_t>(ProfMemory(Prof));
    return {Bytes, static_cast<std::int64_t>(After.size()) - static_cast<std::int64_t>(Before.size())};
}
