// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/Errors.h"
#include "model/ProfModel.h"
#include "model/ProfRec.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Earlier versions of the data file, kept beside it in the folder "<data file>.versionen/" (for
// "options.dat", "options.dat.versionen/"), so that a shared folder shares them. A version is the
// data file's bytes as they were, unchanged, in a file whose name alone says when, where and why it
// was kept:
//
//     20261217-111405_import_rechner-3_4711        time (UTC), cause, host, process
//
// Two programs that save at the same second on two machines, or two processes on one, never pick the
// same name; a process that keeps two versions in one second adds "-2", "-3" and so on.

// Why a version was kept. A save keeps the file it replaces when the save comes from an import or a
// restore, or when no version has been kept yet today: the plan as it stood before the day's first change.
enum class TVersionCause
{
    Import,
    Restore,
    FirstChangeOfDay,
};

// The cause in the words the user is shown (UTF-8): "Import", "Wiederherstellung", "erste Änderung des Tages".
const char *VersionCauseText(TVersionCause Cause);

struct TVersionInfo
{
    std::string Path;      // the version's file
    std::int64_t Time = 0; // when it was kept, seconds since the epoch (UTC)
    std::string Host;      // the machine that kept it; empty when not known
    TVersionCause Cause = TVersionCause::FirstChangeOfDay;
    bool Loads = false; // false: damaged, too large or unreadable; Problem says why; never restored
    std::optional<TFileProblem> Problem;
    std::size_t Profs = 0; // what it holds, counted without loading it; 0 when it does not load
    std::size_t Faecher = 0;
    std::uint64_t Size = 0; // in bytes
};

// The folder of the versions of the data file at DataPath, ending in "/": beside the file that
// DataPath names through its links, where the saves write.
std::string VersionFolder(const std::string &DataPath);

// The versions of the data file at DataPath, newest first; none when there is no folder. Each is
// counted by a pass over its counts and lengths that makes no record. Files in the folder whose names
// are not those of versions are passed over.
std::vector<TVersionInfo> ListVersions(const std::string &DataPath);

// Appends the professors of version V to Profs, which is empty. Throws EInOutError naming the version
// and the cause when it cannot be read completely; Profs is then empty again.
void LoadVersion(const TVersionInfo &V, TDynaArray &Profs, TProfRec *&CurProf, TFachRec *&CurFach);
void LoadVersion(const TVersionInfo &V, TProfModel &Model);

// Removes what a version write of this machine's that was cut short (its process was killed) left in
// the folder of the versions of the data file at DataPath: the new version of a version whose writing
// process is gone. Whoever takes the data file's lock calls it, once it holds the lock: nobody else can
// be keeping a version then. Failures are passed over: a leftover costs nothing but room.
void RemoveLeftoverVersions(const std::string &DataPath);

// The keeping and thinning that SaveDataFileAt does around a save (model/DataFile.h); whoever saves
// calls SaveDataFileAt with the cause of the save and need not call these.

// What a save is, for the versions it keeps: a change of the user's, an import, a restore.
enum class TSaveCause
{
    Change,
    Import,
    Restore,
};

// Keeps the data file at DataPath as a new version when the rules for a save of Cause ask for one,
// at the time sys::Now() (system/Clock.h). Returns the version's path, or an empty string when none
// was kept (no file there yet, or today has its version). Throws EInOutError (a VersionNotKept
// problem) when the version cannot be written: the save must then not go on. The version is the file itself under a
// second name (a hard link) where the file system allows, since a save never writes into the file it replaces;
// otherwise a copy.
std::string KeepVersionBeforeSave(const std::string &DataPath, TSaveCause Cause);

// After a save of DataPath that failed: removes the version VersionPath that the save kept when it is the
// data file itself under a second name, so that the two never share their bytes beyond the save.
void DropVersionOfFailedSave(const std::string &DataPath, const std::string &VersionPath);

// Removes the versions that the thinning lets go, at the time sys::Now(): every version of the last
// 14 days stays; of older ones, the newest of each week up to 3 months (92 days) and the newest of each
// month up to 2 years (731 days); nothing older. Then, oldest first, as many as make it at most
// MaxVersions versions of at most SizeFactor times DataSize bytes together; the newest always stays.
// Failures are passed over: a version left too many costs nothing but room.
void ThinVersions(const std::string &DataPath, std::uint64_t DataSize);

constexpr std::size_t MaxVersions = 200;
constexpr std::uint64_t SizeFactor = 10;
