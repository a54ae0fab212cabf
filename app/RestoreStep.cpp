// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/RestoreStep.h"

#include "model/PlanValues.h"

#include <QCoreApplication>

#include <utility>

TRestoreStep::TRestoreStep(TStepModel Model, std::vector<TProfValues> Plan, const QString &When)
    : TProfStep(Model, QCoreApplication::translate("TProfStep", "Stand vom %1 wiederhergestellt").arg(When)),
      Before(PlanValues(*Model.Profs, Model.CurFach)), After(std::move(Plan))
{
}

int TRestoreStep::FirstRow() const
{
    return Model.Profs->Count() > 0 ? 0 : -1;
}

int TRestoreStep::Forward()
{
    ReplacePlan(*Model.Profs, Model.CurProf, Model.CurFach, After);
    return FirstRow();
}

int TRestoreStep::Backward()
{
    ReplacePlan(*Model.Profs, Model.CurProf, Model.CurFach, Before);
    return FirstRow();
}
