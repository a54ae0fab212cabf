#include "model/DataFile.h"

#include "model/Errors.h"
#include "system/ByteFile.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>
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

// The data file read into memory, consumed from the front. Every read is checked.
class TDataReader
{
public:
    explicit TDataReader(std::string_view Bytes) : Bytes(Bytes) {}
    // Throws EInOutError "Read beyond end of file" when fewer than 4 bytes are left.
    std::int32_t ReadInt32() { return DecodeInt32(ReadBytes(4).data()); }
    std::string_view ReadBytes(std::size_t Length)
    {
        if (Length > Bytes.size() - Pos)
            throw EInOutError(ReadBeyondEnd);
        std::string_view Result = Bytes.substr(Pos, Length);
        Pos += Length;
        return Result;
    }

private:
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
        throw EInOutError("String too long for the data file");
    F.WriteInt32(static_cast<std::int32_t>(S.size()));
    F.WriteBytes(S);
}

// Reads one counted string and returns a view of its bytes inside the reader's buffer. A negative
// length, or one longer than what is left of the file, throws EInOutError before any buffer is made.
std::string_view ReadCountedString(TDataReader &F)
{
    std::int32_t Length = F.ReadInt32();
    if (Length < 0)
        throw EInOutError("Invalid string length " + std::to_string(Length) + " in data file");
    return F.ReadBytes(static_cast<std::size_t>(Length));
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

// Reads one subject entry completely before it becomes a record, so that a file ending
// inside it leaves no half-filled subject behind.
void ReadFach(TDataReader &F, TDynaArray &Faecher)
{
    std::string_view Name = ReadCountedString(F);
    std::string_view Kuerzel = ReadCountedString(F);
    std::int32_t Semester = F.ReadInt32();
    std::int32_t StartJahr = F.ReadInt32();
    std::int32_t Interval = F.ReadInt32();

    TStringBuffer NameBuf, KuerzelBuf;
    AllocPChar(NameBuf.P, Name);
    AllocPChar(KuerzelBuf.P, Kuerzel);
    auto *Fach = static_cast<TFachRec *>(Faecher.Add());
    Fach->Name = NameBuf.Release();
    Fach->Kuerzel = KuerzelBuf.Release();
    Fach->Semester = Semester;
    Fach->StartJahr = StartJahr;
    Fach->Interval = Interval;
}

// Adds the professor as soon as its name is read, with an empty subject array, so the
// record is whole whatever happens to its subjects later.
void ReadProf(TDataReader &F, TDynaArray &Profs, TFachRec *&CurFach)
{
    std::string_view Name = ReadCountedString(F);
    TStringBuffer NameBuf;
    AllocPChar(NameBuf.P, Name);
    std::unique_ptr<TDynaArray> Faecher(NewFaecher(CurFach));
    auto *Prof = static_cast<TProfRec *>(Profs.Add());
    Prof->Name = NameBuf.Release();
    Prof->Faecher = Faecher.release();

    std::int32_t FachCount = F.ReadInt32();
    for (std::int32_t I = 0; I < FachCount; ++I)
        ReadFach(F, *Prof->Faecher);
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
        return "Not enough memory";
    return E.what();
}

// Keeps the unreadable file's bytes, with the file's permission bits, under a name of their own
// before any save can replace the file. A copy already made of the same bytes, at an earlier start,
// is kept as it is and named again, so that the same damaged file does not fill the directory.
[[noreturn]] void ThrowKeptAside(const std::string &Path, std::string_view Bytes, const std::string &Cause)
{
    const std::string Prefix = Path + ".damaged-";
    std::string Copy;
    try {
        Copy = platform::FindFileHolding(Prefix, Bytes);
        if (Copy.empty())
            Copy = platform::WriteNewFile(Prefix + Timestamp(), Bytes, platform::PermissionsOf(Path, 0600));
    } catch (const std::exception &E) {
        throw EDataFileNotPreserved(Cause + ". The data file could not be copied aside (" + CauseOf(E) +
                                    "), so changes will not be saved over it");
    }
    // Quoted, so that the full stop of the error box does not stick to the name.
    throw EInOutError(Cause + ". The data file was copied unchanged to \"" + Copy + "\"");
}

[[noreturn]] void ThrowNotRead(const std::string &Path, const std::string &Cause)
{
    throw EDataFileNotPreserved("Cannot read \"" + Path + "\": " + Cause + ". Changes will not be saved over it");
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
    std::int32_t ProfCount = F.ReadInt32();
    for (std::int32_t I = 0; I < ProfCount; ++I)
        ReadProf(F, Profs, CurFach);
}

std::string EncodeProfs(TDynaArray &Profs, TProfRec *&CurProf, TFachRec *&CurFach)
{
    std::string Bytes;
    TDataWriter F([&Bytes](std::string_view Piece) { Bytes.append(Piece); });
    WriteProfs(F, Profs, CurProf, CurFach);
    F.Flush();
    return Bytes;
}

void LoadDataFile(const std::string &ProgDir, TDynaArray &Profs, TProfRec *&, TFachRec *&CurFach)
{
    const std::string Path = DataFilePath(ProgDir);
    platform::TFileBytes Bytes;
    // A file too large for the memory at hand is as unread as one the system refuses to give: its
    // bytes are not in memory to be copied aside, so it must not be saved over either.
    try {
        if (!platform::ReadWholeFile(Path, Bytes))
            return;
    } catch (const std::exception &E) {
        ThrowNotRead(Path, CauseOf(E));
    }
    try {
        DecodeProfs(Bytes, Profs, CurFach);
    } catch (const std::exception &E) {
        ThrowKeptAside(Path, Bytes, CauseOf(E));
    }
}

void SaveDataFile(const std::string &ProgDir, TDynaArray &Profs, TProfRec *&CurProf, TFachRec *&CurFach)
{
    const std::string Path = DataFilePath(ProgDir);
    try {
        platform::TReplacementFile File(Path);
        TDataWriter F([&File](std::string_view Piece) { File.Write(Piece); });
        WriteProfs(F, Profs, CurProf, CurFach);
        F.Flush();
        File.Commit();
    } catch (const platform::EFileError &E) {
        throw EInOutError("Cannot save \"" + Path + "\": " + E.what());
    }
}
