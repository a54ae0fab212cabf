#pragma once

#include "model/ProfRec.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

// The data file "options.dat": little-endian, no header. The professor count, then per professor
// its name as a counted string (4-byte length, then the bytes), its subject count and its subjects
// (name, abbreviation, semester code, start year, interval). Strings are the stored bytes, unconverted.

// The data file read into memory, consumed from the front. Every read is checked.
class TDataReader
{
public:
    explicit TDataReader(std::string_view Bytes) : Bytes(Bytes) {}
    // Throws EInOutError "Read beyond end of file" when fewer than 4 bytes are left.
    std::int32_t ReadInt32();
    std::string_view ReadBytes(std::size_t Length);
    std::size_t Left() const { return Bytes.size() - Pos; }
    std::size_t Pos = 0;

private:
    std::string_view Bytes;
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
void WriteFileString(TDataWriter &F, std::string_view S);
// Reads one counted string and returns a view of its bytes inside the reader's buffer.
std::string_view ReadCountedString(TDataReader &F);
// Reads one counted string into S. A negative length, or one longer than what is left of the
// file, throws EInOutError before any buffer is made.
void ReadFileString(TDataReader &F, std::string &S);

// ProgDir followed by "options.dat". ProgDir ends in a path separator.
std::string DataFilePath(const std::string &ProgDir);

// Appends the professors of ProgDir's data file to Profs, which is empty. A missing file loads
// nothing and reports nothing. A file that cannot be read to its end keeps the professors and
// subjects read completely, is copied aside under a new name, and throws EInOutError whose message
// says why and where the copy is. When the file cannot be read at all, or the copy cannot be made,
// it throws EDataFileNotPreserved: the caller must then not save over the file.
void LoadDataFile(const std::string &ProgDir, TDynaArray &Profs, TProfRec *&CurProf, TFachRec *&CurFach);

// Rewrites ProgDir's data file from Profs. Either the whole new contents reach the disk or the file
// stays as it was; any failure throws EInOutError naming the file and the cause.
// Leaves CurProf on the last professor and CurFach on the last subject walked.
void SaveDataFile(const std::string &ProgDir, TDynaArray &Profs, TProfRec *&CurProf, TFachRec *&CurFach);

// Writes the professors of Profs as the data file holds them; the caller flushes F.
void WriteProfs(TDataWriter &F, TDynaArray &Profs, TProfRec *&CurProf, TFachRec *&CurFach);
// The bytes SaveDataFile would write.
std::string EncodeProfs(TDynaArray &Profs, TProfRec *&CurProf, TFachRec *&CurFach);
// Appends the professors encoded in Bytes to Profs; throws as the reads of LoadDataFile do.
void DecodeProfs(std::string_view Bytes, TDynaArray &Profs, TFachRec *&CurFach);
