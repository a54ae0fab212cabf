// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/FachFUnit.h"
#include "ui/ProfFUnit.h"

// The professor and the subject dialog as the program creates them, reachable through their
// globals for as long as this lives.
struct TEditDialogs
{
    TProfForm Prof;
    TFachForm Fach;

    TEditDialogs()
    {
        ProfForm = &Prof;
        FachForm = &Fach;
    }
    ~TEditDialogs()
    {
        ProfForm = nullptr;
        FachForm = nullptr;
    }
    TEditDialogs(const TEditDialogs &) = delete;
    TEditDialogs &operator=(const TEditDialogs &) = delete;
};
