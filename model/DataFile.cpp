// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/DataFile.h"

#include "model/DataFileState.h"
#include "model/Errors.h"
#include "system/ByteHash.h"
#include "system/FileError.h"
#include "system/FileReader.h"
#include "system/GlobalMemory.h"
#include "system/IdenticalCopy.h"
#include "system/MemoryLimit.h"
#include "system/NewFile.h"
#include "system/ReplacementFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ctime>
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

// What a string buffer or a small allocation costs beyond its bytes.
constexpr std::uint64_t AllocationOverhead = 16;

std::uint64_t BlockCost(std::uint64_t Records, std::uint64_t RecSize)
{
    return Records == 0 ? 0 : ((Records + 99) / 100) * 100 * RecSize + AllocationOverhead;
}

// What a professor takes besides its subjects: its record, its subject array and its name.
std::uint64_t ProfCost(std::uint64_t NameLength)
{
    return sizeof(TProfRec) + sizeof(TDynaArray) + NameLength + 1 + 2 * AllocationOverhead;
}

// What a subject takes: its record and both strings with their terminating zeros.
std::uint64_t FachCost(std::uint64_t NameLength, std::uint64_t KuerzelLength)
{
    return NameLength + KuerzelLength + 2 + 2 * AllocationOverhead + sizeof(TFachRec);
}

// The bytes a string keeps in the model: AllocPChar stops at a zero byte.
std::uint64_t StoredLength(std::string_view S)
{
    return std::min(S.size(), S.find('\0'));
}

const std::uint64_t MiB = std::uint64_t(1) << 20;

// 1234567 as "1.234.567".
std::string Grouped(std::uint64_t Value)
{
    std::string Digits = std::to_string(Value);
    for (std::size_t At = Digits.size(); At > 3; At -= 3)
        Digits.insert(At - 3, 1, '.');
    return Digits;
}

// Bytes as the user reads them: in MB, below 10 MB in KB; rounded up or down.
std::string MemoryText(std::uint64_t Bytes, bool Up)
{
    const std::uint64_t Unit = Bytes >= 10 * MiB ? MiB : 1024;
    return Grouped((Bytes + (Up ? Unit - 1 : 0)) / Unit) + (Unit == MiB ? " MB" : " KB");
}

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
void ReadProfs(TDataReader &F, TDynaArray &Profs, TFachRec *&CurFach)
{
    const std::uint64_t Limit = sys::ModelMemoryLimit();
    const TLayout L = Survey(F, Limit);
    if (L.Memory > Limit)
        throw EModelTooBig(std::string(OutOfMemoryText()) + ": der Inhalt bräuchte mehr als die " +
                               MemoryText(Limit, false) + ", die dieser Rechner dem Programm erlaubt",
                           L.Memory, Limit, L.Profs);
    ReadLaidOut(F, L, Profs, CurFach);
}

std::string Timestamp()
{
    std::time_t Now = std::time(nullptr);
    std::tm Local{};
    localtime_r(&Now, &Local);
    char Text[32];
    std::strftime(Text, sizeof Text, "%Y%m%d-%H%M%S", &Local);
    return Text;
}

// The cause of a failure in the words the user is shown: the standard library names its own
// exceptions for programmers.
std::string CauseOf(const std::exception &E)
{
    if (dynamic_cast<const std::bad_alloc *>(&E) || dynamic_cast<const std::length_error *>(&E))
        return OutOfMemoryText();
    return E.what();
}

// Keeps the unreadable file's bytes, with the file's permission bits, under a name of their own
// before any save can replace the file. A copy already made of the same bytes, at an earlier start,
// is kept as it is and named again, so that the same damaged file does not fill the directory.
// The bytes are copied from the open file File, which need not fit in memory.
[[noreturn]] void ThrowKeptAside(const std::string &Path, const sys::TFileReader &File, const std::string &Cause)
{
    const std::string Prefix = Path + ".damaged-";
    std::string Copy;
    try {
        Copy = sys::FindFileHolding(Prefix, File.Fd(), File.Size());
        if (Copy.empty())
            Copy = sys::CopyToNewFile(Prefix + Timestamp(), File.Fd(), File.Size(), sys::PermissionsOf(Path, 0600));
    } catch (const std::exception &E) {
        throw EDataFileNotPreserved(Cause + ". Die Datendatei konnte nicht beiseitegelegt werden (" + CauseOf(E) +
                                    "), darum werden Änderungen nicht darüber gespeichert");
    }
    // Quoted, so that the full stop of the error box does not stick to the name.
    throw EInOutError(Cause + ". Die Datendatei wurde unverändert nach „" + Copy + "“ kopiert");
}

