// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/DataFileFormat.h"

#include "model/Errors.h"
#include "model/ModelMemory.h"
#include "system/GlobalMemory.h"
#include "system/MemoryLimit.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

const char *const ReadBeyondEnd = "Read beyond end of file";

// Numbers are stored least significant byte first, whatever the host's byte order.
std::int32_t DecodeInt32(const char *P)
{
    std::uint32_t Value = 0;
    for (int I = 3; I >= 0; --I)
        Value = (Value << 8) | static_cast<unsigned char>(P[I]);
    return static_cast<std::int32_t>(Value);
}

// The bytes of the data file, consumed from the front: from the open file itself, or from memory.
// Every read is checked against what is left, before anything is made of it.
class TDataReader
{
public:
    explicit TDataReader(std::string_view Bytes) : Bytes(Bytes) {}
    explicit TDataReader(sys::TFileReader &File) : File(&File) {}

    std::uint64_t Left() const { return File ? File->Left() : Bytes.size() - Pos; }
    // Throws EInOutError "Read beyond end of file" when fewer than 4 bytes are left.
    std::int32_t ReadInt32() { return DecodeInt32(ReadBytes(4).data()); }
    // The next Length bytes; the view lasts until the next read. Length is at most
    // TFileReader::BufferSize unless the bytes come from memory.
    std::string_view ReadBytes(std::size_t Length)
    {
        if (Length > Left())
            throw EInOutError(ReadBeyondEnd);
        std::string_view Result;
        if (File) {
            if (!File->Read(Length, Result))
                throw EInOutError(ReadBeyondEnd);
            return Result;
        }
        Result = Bytes.substr(Pos, Length);
        Pos += Length;
        return Result;
    }
    void Skip(std::uint64_t Length)
    {
        if (Length > Left() || (File && !File->Skip(Length)))
            throw EInOutError(ReadBeyondEnd);
        if (!File)
            Pos += static_cast<std::size_t>(Length);
    }
    // Back to the first byte, for the second pass of a load.
    void Rewind()
    {
        if (File)
            File->Rewind();
        Pos = 0;
    }
    bool FromMemory() const { return !File; }

private:
    sys::TFileReader *File = nullptr;
    std::string_view Bytes;
    std::size_t Pos = 0;
};

// The new contents of the data file, gathered in a small buffer and handed on to Sink in large
// pieces; Flush hands on the rest. A failing Sink throws, and the writing stops there.
class TDataWriter
{
public:
    using TSink = std::function<void(std::string_view Bytes)>;

    explicit TDataWriter(TSink Sink) : Sink(std::move(Sink)) {}
    void WriteInt32(std::int32_t Value)
    {
        auto Bits = static_cast<std::uint32_t>(Value);
        const char Le[4] = {static_cast<char>(Bits), static_cast<char>(Bits >> 8), static_cast<char>(Bits >> 16),
                            static_cast<char>(Bits >> 24)};
        WriteBytes(std::string_view(Le, 4));
    }
    void WriteBytes(std::string_view Data)
    {
        if (Data.size() > sizeof Buffer - Used) {
            Flush();
            if (Data.size() > sizeof Buffer) {
                Sink(Data);
                return;
            }
        }
        std::memcpy(Buffer + Used, Data.data(), Data.size());
        Used += Data.size();
    }
    void Flush()
    {
        if (Used > 0)
            Sink(std::string_view(Buffer, Used));
        Used = 0;
    }

private:
    TSink Sink;
    std::size_t Used = 0;
    char Buffer[64 * 1024];
};

