// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/Versions.h"

#include "model/DataFileFormat.h"
#include "model/Errors.h"
#include "system/Clock.h"
#include "system/DataFileNames.h"
#include "system/FileError.h"
#include "system/FileIo.h"
#include "system/FileReader.h"
#include "system/FolderEntries.h"
#include "system/Links.h"
#include "system/Processes.h"
#include "system/ReplacementFile.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <set>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::int64_t DaySeconds = 24 * 60 * 60;
// Every version younger than this stays.
constexpr std::int64_t AllKept = 14 * DaySeconds;
// Then the newest of each week, then the newest of each month; nothing older.
constexpr std::int64_t WeeklyKept = 92 * DaySeconds;
constexpr std::int64_t MonthlyKept = 731 * DaySeconds;

// The words of a cause in a version's name: no blank, no "_", which parts the name's fields.
struct TCauseWord
{
    TVersionCause Cause;
    std::string_view Word;
    const char *Text;
};
constexpr TCauseWord CauseWords[] = {
    {TVersionCause::Import, "import", "Import"},
    {TVersionCause::Restore, "wiederherstellung", "Wiederherstellung"},
    {TVersionCause::FirstChangeOfDay, "erste-aenderung", "erste Änderung des Tages"},
};

const TCauseWord &WordOf(TVersionCause Cause)
{
    for (const TCauseWord &W : CauseWords)
        if (W.Cause == Cause)
            return W;
    return CauseWords[0];
}

bool AllDigits(std::string_view Text)
{
    return !Text.empty() && std::all_of(Text.begin(), Text.end(), [](char C) { return C >= '0' && C <= '9'; });
}

bool IsHostChar(char C)
{
    return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9') || C == '-' || C == '.';
}

// This machine's name as a version's name carries it: letters, digits, "-" and "." only.
std::string HostName()
{
    std::string Host = sys::HostName();
    if (Host.empty())
        return "localhost";
    std::replace_if(
        Host.begin(), Host.end(), [](char C) { return !IsHostChar(C); }, '-');
    return Host;
}

// "20261217-111405": the time in UTC, so that names sort by time on every machine of a shared folder.
std::string TimeField(std::int64_t Time)
{
    const auto Seconds = static_cast<std::time_t>(Time);
    std::tm Utc{};
    gmtime_r(&Seconds, &Utc);
    char Text[32];
    std::strftime(Text, sizeof Text, "%Y%m%d-%H%M%S", &Utc);
    return Text;
}

std::optional<std::int64_t> ParseTimeField(std::string_view Field)
{
    if (Field.size() != 15 || Field[8] != '-' || !AllDigits(Field.substr(0, 8)) || !AllDigits(Field.substr(9)))
        return std::nullopt;
    const auto Number = [Field](std::size_t At, std::size_t Length) {
        return std::stoi(std::string(Field.substr(At, Length)));
    };
    std::tm Utc{};
    Utc.tm_year = Number(0, 4) - 1900;
    Utc.tm_mon = Number(4, 2) - 1;
    Utc.tm_mday = Number(6, 2);
    Utc.tm_hour = Number(9, 2);
    Utc.tm_min = Number(11, 2);
    Utc.tm_sec = Number(13, 2);
    if (Utc.tm_mon > 11 || Utc.tm_mday < 1 || Utc.tm_mday > 31 || Utc.tm_hour > 23 || Utc.tm_min > 59 ||
        Utc.tm_sec > 60)
        return std::nullopt;
    return static_cast<std::int64_t>(::timegm(&Utc));
}

// What a version's name says: "<time>_<cause>_<host>_<process>", the process perhaps followed by
// "-<n>" for the n-th version of one process in one second.
struct TVersionName
{
    std::int64_t Time;
    TVersionCause Cause;
    std::string Host;
};

