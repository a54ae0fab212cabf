// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/ProfRec.h"

// A model of its own, with the fields the main window keeps: the professor array and its two cursor
// variables, everything released on destruction. For what works on a model without the window: the
// command line, benchmarks, fuzzing and tests.
struct TProfModel
{
    TProfRec *CurProf = nullptr;
    TFachRec *CurFach = nullptr;
    TDynaArray Profs{&CurProf};

    TProfModel() = default;
    TProfModel(const TProfModel &) = delete;
    TProfModel &operator=(const TProfModel &) = delete;
    ~TProfModel() { ReleaseProfs(Profs, CurProf, CurFach); }
};
