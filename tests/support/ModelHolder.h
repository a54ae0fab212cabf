#pragma once

#include "model/ProfRec.h"

// The main window's model fields on their own, released on destruction. Used where Qt is not
// at hand (benchmarks, fuzzing); tests use TModelFixture, which builds on it.
struct TModelHolder
{
    TProfRec *CurProf = nullptr;
    TFachRec *CurFach = nullptr;
    TDynaArray Profs{&CurProf};

    TModelHolder() = default;
    TModelHolder(const TModelHolder &) = delete;
    TModelHolder &operator=(const TModelHolder &) = delete;
    ~TModelHolder() { ReleaseProfs(Profs, CurProf, CurFach); }
};