std::optional<TVersionName> ParseVersionName(std::string_view Name)
{
    std::string_view Fields[4];
    for (int I = 0; I < 4; ++I) {
        const std::size_t Bar = Name.find('_');
        if ((Bar == std::string_view::npos) != (I == 3))
            return std::nullopt;
        Fields[I] = Name.substr(0, Bar);
        Name = I == 3 ? std::string_view() : Name.substr(Bar + 1);
    }
    const std::optional<std::int64_t> Time = ParseTimeField(Fields[0]);
    const auto Word = std::find_if(std::begin(CauseWords), std::end(CauseWords),
                                   [&](const TCauseWord &W) { return W.Word == Fields[1]; });
    const std::size_t Dash = Fields[3].find('-');
    const bool ProcessOk = AllDigits(Fields[3].substr(0, Dash)) &&
                           (Dash == std::string_view::npos || AllDigits(Fields[3].substr(Dash + 1)));
    if (!Time || Word == std::end(CauseWords) || Fields[2].empty() ||
        !std::all_of(Fields[2].begin(), Fields[2].end(), IsHostChar) || !ProcessOk)
        return std::nullopt;
    return TVersionName{*Time, Word->Cause, std::string(Fields[2])};
}

// A version found in the folder, with what orders two of the same second: the time its file was made
// or given its name (the status change time, which a new name sets).
struct TFoundVersion
{
    std::string Name;
    TVersionName Said;
    std::uint64_t Size;
    std::int64_t MadeNs;
};

// The versions in Folder, newest first; the regular files only, whose names are those of versions.
std::vector<TFoundVersion> FindVersions(const std::string &Folder)
{
    std::vector<TFoundVersion> Found;
    DIR *Listing = ::opendir(Folder.c_str());
    if (!Listing)
        return Found;
    while (const dirent *Entry = ::readdir(Listing)) {
        std::optional<TVersionName> Said = ParseVersionName(Entry->d_name);
        struct stat Info;
        if (!Said || ::lstat((Folder + Entry->d_name).c_str(), &Info) != 0 || !S_ISREG(Info.st_mode))
            continue;
        Found.push_back({Entry->d_name, std::move(*Said), static_cast<std::uint64_t>(Info.st_size),
                         static_cast<std::int64_t>(Info.st_ctim.tv_sec) * 1000000000 + Info.st_ctim.tv_nsec});
    }
    ::closedir(Listing);
    std::sort(Found.begin(), Found.end(), [](const TFoundVersion &A, const TFoundVersion &B) {
        if (A.Said.Time != B.Said.Time)
            return A.Said.Time > B.Said.Time;
        if (A.MadeNs != B.MadeNs)
            return A.MadeNs > B.MadeNs;
        return A.Name > B.Name;
    });
    return Found;
}

// The folder whatever the data file's links; a path whose links cannot be followed is taken as given,
// the save then says what is wrong with it.
std::string FolderOf(const std::string &DataPath)
{
    try {
        return sys::VersionsFolderOf(sys::ResolvedPath(DataPath)) + "/";
    } catch (const sys::EFileError &) {
        return sys::VersionsFolderOf(DataPath) + "/";
    }
}

bool KeptToday(const std::string &Folder, std::int64_t Now)
{
    const std::int64_t Today = sys::CalendarPlaceOf(Now).Day;
    const std::vector<TFoundVersion> Found = FindVersions(Folder);
    return std::any_of(Found.begin(), Found.end(),
                       [Today](const TFoundVersion &V) { return sys::CalendarPlaceOf(V.Said.Time).Day == Today; });
}

// A free name for a version of ours: only this process makes names with its host and process id in
// them, so a name found free stays free until we take it.
std::string FreeVersionPath(const std::string &Folder, std::int64_t Now, TVersionCause Cause)
{
    const std::string Start = Folder + TimeField(Now) + "_" + std::string(WordOf(Cause).Word) + "_" + HostName() + "_" +
                              std::to_string(::getpid());
    std::string Path = Start;
    struct stat Info;
    for (unsigned N = 2; ::lstat(Path.c_str(), &Info) == 0; ++N) {
        if (N > 10000)
            sys::ThrowFileError(EEXIST);
        Path = Start + "-" + std::to_string(N);
    }
    if (errno != ENOENT)
        sys::ThrowFileError(errno);
    return Path;
}