// Writes S as a counted string.
void WriteFileString(TDataWriter &F, std::string_view S)
{
    if (S.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw EInOutError("Text zu lang für die Datendatei");
    F.WriteInt32(static_cast<std::int32_t>(S.size()));
    F.WriteBytes(S);
}

// Reads the length of a counted string. A negative length, or one longer than what is left of the
// file, throws EInOutError before any buffer is made.
std::uint32_t ReadStringLength(TDataReader &F)
{
    std::int32_t Length = F.ReadInt32();
    if (Length < 0)
        throw EInOutError("Ungültige Textlänge " + std::to_string(Length) + " in der Datendatei");
    if (static_cast<std::uint64_t>(Length) > F.Left())
        throw EInOutError(ReadBeyondEnd);
    return static_cast<std::uint32_t>(Length);
}

struct TStringBuffer
{
    char *P = nullptr;
    ~TStringBuffer() { StrDispose(P); }
    char *Release()
    {
        char *Result = P;
        P = nullptr;
        return Result;
    }
};

// Reads one counted string into a new buffer of Buf. A string longer than the reader's buffer
// passes through a scratch buffer from the replaceable allocator, which is checked as any other.
void ReadCountedString(TDataReader &F, TStringBuffer &Buf)
{
    const std::uint32_t Length = ReadStringLength(F);
    if (F.FromMemory() || Length <= sys::TFileReader::BufferSize) {
        AllocPChar(Buf.P, F.ReadBytes(Length));
        return;
    }
    std::basic_string<char, std::char_traits<char>, sys::TGlobalAllocator<char>> Scratch;
    Scratch.reserve(Length);
    for (std::uint32_t Done = 0; Done < Length;) {
        const std::size_t Piece = std::min<std::size_t>(Length - Done, sys::TFileReader::BufferSize);
        Scratch.append(F.ReadBytes(Piece));
        Done += static_cast<std::uint32_t>(Piece);
    }
    AllocPChar(Buf.P, Scratch);
}

// What the first pass of a load finds: how many records the second makes, so that each record array
// gets its block at once, and what the model will cost in memory before any of it is made.
struct TLayout
{
    std::uint32_t Profs = 0;       // professors whose names are complete
    std::uint32_t LastFaecher = 0; // complete subjects of the last of them
    std::uint64_t AllFaecher = 0;  // complete subjects of all of them
    std::uint64_t Memory = 0;      // bytes the model will take, roughly
    std::string Cause;             // why the file ends early; empty when it holds what its counts call for
};

// Walks the file as a load reads it, reading counts and lengths only and passing over the bytes of
// strings. Stops at the first thing that cannot be read, or when the model would outgrow Limit.
TLayout Survey(TDataReader &F, std::uint64_t Limit)
{
    TLayout L;
    std::uint64_t Faecher = 0;
    try {
        const std::int32_t ProfCount = F.ReadInt32();
        for (std::int32_t I = 0; I < ProfCount && L.Memory <= Limit; ++I) {
            const std::uint32_t NameLength = ReadStringLength(F);
            F.Skip(NameLength);
            L.Memory += BlockCost(Faecher, sizeof(TFachRec));
            Faecher = 0;
            ++L.Profs;
            L.LastFaecher = 0;
            L.Memory += ProfCost(NameLength);
            const std::int32_t FachCount = F.ReadInt32();
            for (std::int32_t J = 0; J < FachCount && L.Memory <= Limit; ++J) {
                const std::uint32_t FachNameLength = ReadStringLength(F);
                F.Skip(FachNameLength);
                const std::uint32_t KuerzelLength = ReadStringLength(F);
                F.Skip(KuerzelLength);
                F.Skip(12);
                ++L.LastFaecher;
                ++L.AllFaecher;
                ++Faecher;
                L.Memory += FachCost(FachNameLength, KuerzelLength);
            }
        }
        L.Memory += BlockCost(Faecher, sizeof(TFachRec));
    } catch (const EInOutError &E) {
        L.Cause = E.what();
    }
    return L;
}

// Reads one subject entry completely before it becomes a record, so that a file ending
// inside it leaves no half-filled subject behind.
void ReadFach(TDataReader &F, TDynaArray &Faecher)
{
    TStringBuffer NameBuf, KuerzelBuf;
    ReadCountedString(F, NameBuf);
    ReadCountedString(F, KuerzelBuf);
    std::int32_t Semester = F.ReadInt32();
    std::int32_t StartJahr = F.ReadInt32();
    std::int32_t Interval = F.ReadInt32();

    auto *Fach = static_cast<TFachRec *>(Faecher.Add());
    Fach->Name = NameBuf.Release();
    Fach->Kuerzel = KuerzelBuf.Release();
    Fach->Semester = Semester;
    Fach->StartJahr = StartJahr;
    Fach->Interval = Interval;
}

// Gives Array the block for Records records until the guard goes, whether or not they all came.
class TReserved
{
public:
    TReserved(TDynaArray &Array, std::uint32_t Records) : Array(Array)
    {
        if (!Array.Reserve(Records))
            throw EOutOfMemory();
    }
    ~TReserved() { Array.EndReserve(); }
    TReserved(const TReserved &) = delete;
    TReserved &operator=(const TReserved &) = delete;

private:
    TDynaArray &Array;
};

// Adds the professor as soon as its name is read, with an empty subject array, so the
// record is whole whatever happens to its subjects later. Reads at most MaxFaecher subjects.
void ReadProf(TDataReader &F, TDynaArray &Profs, TFachRec *&CurFach, std::uint32_t MaxFaecher)
{
    TStringBuffer NameBuf;
    ReadCountedString(F, NameBuf);
    std::unique_ptr<TDynaArray> Faecher(NewFaecher(CurFach));
    auto *Prof = static_cast<TProfRec *>(Profs.Add());
    Prof->Name = NameBuf.Release();
    Prof->Faecher = Faecher.release();

    std::int32_t FachCount = F.ReadInt32();
    const std::uint32_t Count = std::min<std::uint32_t>(static_cast<std::uint32_t>(std::max(FachCount, 0)), MaxFaecher);
    // Every subject takes at least 20 bytes: a count the rest of the file cannot hold gets no block of its size.
    const TReserved Block(*Prof->Faecher, static_cast<std::uint32_t>(std::min<std::uint64_t>(Count, F.Left() / 20)));
    for (std::uint32_t I = 0; I < Count; ++I)
        ReadFach(F, *Prof->Faecher);
}

// Reads the professors L found, each record array in one block, then throws what L found wrong.
void ReadLaidOut(TDataReader &F, const TLayout &L, TDynaArray &Profs, TFachRec *&CurFach)
{
    F.Rewind();
    if (L.Profs == 0 && !L.Cause.empty())
        throw EInOutError(L.Cause);
    F.ReadInt32();
    const TReserved Block(Profs, L.Profs);
    for (std::uint32_t I = 0; I < L.Profs; ++I) {
        const bool Last = I + 1 == L.Profs && !L.Cause.empty();
        ReadProf(F, Profs, CurFach, Last ? L.LastFaecher : UINT32_MAX);
    }
    if (!L.Cause.empty())
        throw EInOutError(L.Cause);
}

// Reads the professors F holds into Profs: a first pass counts them, a second makes them.
void ReadAll(TDataReader &F, TDynaArray &Profs, TFachRec *&CurFach)
{
    const std::uint64_t Limit = sys::ModelMemoryLimit();
    const TLayout L = Survey(F, Limit);
    if (L.Memory > Limit)
        throw EModelTooBig(L.Memory, Limit, L.Profs, EModelTooBig::NotLoaded);
    ReadLaidOut(F, L, Profs, CurFach);
}

// Writes the professors of Profs as the data file holds them; the caller flushes F.
void WriteAll(TDataWriter &F, TDynaArray &Profs, TProfRec *&CurProf, TFachRec *&CurFach)
{
    F.WriteInt32(static_cast<std::int32_t>(Profs.Count()));
    Profs.First();
    while (Profs.Next()) {
        TDynaArray &Faecher = *CurProf->Faecher;
        WriteFileString(F, CurProf->Name);
        F.WriteInt32(static_cast<std::int32_t>(Faecher.Count()));
        Faecher.First();
        while (Faecher.Next()) {
            WriteFileString(F, CurFach->Name);
            WriteFileString(F, CurFach->Kuerzel);
            F.WriteInt32(CurFach->Semester);
            F.WriteInt32(CurFach->StartJahr);
            F.WriteInt32(CurFach->Interval);
        }
    }
}

} // namespace

