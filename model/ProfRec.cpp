#include "model/ProfRec.h"

#include "model/Errors.h"

#include <cstring>
#include <new>

void AllocPChar(char *&P, std::string_view S)
{
    char *Buffer = new (std::nothrow) char[S.size() + 1];
    if (!Buffer)
        throw EOutOfMemory();
    std::size_t Length = S.find('\0');
    if (Length == std::string_view::npos)
        Length = S.size();
    std::memcpy(Buffer, S.data(), Length);
    Buffer[Length] = '\0';
    P = Buffer;
}

void StrDispose(char *&P)
{
    delete[] P;
    P = nullptr;
}

TDynaArray *NewFaecher(TFachRec *&CurFach)
{
    TDynaArray *Faecher = new (std::nothrow) TDynaArray(&CurFach);
    if (!Faecher)
        throw EOutOfMemory();
    return Faecher;
}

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
