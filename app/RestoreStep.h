// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/ProfSteps.h"
#include "model/FachValues.h"

#include <QString>

#include <vector>

// "Wiederherstellen" in the window of earlier versions: the whole plan replaced by that of a version,
// as one step. It keeps both plans as values; undo gives back the plan it replaced, professor for
// professor in its order, so that the saved file is the same to the byte.
class TRestoreStep : public TProfStep
{
public:
    // Plan is the version's plan, When how the step names it ("15.12.2026 14:02"). The plan of Model
    // as it is now is kept for undo.
    TRestoreStep(TStepModel Model, std::vector<TProfValues> Plan, const QString &When);
    // The save after the step keeps the plan it replaced as a version.
    TSaveCause SaveCause() const override { return TSaveCause::Restore; }

protected:
    int Forward() override;
    int Backward() override;
    TGrowth ForwardGrowth() const override;

private:
    // The first row, or -1 for an empty plan: the list has no single professor the step touched.
    int FirstRow() const;

    std::vector<TProfValues> Before;
    std::vector<TProfValues> After;
};