void WriteProfs(const TByteSink &Sink, TDynaArray &Profs, TProfRec *&CurProf, TFachRec *&CurFach)
{
    TDataWriter F(Sink);
    WriteAll(F, Profs, CurProf, CurFach);
    F.Flush();
}

std::string EncodeProfs(TDynaArray &Profs, TProfRec *&CurProf, TFachRec *&CurFach)
{
    std::string Bytes;
    WriteProfs([&Bytes](std::string_view Piece) { Bytes.append(Piece); }, Profs, CurProf, CurFach);
    return Bytes;
}

std::string EncodeProfs(TProfModel &Model)
{
    return EncodeProfs(Model.Profs, Model.CurProf, Model.CurFach);
}

void ReadProfs(sys::TFileReader &File, TDynaArray &Profs, TFachRec *&CurFach)
{
    TDataReader F(File);
    ReadAll(F, Profs, CurFach);
}

void DecodeProfs(std::string_view Bytes, TDynaArray &Profs, TFachRec *&CurFach)
{
    TDataReader F(Bytes);
    ReadAll(F, Profs, CurFach);
}

void DecodeProfs(std::string_view Bytes, TProfModel &Model)
{
    DecodeProfs(Bytes, Model.Profs, Model.CurFach);
}

TDataCounts CountDataFileAt(const std::string &Path)
{
    TDataCounts Counts;
    try {
        sys::TFileReader File;
        if (!File.Open(Path)) {
            Counts.Problem = TFileProblem{TFileProblem::Missing, Path};
            return Counts;
        }
        Counts.Size = File.Size();
        TDataReader F(File);
        const std::uint64_t Limit = sys::ModelMemoryLimit();
        const TLayout L = Survey(F, Limit);
        Counts.Profs = L.Profs;
        Counts.Faecher = L.AllFaecher;
        if (L.Memory > Limit)
            Counts.Problem = TFileProblem::TooBigFile(Path, Limit);
        else if (!L.Cause.empty())
            Counts.Problem = TFileProblem{TFileProblem::Plain, Path, L.Cause};
    } catch (const std::exception &E) {
        Counts.Problem = TFileProblem{TFileProblem::Plain, Path, CauseText(E)};
    }
    return Counts;
}