// Removes what a version write of this machine's that was cut short left in Folder: the replacement
// file of a version whose writing process is gone.
void RemoveLeftovers(const std::string &Folder)
{
    DIR *Listing = ::opendir(Folder.c_str());
    if (!Listing)
        return;
    std::vector<std::string> Gone;
    const std::string Host = HostName();
    while (const dirent *Entry = ::readdir(Listing)) {
        const std::string_view Name = Entry->d_name;
        const long Writer = sys::ReplacementWriter(Name, sys::TReplacementFile::DataInfix);
        const std::optional<TVersionName> Said =
            Writer > 0 ? ParseVersionName(Name.substr(0, Name.rfind(sys::TReplacementFile::DataInfix))) : std::nullopt;
        if (Said && Said->Host == Host && sys::ProcessGone(Writer))
            Gone.emplace_back(Name);
    }
    ::closedir(Listing);
    for (const std::string &Name : Gone)
        if (sys::EntryKindOf(Folder + Name) == sys::TEntryKind::File)
            sys::RemoveName(Folder + Name);
}

// Which of Found (newest first) the thinning keeps at Now.
std::vector<bool> Kept(const std::vector<TFoundVersion> &Found, std::int64_t Now, std::uint64_t DataSize)
{
    std::vector<bool> Keep(Found.size(), false);
    std::set<std::int64_t> Weeks, Months;
    for (std::size_t I = 0; I < Found.size(); ++I) {
        const std::int64_t Age = Now - Found[I].Said.Time;
        const sys::TCalendarPlace Place = sys::CalendarPlaceOf(Found[I].Said.Time);
        // The first seen of a week or month is its newest.
        const bool NewestOfWeek = Weeks.insert(Place.Week).second;
        const bool NewestOfMonth = Months.insert(Place.Month).second;
        Keep[I] = Age < AllKept || (NewestOfWeek && Age < WeeklyKept) || (NewestOfMonth && Age < MonthlyKept);
    }
    std::size_t Count = 0;
    std::uint64_t Total = 0;
    const std::uint64_t Budget = DataSize * SizeFactor;
    bool Full = false;
    for (std::size_t I = 0; I < Found.size(); ++I) {
        if (!Keep[I])
            continue;
        Full = Full || (Count > 0 && (Count + 1 > MaxVersions || Total + Found[I].Size > Budget));
        Keep[I] = !Full;
        ++Count;
        Total += Found[I].Size;
    }
    return Keep;
}

} // namespace

const char *VersionCauseText(TVersionCause Cause)
{
    return WordOf(Cause).Text;
}

std::string VersionFolder(const std::string &DataPath)
{
    return FolderOf(DataPath);
}

std::vector<TVersionInfo> ListVersions(const std::string &DataPath)
{
    const std::string Folder = FolderOf(DataPath);
    std::vector<TVersionInfo> List;
    for (const TFoundVersion &Found : FindVersions(Folder)) {
        TVersionInfo V;
        V.Path = Folder + Found.Name;
        V.Time = Found.Said.Time;
        V.Host = Found.Said.Host;
        V.Cause = Found.Said.Cause;
        const TDataCounts Counts = CountDataFileAt(V.Path);
        V.Loads = !Counts.Problem;
        V.Problem = Counts.Problem;
        V.Profs = V.Loads ? static_cast<std::size_t>(Counts.Profs) : 0;
        V.Faecher = V.Loads ? static_cast<std::size_t>(Counts.Faecher) : 0;
        V.Size = Counts.Size;
        List.push_back(std::move(V));
    }
    return List;
}

void LoadVersion(const TVersionInfo &V, TDynaArray &Profs, TProfRec *&CurProf, TFachRec *&CurFach)
{
    bool Found = false;
    try {
        if (const std::optional<std::string> Bytes = sys::ReadWholeFile(V.Path)) {
            Found = true;
            DecodeProfs(*Bytes, Profs, CurFach);
        }
    } catch (const std::exception &E) {
        ReleaseProfs(Profs, CurProf, CurFach);
        Profs.Clear();
        throw EInOutError(TFileProblem{TFileProblem::VersionNotLoaded, V.Path, CauseText(E)});
    }
    if (!Found)
        throw EInOutError(TFileProblem{TFileProblem::VersionMissing, V.Path});
}

