// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/ProfRec.h"

#include "model/Errors.h"
#include "system/GlobalMemory.h"

#include <cstring>
#include <new>

// Makes and releases the buffers and subject arrays that professor records own. Release runs from
// the inside out, each walk reaching its records through the cursor variable: a subject's strings,
// then the subject array, then the professor's name.
void AllocPChar(char *&P, std::string_view S)
{
    const std::string_view Text = S.substr(0, S.find('\0'));
    // Zero-filled, so the terminating zero is already there.
    auto *Buffer = static_cast<char *>(sys::GlobalAllocZero(Text.size() + 1));
    if (!Buffer)
        throw EOutOfMemory();
    if (!Text.empty())
        std::memcpy(Buffer, Text.data(), Text.size());
    // Set last, so P keeps its old value when the allocation throws.
    P = Buffer;
}

void StrDispose(char *&P)
{
    sys::GlobalFreeBlock(P);
    P = nullptr;
}

TDynaArray *NewFaecher(TFachRec *&CurFach)
{
    TDynaArray *Faecher = new (std::nothrow) TDynaArray(&CurFach);
    if (!Faecher)
        throw EOutOfMemory();
    return Faecher;
}

// CurFach must be the cursor variable Faecher was made with: the walk hands over each record
// through it.
void ReleaseFachStrings(TDynaArray &Faecher, TFachRec *&CurFach)
{
    Faecher.First();
    while (Faecher.Next()) {
        StrDispose(CurFach->Name);
        StrDispose(CurFach->Kuerzel);
    }
}

void ReleaseProfRec(TProfRec &Prof, TFachRec *&CurFach)
{
    if (Prof.Faecher)
        ReleaseFachStrings(*Prof.Faecher, CurFach);
    delete Prof.Faecher;
    Prof.Faecher = nullptr;
    StrDispose(Prof.Name);
}

void ReleaseProfs(TDynaArray &Profs, TProfRec *&CurProf, TFachRec *&CurFach)
{
    Profs.First();
    while (Profs.Next())
        ReleaseProfRec(*CurProf, CurFach);
}
