// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/DataFileParts.h"

#include "system/DataFileNames.h"
#include "system/FileError.h"
#include "system/FolderEntries.h"
#include "system/Links.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace sys {

namespace {

// Decides whether an output path would hit a data file or something that belongs to it.
// DataFilePartAt brings both paths to canonical form, then has PartBeside test the target against
// one or two base names, by text first and by file identity after that. CanonicalPath relies on
// realpath for what exists and recurses into the parent folder for the rest, so paths of files not
// made yet can be compared too.
std::optional<std::string> RealPath(const std::string &Path)
{
    char *Resolved = ::realpath(Path.c_str(), nullptr);
    if (!Resolved)
        return std::nullopt;
    std::string Result = Resolved;
    std::free(Resolved);
    return Result;
}

std::string CurrentFolder()
{
    // getcwd allocates the buffer itself when given null, so it must go back through free. If the
    // folder cannot be told, "/" still keeps the path absolute.
    std::unique_ptr<char, decltype(&std::free)> Here(::getcwd(nullptr, 0), &std::free);
    return Here ? std::string(Here.get()) : std::string("/");
}

std::string WithoutTrailingSlashes(std::string Path)
{
    // The size check keeps the root: "/a//" becomes "/a", but "//" stops at "/".
    while (Path.size() > 1 && Path.back() == '/')
        Path.pop_back();
    return Path;
}

// The folder and the last name of an absolute path without trailing slashes.
std::pair<std::string, std::string> Split(const std::string &Path)
{
    // "/a/b" gives "/a" and "b"; "/b" gives "/" and "b", where the plain substr would leave an
    // empty folder.
    const std::size_t Slash = Path.rfind('/');
    return {Slash == 0 ? std::string("/") : Path.substr(0, Slash), Path.substr(Slash + 1)};
}

std::string Join(const std::string &Folder, const std::string &Name)
{
    return Folder == "/" ? "/" + Name : Folder + "/" + Name;
}

// The device and inode of what Path names, links followed.
std::optional<std::pair<dev_t, ino_t>> FileAt(const std::string &Path)
{
    struct stat Info;
    if (::stat(Path.c_str(), &Info) != 0)
        return std::nullopt;
    return std::make_pair(Info.st_dev, Info.st_ino);
}

// Whether Target is the same file as one in Folder.
bool SameAsOneIn(const std::string &Target, const std::string &Folder)
{
    const auto TargetFile = FileAt(Target);
    if (!TargetFile)
        return false;
    std::error_code Error;
    // A folder that is missing or cannot be read sets Error and ends the loop, which counts as no
    // match. Only direct entries are compared, not those of subfolders.
    for (std::filesystem::directory_iterator It(Folder, Error), End; !Error && It != End; It.increment(Error)) {
        if (FileAt(It->path().string()) == TargetFile)
            return true;
    }
    return false;
}

TDataFilePart PartBeside(const std::string &Target, const std::string &Base)
{
    const std::string Lock = LockFileOf(Base);
    const std::string Versions = VersionsFolderOf(Base);
    if (Target == Base)
        return TDataFilePart::DataFile;
    if (Target == Lock)
        return TDataFilePart::Lock;
    // The text tests come before those by identity because they also hold for files that do not
    // exist yet.
    if (Target.starts_with(Base + ".tmp-"))
        return TDataFilePart::Replacement;
    // The added "/" keeps a neighbour such as "options.dat.versionen2" from counting as a version.
    if (Target == Versions || Target.starts_with(Versions + "/"))
        return TDataFilePart::Version;
    if (SameFile(Target, Lock))
        return TDataFilePart::Lock;
    // The versions folder reached under another name (a bind mount), or a version linked elsewhere.
    if (SameFile(Split(Target).first, Versions) || SameAsOneIn(Target, Versions))
        return TDataFilePart::Version;
    return TDataFilePart::None;
}

} // namespace

std::string CanonicalPath(const std::string &Path)
{
    if (Path.empty())
        return Path;
    std::string Absolute = WithoutTrailingSlashes(Path.front() == '/' ? Path : Join(CurrentFolder(), Path));
    if (const auto Real = RealPath(Absolute))
        return *Real;
    // A link whose file is not made yet: the file the save would make.
    try {
        // When this throws, Absolute keeps its value and the steps below go on with the unresolved
        // path.
        Absolute = ResolvedPath(Absolute);
    } catch (const EFileError &) {
    }
    if (const auto Real = RealPath(Absolute))
        return *Real;
    // Ends the recursion: the folder of "/" is "/" again.
    if (Absolute == "/")
        return Absolute;
    const auto [Folder, Name] = Split(WithoutTrailingSlashes(Absolute));
    // With "/a/link" leading to "/b" and nothing below it, "/a/link/new/x" goes up to "/a/link",
    // gets "/b", and comes back as "/b/new" and then "/b/new/x".
    const std::string RealFolder = CanonicalPath(Folder);
    if (Name.empty() || Name == ".")
        return RealFolder;
    // Goes up from the folder already resolved, so that ".." after a link leaves the link's target
    // and not the place where the link lies.
    if (Name == "..")
        return Split(RealFolder).first;
    return Join(RealFolder, Name);
}

TDataFilePart DataFilePartAt(const std::string &Target, const std::string &DataPath)
{
    const std::string CanonicalTarget = CanonicalPath(Target);
    const std::string DataFile = CanonicalPath(DataPath);
    // Identity catches a hard link to the data file, whose canonical path differs.
    if (CanonicalTarget == DataFile || SameFile(CanonicalTarget, DataFile))
        return TDataFilePart::DataFile;
    // The name given, in its real folder, which may be a link to the data file.
    const auto [Folder, Name] =
        Split(WithoutTrailingSlashes(DataPath.starts_with('/') ? DataPath : Join(CurrentFolder(), DataPath)));
    // If "/home/plan" links to "/data/plan", both "/data/plan.lock" and "/home/plan.lock" must be
    // recognised, so both names serve as bases.
    std::vector<std::string> Bases{DataFile};
    if (const std::string Given = Join(CanonicalPath(Folder), Name); Given != DataFile)
        Bases.push_back(Given);
    for (const std::string &Base : Bases) {
        if (const TDataFilePart Part = PartBeside(CanonicalTarget, Base); Part != TDataFilePart::None)
            return Part;
    }
    return TDataFilePart::None;
}

} // namespace sys