void LoadVersion(const TVersionInfo &V, TProfModel &Model)
{
    LoadVersion(V, Model.Profs, Model.CurProf, Model.CurFach);
}

std::string KeepVersionBeforeSave(const std::string &DataPath, TSaveCause Cause)
{
    const std::string Data = sys::ResolvedPath(DataPath);
    // Not a file the save may replace (a pipe, a device): the save says so itself. Opened without
    // waiting, in case one was put in the file's place meanwhile.
    struct stat Info;
    if (::stat(Data.c_str(), &Info) != 0) {
        if (errno == ENOENT)
            return {};
        sys::ThrowFileError(errno);
    }
    if (!S_ISREG(Info.st_mode))
        return {};
    int Raw;
    do
        Raw = ::open(Data.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    while (Raw < 0 && errno == EINTR);
    if (Raw < 0 && errno == ENOENT)
        return {};
    if (Raw < 0)
        sys::ThrowFileError(errno);
    sys::TFd From(Raw);
    if (::fstat(From.Get(), &Info) != 0)
        sys::ThrowFileError(errno);
    if (!S_ISREG(Info.st_mode))
        return {};

    const std::string Folder = sys::VersionsFolderOf(Data) + "/";
    const std::int64_t Now = sys::Now();
    const TVersionCause Why = Cause == TSaveCause::Import    ? TVersionCause::Import
                              : Cause == TSaveCause::Restore ? TVersionCause::Restore
                                                             : TVersionCause::FirstChangeOfDay;
    if (Cause == TSaveCause::Change && KeptToday(Folder, Now))
        return {};
    // A folder that cannot be made beside the data file says what the save itself would say there.
    if (const int Error = sys::MakeFolder(Folder.substr(0, Folder.size() - 1)))
        sys::ThrowFileError(Error);
    try {
        const std::string Path = FreeVersionPath(Folder, Now, Why);
        // A save puts a new file in the data file's place and never writes into the one there: a second
        // name for that file keeps its bytes as they are, with no copy and no write to wait for. Where
        // the file system has no such names, or the folder lies on another one, the bytes are copied.
        if (::link(Data.c_str(), Path.c_str()) == 0) {
            sys::SyncDirectory(Path);
            return Path;
        }
        sys::TReplacementFile Version(Path, sys::TReplacementFile::DataInfix, Info.st_mode & 07777);
        Version.CopyFrom(From.Get(), static_cast<std::uint64_t>(Info.st_size));
        Version.Commit();
        return Path;
    } catch (const sys::EFileError &E) {
        TFileProblem NotKept(TFileProblem::VersionNotKept, DataPath, E.what());
        NotKept.Copy = Folder;
        throw EInOutError(NotKept);
    }
}

void DropVersionOfFailedSave(const std::string &DataPath, const std::string &VersionPath)
{
    if (!VersionPath.empty() && sys::SameFile(DataPath, VersionPath))
        sys::RemoveName(VersionPath);
}

void RemoveLeftoverVersions(const std::string &DataPath)
{
    try {
        RemoveLeftovers(FolderOf(DataPath));
    } catch (const std::exception &) {
        // Left for the next taker of the lock: nothing is lost but room.
    }
}

void ThinVersions(const std::string &DataPath, std::uint64_t DataSize)
{
    try {
        const std::string Folder = FolderOf(DataPath);
        const std::vector<TFoundVersion> Found = FindVersions(Folder);
        const std::vector<bool> Keep = Kept(Found, sys::Now(), DataSize);
        for (std::size_t I = 0; I < Found.size(); ++I)
            if (!Keep[I])
                sys::RemoveName(Folder + Found[I].Name);
    } catch (const std::exception &) {
        // Left for the next save to thin: nothing is lost but room.
    }
}
