// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/DynaArray.h"
#include "model/Errors.h"
#include "model/ProfModel.h"
#include "model/ProfRec.h"
#include "system/FileReader.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The data file "options.dat": little-endian, no header. The professor count, then per professor
// its name as a counted string (4-byte length, then the bytes), its subject count and its subjects
// (name, abbreviation, semester code, start year, interval). Strings are the stored bytes, unconverted.

//
// The reads below check every count and length against what is left before anything is made of it;
// a load counts the whole file first (the memory rule, model/ModelMemory.h) and makes the records in
// a second pass. What cannot be read throws EInOutError, "Read beyond end of file" for a file that
// ends early; a content over the memory limit throws EModelTooBig.

// Takes the bytes of the file as they are written, in large pieces; may throw to stop the writing.
using TByteSink = std::function<void(std::string_view Bytes)>;

// Writes Profs as the data file holds them to Sink. Leaves CurProf on the last professor and CurFach
// on the last subject walked.
void WriteProfs(const TByteSink &Sink, TDynaArray &Profs, TProfRec *&CurProf, TFachRec *&CurFach);
// The bytes WriteProfs writes.
std::string EncodeProfs(TDynaArray &Profs, TProfRec *&CurProf, TFachRec *&CurFach);
std::string EncodeProfs(TProfModel &Model);

// Appends the professors File holds, from its first byte, to Profs, which is empty. The professors
// and subjects read completely stay in Profs when a read throws.
void ReadProfs(sys::TFileReader &File, TDynaArray &Profs, TFachRec *&CurFach);
// The same for the professors encoded in Bytes.
void DecodeProfs(std::string_view Bytes, TDynaArray &Profs, TFachRec *&CurFach);
void DecodeProfs(std::string_view Bytes, TProfModel &Model);

// What the data file at Path holds, counted as a load would read it but without making a record, so
// that a list of many files costs no load of each.
struct TDataCounts
{
    std::uint64_t Profs = 0;
    std::uint64_t Faecher = 0;
    std::uint64_t Size = 0;
    // Why a load would fail: missing, damaged, too large for memory, or unreadable; none when it loads.
    std::optional<TFileProblem> Problem;
};
// Throws nothing; a missing file is a Problem too.
TDataCounts CountDataFileAt(const std::string &Path);
