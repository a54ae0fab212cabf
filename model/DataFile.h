// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/DataFileState.h"
#include "model/ProfModel.h"
#include "model/ProfRec.h"
#include "model/Versions.h"

#include <string>

// Where the data file is, and its load and save: what a load does with a file it cannot read, and
// what a save keeps before it replaces the file (model/Versions.h). The bytes are model/DataFileFormat.h's.

// ProgDir followed by "options.dat". ProgDir ends in a path separator.
std::string DataFilePath(const std::string &ProgDir);

// Appends the professors of ProgDir's data file to Profs, which is empty. A missing file loads
// nothing and reports nothing. A file whose model would take more memory than sys::ModelMemoryLimit()
// allows throws EDataFileTooBig (a TooBig problem) before anything is made of it, and is not copied
// aside: it is too big for this machine, not damaged. A file that cannot be read to its end keeps the
// professors and subjects read completely, is kept aside unchanged, and throws EInOutError with a
// KeptAside problem: why, and where the copy is: a new copy, or one made before that holds the same bytes.
// When the file cannot be read at all (also for want of memory), or the copy cannot be made, it throws
// EDataFileNotPreserved: the caller must then not save over the file.
// State learns which file was read (or that there was none) and a hash of all its bytes.
void LoadDataFile(const std::string &ProgDir, TDataFileState &State, TDynaArray &Profs, TProfRec *&CurProf,
                  TFachRec *&CurFach);

// What a save did besides writing the file: when it found another version in the file's place, the
// path of the copy it kept of that version; empty otherwise.
struct TSaveResult
{
    std::string KeptAside;
};

// Rewrites ProgDir's data file from Profs. Either the whole new contents reach the disk or the file
// stays as it was; any failure throws EInOutError with a NotSaved problem. When the file on
// the disk is no longer the version State holds, the one last read or written through it (another
// file was put in its place, or it was rewritten), that version is first copied aside under a new
// name, which the result names. A State that was told of no load
// or save takes any file there for its own. State then holds the file just written.
// Before the file is replaced it is kept as a version when the rules for a save of Cause ask for one
// (model/Versions.h); a version that cannot be written stops the save, which then throws as any other
// failure. Old versions are thinned after the save.
// Leaves CurProf on the last professor and CurFach on the last subject walked.
TSaveResult SaveDataFile(const std::string &ProgDir, TDataFileState &State, TDynaArray &Profs, TProfRec *&CurProf,
                         TFachRec *&CurFach, TSaveCause Cause = TSaveCause::Change);

// As LoadDataFile and SaveDataFile, for the data file at Path, whatever its name.
void LoadDataFileAt(const std::string &Path, TDataFileState &State, TDynaArray &Profs, TProfRec *&CurProf,
                    TFachRec *&CurFach);
TSaveResult SaveDataFileAt(const std::string &Path, TDataFileState &State, TDynaArray &Profs, TProfRec *&CurProf,
                           TFachRec *&CurFach, TSaveCause Cause = TSaveCause::Change);
// The same for a model of its own.
void LoadDataFileAt(const std::string &Path, TDataFileState &State, TProfModel &Model);
TSaveResult SaveDataFileAt(const std::string &Path, TDataFileState &State, TProfModel &Model,
                           TSaveCause Cause = TSaveCause::Change);