[[noreturn]] void ThrowNotRead(const std::string &Path, const std::string &Cause)
{
    throw EDataFileNotPreserved("Die Datei „" + Path + "“ kann nicht gelesen werden: " + Cause +
                                ". Änderungen werden nicht darüber gespeichert");
}

// A file this large is not read to its end just to tell, at a save, a file merely touched from one
// rewritten: a load reads it only as far as its entries go.
constexpr std::uint64_t HashedSizeLimit = 16u << 20;

// Adds to State the hash of all the bytes of the file the load read, which takes reading only what
// the load left unread. A read that fails leaves the hash unknown: the file then counts as the same
// version only under the same identity.
void RememberBytes(TDataFileState &State, sys::TFileReader &File)
{
    if (File.Size() > HashedSizeLimit)
        return;
    try {
        State.RememberHash(File.HashToEnd());
    } catch (const sys::EFileError &) {
    }
}

// Copies the file at Path aside when it is not the version State remembers, so that the save about
// to replace it loses nothing; returns the copy's name, or an empty string. The same bytes under a
// new time or a new inode are the same version. Throws EFileError when the file cannot be read or
// copied: the save must then not go on.
std::string KeepOtherVersion(const std::string &Path, const TDataFileState &State)
{
    sys::TFileIdentity Now;
    if (!sys::IdentityOf(Path, Now) || !State.MayBeOther(Now))
        return {};
    sys::TFileReader File;
    if (!File.Open(Path))
        return {};
    if (const auto Hash = State.HashOfVersion(File.Size()); Hash && sys::HashOf(File.Fd(), File.Size()) == *Hash)
        return {};
    return sys::CopyToNewFile(Path + ".changed-" + Timestamp(), File.Fd(), File.Size(), sys::PermissionsOf(Path, 0600));
}

// Writes the professors of Profs as the data file holds them; the caller flushes F.
void WriteProfs(TDataWriter &F, TDynaArray &Profs, TProfRec *&CurProf, TFachRec *&CurFach)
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

std::string DataFilePath(const std::string &ProgDir)
{
    return ProgDir + "options.dat";
}

void DecodeProfs(std::string_view Bytes, TDynaArray &Profs, TFachRec *&CurFach)
{
    TDataReader F(Bytes);
    ReadProfs(F, Profs, CurFach);
}

std::string EncodeProfs(TDynaArray &Profs, TProfRec *&CurProf, TFachRec *&CurFach)
{
    std::string Bytes;
    TDataWriter F([&Bytes](std::string_view Piece) { Bytes.append(Piece); });
    WriteProfs(F, Profs, CurProf, CurFach);
    F.Flush();
    return Bytes;
}

void LoadDataFile(const std::string &ProgDir, TDataFileState &State, TDynaArray &Profs, TProfRec *&CurProf,
                  TFachRec *&CurFach)
{
    LoadDataFileAt(DataFilePath(ProgDir), State, Profs, CurProf, CurFach);
}

TSaveResult SaveDataFile(const std::string &ProgDir, TDataFileState &State, TDynaArray &Profs, TProfRec *&CurProf,
                         TFachRec *&CurFach, TSaveCause Cause)
{
    return SaveDataFileAt(DataFilePath(ProgDir), State, Profs, CurProf, CurFach, Cause);
}

void LoadDataFileAt(const std::string &Path, TDataFileState &State, TDynaArray &Profs, TProfRec *&, TFachRec *&CurFach)
{
    sys::TFileReader File;
    // A file that is not a regular one, or that cannot be opened, is as unread as one the system
    // refuses to give: nothing of it can be copied aside, so it must not be saved over either.
    try {
        if (!File.Open(Path)) {
            State.RememberMissing();
            return;
        }
        State.Remember(sys::IdentityOf(File.Fd()));
    } catch (const std::exception &E) {
        ThrowNotRead(Path, CauseOf(E));
    }
    try {
        TDataReader F(File);
        ReadProfs(F, Profs, CurFach);
        RememberBytes(State, File);
    } catch (const EModelTooBig &E) {
        // Too big for this machine, not damaged: it stays as it is, and no copy fills the disk.
        throw EDataFileTooBig(DataFileTooBigText(Path, E.Limit));
    } catch (const sys::EFileError &E) {
        ThrowNotRead(Path, E.what());
    } catch (const std::exception &E) {
        RememberBytes(State, File);
        ThrowKeptAside(Path, File, CauseOf(E));
    }
}

