// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/DataFile.h"

#include "model/DataFileFormat.h"
#include "model/DataFileState.h"
#include "model/Errors.h"
#include "model/ModelMemory.h"
#include "system/ByteHash.h"
#include "system/FileError.h"
#include "system/FileReader.h"
#include "system/IdenticalCopy.h"
#include "system/NewFile.h"
#include "system/ReplacementFile.h"

#include <cstdint>
#include <ctime>
#include <string>

namespace {

std::string Timestamp()
{
    std::time_t Now = std::time(nullptr);
    std::tm Local{};
    localtime_r(&Now, &Local);
    char Text[32];
    std::strftime(Text, sizeof Text, "%Y%m%d-%H%M%S", &Local);
    return Text;
}

// Keeps the unreadable file's bytes, with the file's permission bits, under a name of their own
// before any save can replace the file. A copy already made of the same bytes, at an earlier start,
// is kept as it is and named again, so that the same damaged file does not fill the directory.
// The bytes are copied from the open file File, which need not fit in memory.
[[noreturn]] void ThrowKeptAside(const std::string &Path, const sys::TFileReader &File, const std::string &Cause)
{
    const std::string Prefix = Path + ".damaged-";
    TFileProblem Problem{TFileProblem::KeptAside, Path, Cause};
    try {
        Problem.Copy = sys::FindFileHolding(Prefix, File.Fd(), File.Size());
        if (Problem.Copy.empty())
            Problem.Copy =
                sys::CopyToNewFile(Prefix + Timestamp(), File.Fd(), File.Size(), sys::PermissionsOf(Path, 0600));
    } catch (const std::exception &E) {
        Problem.Kind = TFileProblem::NotKeptAside;
        Problem.Detail = CauseText(E);
        throw EDataFileNotPreserved(Problem);
    }
    throw EInOutError(Problem);
}

[[noreturn]] void ThrowNotRead(const std::string &Path, const std::string &Cause)
{
    throw EDataFileNotPreserved(TFileProblem{TFileProblem::NotRead, Path, Cause});
}

[[noreturn]] void ThrowNotSaved(const std::string &Path, const std::string &Cause)
{
    throw EInOutError(TFileProblem{TFileProblem::NotSaved, Path, Cause});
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

} // namespace

std::string DataFilePath(const std::string &ProgDir)
{
    return ProgDir + "options.dat";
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
        ThrowNotRead(Path, CauseText(E));
    }
    try {
        ReadProfs(File, Profs, CurFach);
        RememberBytes(State, File);
    } catch (const EModelTooBig &E) {
        // Too big for this machine, not damaged: it stays as it is, and no copy fills the disk.
        throw EDataFileTooBig(TFileProblem::TooBigFile(Path, E.Limit));
    } catch (const sys::EFileError &E) {
        ThrowNotRead(Path, E.what());
    } catch (const std::exception &E) {
        RememberBytes(State, File);
        ThrowKeptAside(Path, File, CauseText(E));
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
        WriteProfs(
            [&File, &Hash, &Written](std::string_view Piece) {
                Hash.Add(Piece);
                File.Write(Piece);
                Written += Piece.size();
            },
            Profs, CurProf, CurFach);
        File.Commit();
        State.Remember(File.Committed());
        State.RememberHash(Hash.Get());
    } catch (const sys::EFileError &E) {
        DropVersionOfFailedSave(Path, Version);
        ThrowNotSaved(Path, E.what());
    } catch (const EInOutError &E) {
        DropVersionOfFailedSave(Path, Version);
        // The version the save must keep first could not be kept: that problem says it all.
        if (E.Problem.Kind == TFileProblem::VersionNotKept)
            throw;
        ThrowNotSaved(Path, CauseText(E));
    } catch (const std::exception &E) {
        DropVersionOfFailedSave(Path, Version);
        // No memory for a buffer (the copy of a version changed elsewhere needs one): the file stays as it was.
        ThrowNotSaved(Path, CauseText(E));
    }
    if (!Version.empty())
        ThinVersions(Path, Written);
    return {Other};
}

void LoadDataFileAt(const std::string &Path, TDataFileState &State, TProfModel &Model)
{
    LoadDataFileAt(Path, State, Model.Profs, Model.CurProf, Model.CurFach);
}

TSaveResult SaveDataFileAt(const std::string &Path, TDataFileState &State, TProfModel &Model, TSaveCause Cause)
{
    return SaveDataFileAt(Path, State, Model.Profs, Model.CurProf, Model.CurFach, Cause);
}