TSaveResult SaveDataFileAt(const std::string &Path, TDataFileState &State, TDynaArray &Profs, TProfRec *&CurProf,
                           TFachRec *&CurFach, TSaveCause Cause)
{
    std::string Other;
    std::string Version;
    std::uint64_t Written = 0;
    try {
        Other = KeepOtherVersion(Path, State);
        Version = KeepVersionBeforeSave(Path, Cause);
        sys::TReplacementFile File(Path);
        sys::TByteHash Hash;
        TDataWriter F([&File, &Hash, &Written](std::string_view Piece) {
            Hash.Add(Piece);
            File.Write(Piece);
            Written += Piece.size();
        });
        WriteProfs(F, Profs, CurProf, CurFach);
        F.Flush();
        File.Commit();
        State.Remember(File.Committed());
        State.RememberHash(Hash.Get());
    } catch (const sys::EFileError &E) {
        DropVersionOfFailedSave(Path, Version);
        throw EInOutError("Die Datei „" + Path + "“ kann nicht gespeichert werden: " + E.what());
    } catch (const std::exception &E) {
        DropVersionOfFailedSave(Path, Version);
        // No memory for a buffer (the copy of a version changed elsewhere needs one): the file stays as it was.
        throw EInOutError("Die Datei „" + Path + "“ kann nicht gespeichert werden: " + CauseOf(E));
    }
    if (!Version.empty())
        ThinVersions(Path, Written);
    if (Other.empty())
        return {};
    return {Other, "Gespeichert. Die Datei „" + Path +
                       "“ war inzwischen außerhalb des Programms geändert worden; diese Fassung liegt jetzt "
                       "unverändert in „" +
                       Other + "“"};
}

std::uint64_t ModelMemory(const TDynaArray &Profs)
{
    std::uint64_t Memory = 0;
    for (std::uint32_t I = 0; I < Profs.Count(); ++I) {
        const TProfRec &Prof = ProfAt(Profs, I);
        Memory += ProfCost(std::strlen(Prof.Name));
        const TDynaArray &Faecher = *Prof.Faecher;
        for (std::uint32_t J = 0; J < Faecher.Count(); ++J) {
            const TFachRec &Fach = FachAt(Faecher, J);
            Memory += FachCost(std::strlen(Fach.Name), std::strlen(Fach.Kuerzel));
        }
        Memory += BlockCost(Faecher.Count(), sizeof(TFachRec));
    }
    return Memory;
}

std::uint64_t ProfMemory(const TProfValues &Prof)
{
    std::uint64_t Memory = ProfCost(StoredLength(Prof.Name)) + BlockCost(Prof.Faecher.size(), sizeof(TFachRec));
    for (const TFachValues &Fach : Prof.Faecher)
        Memory += FachCost(StoredLength(Fach.Name), StoredLength(Fach.Kuerzel));
    return Memory;
}

void CheckModelMemory(std::uint64_t Need, std::uint64_t Profs, const std::string &Outcome)
{
    const std::uint64_t Limit = sys::ModelMemoryLimit();
    if (Need <= Limit)
        return;
    throw EModelTooBig(std::string(OutOfMemoryText()) + ": der Plan mit " + Grouped(Profs) +
                           " Professoren bräuchte etwa " + MemoryText(Need, true) + ", mehr als die " +
                           MemoryText(Limit, false) + ", die dieser Rechner dem Programm erlaubt" + Outcome,
                       Need, Limit, Profs);
}

std::string DataFileTooBigText(const std::string &Path, std::uint64_t Limit)
{
    return "Die Datei „" + Path + "“ ist zu groß für diesen Rechner: ihr Inhalt bräuchte mehr als die " +
           MemoryText(Limit, false) + " Arbeitsspeicher, die er dem Programm erlaubt. Sie wird nicht geöffnet, " +
           "und nichts wird darüber gespeichert";
}

TDataCounts CountDataFileAt(const std::string &Path)
{
    TDataCounts Counts;
    try {
        sys::TFileReader File;
        if (!File.Open(Path)) {
            Counts.Problem = "Die Datei fehlt";
            return Counts;
        }
        Counts.Size = File.Size();
        TDataReader F(File);
        const std::uint64_t Limit = sys::ModelMemoryLimit();
        const TLayout L = Survey(F, Limit);
        Counts.Profs = L.Profs;
        Counts.Faecher = L.AllFaecher;
        if (L.Memory > Limit)
            Counts.Problem = DataFileTooBigText(Path, Limit);
        else
            Counts.Problem = L.Cause;
    } catch (const std::exception &E) {
        Counts.Problem = CauseOf(E);
    }
    return Counts;
}
