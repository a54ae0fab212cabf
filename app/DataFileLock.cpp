// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DataFileLock.h"

#include "model/DataFile.h"
#include "platform/Application.h"
#include "platform/ErrorText.h"
#include "system/DataFileNames.h"
#include "system/FileError.h"
#include "system/FolderEntries.h"
#include "system/Links.h"
#include "system/Processes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSysInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// A lock file as found: its bytes (empty while its writer is still writing them) and its time stamp.
struct TSeenLock
{
    QByteArray Content;
    timespec Stamp{};
    bool operator==(const TSeenLock &Other) const
    {
        return Content == Other.Content && Stamp.tv_sec == Other.Stamp.tv_sec && Stamp.tv_nsec == Other.Stamp.tv_nsec;
    }
};

using platform::Quoted;

namespace {

QString Parent(const QString &Path)
{
    return QFileInfo(Path).absolutePath();
}

// The file Path names through its symbolic links, also when the last link names a file that does
// not exist yet: the first save creates the file there, and the lock must already lie beside it.
// The save finds that file with sys::ResolvedPath, and so does the lock: any other way of following
// links disagrees with it somewhere (".." after a link to a folder leaves the folder the link names,
// not the one that holds the link), and the lock would then lie beside a file no save writes. The
// folder is named without links and "..", as the user is shown it. Nothing when no copy can save
// there at all: the folder that the last link names is gone, or the links go round in a loop.
std::optional<QString> ResolvedDataFile(const QString &Path)
{
    std::string File;
    try {
        File = sys::ResolvedPath(platform::FileSystemPath(Path));
    } catch (const sys::EFileError &) {
        return std::nullopt;
    }
    const QFileInfo Info(platform::QtPath(File));
    const QString Folder = QFileInfo(Info.path()).canonicalFilePath();
    return Folder.isEmpty() ? Info.filePath() : QDir(Folder).filePath(Info.fileName());
}

// Why making or changing something in Folder failed with Error, for the user.
QString FolderRefusal(int Error, const QString &Folder)
{
    switch (Error) {
    case EACCES:
        return QCoreApplication::translate("TDataFileLock", "Der Ordner %1 darf nicht geändert werden.")
            .arg(Quoted(Folder));
    case EROFS:
        return QCoreApplication::translate("TDataFileLock",
                                           "Der Ordner %1 liegt auf einem schreibgeschützten Datenträger.")
            .arg(Quoted(Folder));
    default:
        return QString::fromLocal8Bit(std::strerror(Error)) + QLatin1Char('.');
    }
}

// Makes Folder with the folders above it that are missing. Returns why that failed, for the user, or
// an empty string. A link to a folder is as good as the folder.
QString MakeFolder(const QString &Folder)
{
    QString Path;
    for (const QString &Part : QFileInfo(Folder).absoluteFilePath().split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        Path += QLatin1Char('/') + Part;
        const QFileInfo Info(Path);
        if (Info.isDir())
            continue;
        if (Info.isSymLink()) {
            const QString Target = Info.symLinkTarget();
            return QFileInfo::exists(Target)
                       ? QCoreApplication::translate("TDataFileLock",
                                                     "%1 ist eine Verknüpfung auf %2, und das ist kein Ordner.")
                             .arg(Quoted(Path), Quoted(Target))
                       : QCoreApplication::translate("TDataFileLock",
                                                     "%1 ist eine Verknüpfung auf %2, das es nicht gibt.")
                             .arg(Quoted(Path), Quoted(Target));
        }
        if (Info.exists())
            return QCoreApplication::translate("TDataFileLock", "%1 ist eine Datei, kein Ordner.").arg(Quoted(Path));
        if (const int Error = sys::MakeFolder(platform::FileSystemPath(Path)); Error != 0)
            return FolderRefusal(Error, Parent(Path));
    }
    return {};
}

// What lies at the lock's place when it is not a file that a lock could be.
QString NotALock(const QString &LockFile)
{
    const sys::TEntryKind Kind = sys::EntryKindOf(platform::FileSystemPath(LockFile));
    if (Kind == sys::TEntryKind::None || Kind == sys::TEntryKind::File)
        return {};
    const QString What = Kind == sys::TEntryKind::Folder ? QCoreApplication::translate("TDataFileLock", "ein Ordner")
                         : Kind == sys::TEntryKind::Link
                             ? QCoreApplication::translate("TDataFileLock", "eine Verknüpfung")
                             : QCoreApplication::translate("TDataFileLock", "etwas anderes als eine Datei");
    return QCoreApplication::translate("TDataFileLock", "An der Stelle der Sperrdatei %1 liegt %2. ")
        .arg(Quoted(LockFile), What);
}

// The lock's lines, in this order; the first four are QLockFile's.
enum TLine
{
    PidLine,
    ProgramLine,
    HostLine,
    MachineLine,
    UserLine,
    SinceLine,
    KindLine,
    NonceLine,
    LineCount,
};

QString UserName()
{
    if (const passwd *Entry = ::getpwuid(::geteuid()))
        return QString::fromLocal8Bit(Entry->pw_name);
    return QString::number(::geteuid());
}

// This machine's name as the lock holds it, decoded as the locks written so far decoded it.
QString HostName()
{
    return QString::fromLocal8Bit(sys::HostName());
}

// The lock file of this process.
QByteArray LockContent(TDataFileLock::TKind Kind)
{
    QByteArrayList Lines(LineCount);
    Lines[PidLine] = QByteArray::number(qint64(::getpid()));
    Lines[ProgramLine] = "Semtaro";
    Lines[HostLine] = HostName().toUtf8();
    Lines[MachineLine] = QSysInfo::machineUniqueId();
    Lines[UserLine] = UserName().toUtf8();
    Lines[SinceLine] = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toUtf8();
    Lines[KindLine] = Kind == TDataFileLock::ForWindow ? "window" : "command";
    Lines[NonceLine] = QByteArray::number(QRandomGenerator::system()->generate64(), 16);
    return Lines.join('\n') + '\n';
}

// Who a lock file's Content names. A file without the lease's lines was written by QLockFile.
TLockHolder HolderOf(const QByteArray &Content)
{
    const QList<QByteArray> Lines = Content.split('\n');
    const auto Line = [&Lines](int At) { return At < Lines.size() ? QString::fromUtf8(Lines[At]) : QString(); };
    TLockHolder Holder;
    Holder.Pid = Line(PidLine).toLongLong();
    Holder.Host = Line(HostLine);
    Holder.User = Line(UserLine);
    Holder.Since = QDateTime::fromString(Line(SinceLine), Qt::ISODateWithMs);
    Holder.Window = Line(KindLine) == QLatin1String("window");
    const QString Machine = Line(MachineLine);
    const QString OurMachine = QString::fromUtf8(QSysInfo::machineUniqueId());
    // A host name alone may be shared (two machines installed as "debian"), a machine id too (two
    // machines from one image): a process id means a process here only when both agree.
    Holder.ThisMachine = !Holder.Host.isEmpty() && Holder.Host == HostName() &&
                         (Machine.isEmpty() || OurMachine.isEmpty() || Machine == OurMachine);
    return Holder;
}

bool HasLease(const QByteArray &Content)
{
    return Content.count('\n') >= LineCount;
}

// The lock file Path as it is now; nullopt with errno set when it cannot be opened (ENOENT: gone).
std::optional<TSeenLock> SeeLock(const QString &Path)
{
    const int Fd = ::open(platform::FileSystemPath(Path).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (Fd < 0)
        return std::nullopt;
    TSeenLock Seen;
    struct stat Info;
    if (::fstat(Fd, &Info) == 0)
        Seen.Stamp = Info.st_mtim;
    char Buffer[4096];
    ssize_t Got;
    while ((Got = ::read(Fd, Buffer, sizeof Buffer)) > 0 && Seen.Content.size() < 65536)
        Seen.Content.append(Buffer, Got);
    ::close(Fd);
    return Seen;
}

// Writes Content into a new file Path; 0 or the errno of the failure, which leaves no file.
//
// Not flushed to the disk: what holds the lock is that the file was made (O_EXCL), not what it says,
// and a lock that a crash of the machine cut short belongs to a process that is gone anyway, which the
// next start takes over. A flush would cost every start up to a tenth of a second on a busy disk.
int CreateLockFile(const QString &Path, const QByteArray &Content)
{
    const std::string Name = platform::FileSystemPath(Path);
    const int Fd = ::open(Name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (Fd < 0)
        return errno;
    int Error = 0;
    for (qsizetype Done = 0; Done < Content.size() && Error == 0;) {
        const ssize_t Put = ::write(Fd, Content.constData() + Done, std::size_t(Content.size() - Done));
        if (Put < 0 && errno != EINTR)
            Error = errno;
        else if (Put > 0)
            Done += Put;
    }
    // A network file system reports a failed write to the server at the latest here.
    if (::close(Fd) != 0 && Error == 0)
        Error = errno;
    if (Error != 0)
        ::unlink(Name.c_str());
    return Error;
}

// As CreateLockFile, but EEXIST whenever a file lies at Path after a failed creation: a network file
// system may report a file made by another machine at the same moment as a plain failure (SFTP has
// no word for "exists", sshfs then says EPERM).
int CreateOrFindLockFile(const QString &Path, const QByteArray &Content)
{
    const int Error = CreateLockFile(Path, Content);
    if (Error != 0 && Error != EEXIST && sys::EntryKindOf(platform::FileSystemPath(Path)) != sys::TEntryKind::None)
        return EEXIST;
    return Error;
}

// The present time of the file system that holds LockFile: the time stamp that it gives a file made
// beside the lock now, taken from a file that is removed again at once. nullopt with errno set when
// no file can be made there.
std::optional<timespec> FileSystemNow(const QString &LockFile)
{
    const std::string Probe = platform::FileSystemPath(
        LockFile + QStringLiteral(".clock-%1-%2").arg(::getpid()).arg(QRandomGenerator::global()->generate(), 0, 16));
    const int Fd = ::open(Probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (Fd < 0)
        return std::nullopt;
    struct stat Info;
    const bool Known = ::fstat(Fd, &Info) == 0;
    const int Error = errno;
    ::close(Fd);
    ::unlink(Probe.c_str());
    if (!Known) {
        errno = Error;
        return std::nullopt;
    }
    return Info.st_mtim;
}

// Whether a lock stamped Stamp has outlived its lease at the file system's time Now.
bool LeaseOver(const timespec &Stamp, const timespec &Now)
{
    return Now.tv_sec - Stamp.tv_sec > TDataFileLock::LeaseTime.count();
}

// Removes the clock files beside LockFile that starts killed while they read the clock left behind.
// Reading the clock takes moments, so a clock file older than the lease is nobody's; the time to
// compare with is the file system's own, the time stamp of the lock just made.
void RemoveLeftClocks(const QString &LockFile)
{
    struct stat Lock;
    if (::stat(platform::FileSystemPath(LockFile).c_str(), &Lock) != 0)
        return;
    const QFileInfo Info(LockFile);
    // Compared by hand: a data file's name may hold the characters of a wildcard.
    const QString Prefix = Info.fileName() + QStringLiteral(".clock-");
    const QStringList Names = Info.dir().entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &Name : Names) {
        if (!Name.startsWith(Prefix))
            continue;
        const std::string Clock = platform::FileSystemPath(Info.dir().filePath(Name));
        struct stat Left;
        if (::lstat(Clock.c_str(), &Left) == 0 && S_ISREG(Left.st_mode) && LeaseOver(Left.st_mtim, Lock.st_mtim))
            ::unlink(Clock.c_str());
    }
}

// Whether an error of making a file says that the folder may not be written (by us).
bool MayNotWrite(int Error)
{
    return Error == EACCES || Error == EROFS || Error == EPERM;
}

QString SinceText(const QDateTime &Since)
{
    const QDateTime Local = Since.toLocalTime();
    if (Local.date() == QDate::currentDate())
        return Local.toString(QStringLiteral("HH:mm"));
    return Local.toString(QCoreApplication::translate("TDataFileLock", "dd.MM.yyyy, HH:mm"));
}

// "Semtaro läuft bereits …", naming the holder as far as its lock says.
QString HeldElsewhereText(const QString &DataFile, const TLockHolder &Holder)
{
    QString Where;
    if (Holder.ThisMachine)
        Where = QCoreApplication::translate("TDataFileLock", " auf diesem Rechner");
    else if (!Holder.Host.isEmpty())
        Where = QCoreApplication::translate("TDataFileLock", " auf dem Rechner %1").arg(Quoted(Holder.Host));
    QStringList Parts;
    if (!Holder.User.isEmpty())
        Parts << QCoreApplication::translate("TDataFileLock", "Benutzer %1").arg(Holder.User);
    if (Holder.ThisMachine && Holder.Pid > 0)
        Parts << QCoreApplication::translate("TDataFileLock", "Prozess %1").arg(Holder.Pid);
    if (Holder.Since.isValid())
        Parts << QCoreApplication::translate("TDataFileLock", "seit %1").arg(SinceText(Holder.Since));
    if (!Parts.isEmpty())
        Where += QStringLiteral(" (") + Parts.join(QStringLiteral(", ")) + QLatin1Char(')');
    return QCoreApplication::translate("TDataFileLock", "Semtaro läuft bereits mit der Datei %1%2.")
        .arg(Quoted(DataFile), Where);
}

// A lock left by a copy that is gone cannot be removed, for the reason Error.
QString CannotRemoveText(const QString &LockFile, const QString &Owner, const TLockHolder &Holder, int Error)
{
    const QString Folder = Parent(LockFile);
    const QString Cause = Error == EPERM ? QCoreApplication::translate("TDataFileLock", "Im Ordner %1 darf nur der "
                                                                                        "Eigentümer eine Datei "
                                                                                        "entfernen.")
                                               .arg(Quoted(Folder))
                                         : FolderRefusal(Error, Folder);
    const QString Process =
        Holder.ThisMachine
            ? QCoreApplication::translate("TDataFileLock", "Prozess %1").arg(Holder.Pid)
            : QCoreApplication::translate("TDataFileLock", "auf dem Rechner %1").arg(Quoted(Holder.Host));
    return QCoreApplication::translate(
               "TDataFileLock", "Die Sperrdatei %1 hat ein Semtaro des Benutzers %2 hinterlassen, das nicht mehr "
                                "läuft (%3). Sie kann nicht entfernt werden: %4 Bitten Sie %2 oder die "
                                "Verwaltung des Rechners, die Datei zu entfernen, dann starten Sie Semtaro erneut.")
        .arg(Quoted(LockFile), Quoted(Owner), Process, Cause);
}

} // namespace

enum class TDataFileLock::TStep
{
    // The state is final.
    Done,
    // Something changed under our hands (a lock went, or was renewed while we looked): look again.
    Again,
    // Another copy holds the lock; a command's lock waits for another command.
    Busy,
    // Another copy is taking over a lock left behind, at this moment: wait a little, and look again.
    Contended,
};

TDataFileLock::TDataFileLock(const std::string &DataFolder, const std::string &FileName, TKind Kind,
                             std::chrono::milliseconds Wait)
{
    const QString Given = platform::QtPath(FileName.empty() ? DataFilePath(DataFolder) : DataFolder + FileName);
    const std::optional<QString> Resolved = ResolvedDataFile(Given);
    FDataFile = Resolved.value_or(Given);
    const QString Folder = platform::QtPath(DataFolder);
    const QString FolderCause = MakeFolder(Folder);
    if (!FolderCause.isEmpty()) {
        FState = Blocked;
        FMessage = QCoreApplication::translate(
                       "TDataFileLock", "Der Datenordner %1 kann nicht angelegt oder benutzt werden: %2 Semtaro wird "
                                        "beendet, ohne etwas zu lesen oder zu schreiben.")
                       .arg(Quoted(QDir::cleanPath(QFileInfo(Folder).absoluteFilePath())), FolderCause);
        return;
    }
    if (!Resolved)
        return;
    Content = LockContent(Kind);
    using Clock = std::chrono::steady_clock;
    const Clock::time_point Start = Clock::now();
    // A takeover by another copy takes moments; one that seems to last longer was cut short, and
    // its removal lock outlives the lease in its turn.
    const Clock::time_point ContendedEnd = Start + std::chrono::seconds(2);
    for (int Round = 0;; ++Round) {
        const TStep Step = TryOnce();
        const Clock::time_point Now = Clock::now();
        const bool Retry = (Step == TStep::Again && Round < 100) ||
                           (Step == TStep::Contended && (Now < ContendedEnd || Now < Start + Wait)) ||
                           (Step == TStep::Busy && !FHolder.Window && Now < Start + Wait);
        if (!Retry)
            break;
        if (Step != TStep::Again)
            std::this_thread::sleep_for(std::chrono::milliseconds(20 + QRandomGenerator::global()->bounded(40)));
    }
    if (FState != Held)
        Content.clear();
}

QString TDataFileLock::LockFile() const
{
    return platform::QtPath(sys::LockFileOf(platform::FileSystemPath(FDataFile)));
}

TDataFileLock::~TDataFileLock()
{
    if (FState == Held && StillOurs())
        ::unlink(platform::FileSystemPath(LockFile()).c_str());
}

TDataFileLock::TStep TDataFileLock::TryOnce()
{
    const QString Path = LockFile();
    const int Error = CreateOrFindLockFile(Path, Content);
    if (Error == 0) {
        FState = Held;
        FMessage.clear();
        FHolder = {};
        RemoveLeftClocks(Path);
        return TStep::Done;
    }
    if (Error != EEXIST) {
        // A failure that another machine's lock, made and gone again meanwhile, may have caused: look
        // again, while the folder takes a file.
        if (FileSystemNow(Path))
            return TStep::Again;
        // No lock can be made here: the folder may not be written, or is full. No save can be made
        // there either.
        SetUnavailable({});
        return TStep::Done;
    }
    const QString Obstacle = NotALock(Path);
    if (!Obstacle.isEmpty()) {
        FState = Blocked;
        FMessage = Obstacle + QCoreApplication::translate(
                                  "TDataFileLock", "Semtaro kann die Datei %1 deshalb nicht sperren und wird beendet. "
                                                   "Räumen Sie die Stelle frei, dann starten Sie Semtaro erneut.")
                                  .arg(Quoted(FDataFile));
        return TStep::Done;
    }
    const std::optional<TSeenLock> Seen = SeeLock(Path);
    if (!Seen)
        return errno == ENOENT ? TStep::Again : (SetHeldElsewhere({}), TStep::Done);
    const TLockHolder Holder = HolderOf(Seen->Content);
    // A process of this machine that is gone cannot hold anything, whatever its lease says. One that
    // runs holds a lock without a lease (that an earlier version wrote) for as long as it runs.
    const bool Gone = Holder.ThisMachine && Holder.Pid > 0 && sys::ProcessGone(long(Holder.Pid));
    if (!Gone) {
        if (Holder.ThisMachine && Holder.Pid > 0 && !HasLease(Seen->Content)) {
            SetHeldElsewhere(Holder);
            return TStep::Busy;
        }
        const std::optional<timespec> Now = FileSystemNow(Path);
        if (!Now) {
            // We may not write the folder (it was made read-only after the lock was left there, or
            // it belongs to another user): nothing can be saved there by this copy anyway.
            if (MayNotWrite(errno)) {
                SetUnavailable(Holder);
                return TStep::Done;
            }
            SetHeldElsewhere(Holder);
            return TStep::Busy;
        }
        if (!LeaseOver(Seen->Stamp, *Now)) {
            SetHeldElsewhere(Holder);
            return TStep::Busy;
        }
    }
    return TakeOver(*Seen, Holder);
}

// The lock Seen was left behind by Holder. It is removed under a removal lock beside it, so that of
// two copies that found it at once only one removes it, and never the lock that the other has just
// made in its place.
TDataFileLock::TStep TDataFileLock::TakeOver(const TSeenLock &Seen, const TLockHolder &Holder)
{
    const QString Path = LockFile();
    const QString Removal = Path + QStringLiteral(".rmlock");
    const int Error = CreateOrFindLockFile(Removal, Content);
    if (Error == EEXIST) {
        const std::optional<TSeenLock> Other = SeeLock(Removal);
        if (!Other)
            return TStep::Again;
        const TLockHolder Remover = HolderOf(Other->Content);
        const std::optional<timespec> Now = FileSystemNow(Path);
        if ((Remover.ThisMachine && Remover.Pid > 0 && sys::ProcessGone(long(Remover.Pid))) ||
            (Now && LeaseOver(Other->Stamp, *Now))) {
            if (SeeLock(Removal) == Other)
                ::unlink(platform::FileSystemPath(Removal).c_str());
            return TStep::Again;
        }
        SetHeldElsewhere(Holder);
        return TStep::Contended;
    }
    if (Error != 0) {
        if (MayNotWrite(Error)) {
            SetUnavailable(Holder);
            return TStep::Done;
        }
        SetHeldElsewhere(Holder);
        return TStep::Done;
    }
    const struct TRemovalLock
    {
        std::string Name;
        ~TRemovalLock() { ::unlink(Name.c_str()); }
    } RemovalLock{platform::FileSystemPath(Removal)};

    // Renewed, or already replaced, since we looked: look again.
    if (SeeLock(Path) != Seen)
        return TStep::Again;
    const QFileInfo Info(Path);
    const int Removed = sys::RemoveName(platform::FileSystemPath(Path));
    if (Removed == 0 || Removed == ENOENT)
        return TStep::Again;
    if (Removed == EACCES || Removed == EROFS) {
        SetUnavailable(Holder);
        return TStep::Done;
    }
    const QString Owner = Info.owner().isEmpty() ? QString::number(Info.ownerId()) : Info.owner();
    FState = Blocked;
    FHolder = Holder;
    FMessage = CannotRemoveText(Path, Owner, Holder, Removed);
    return TStep::Done;
}

// No lock can be made, or none removed: this copy may not write the folder, or the folder is full.
// Holder is the one whose lock lies there, if any.
void TDataFileLock::SetUnavailable(const TLockHolder &Holder)
{
    FState = Unavailable;
    FMessage.clear();
    FHolder = Holder;
}

void TDataFileLock::SetHeldElsewhere(const TLockHolder &Holder)
{
    FState = HeldElsewhere;
    FHolder = Holder;
    FMessage = HeldElsewhereText(FDataFile, Holder) + QLatin1Char(' ') +
               QCoreApplication::translate(
                   "TDataFileLock", "Beenden Sie zuerst das laufende Programm, bevor Sie Semtaro erneut starten.");
}

QString TDataFileLock::HeldSentence() const
{
    return FState == HeldElsewhere ? HeldElsewhereText(FDataFile, FHolder) : QString();
}

bool TDataFileLock::StillOurs() const
{
    const std::optional<TSeenLock> Seen = SeeLock(LockFile());
    return Seen && Seen->Content == Content;
}

bool TDataFileLock::Renew()
{
    if (FState != Held)
        return false;
    // Read and rewritten through one descriptor: a lock made in its place after we opened it is
    // never overwritten.
    const int Fd = ::open(platform::FileSystemPath(LockFile()).c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (Fd < 0) {
        if (errno != ENOENT)
            return true; // Cannot tell now (the server does not answer); the next renewal will.
        Content.clear();
        SetHeldElsewhere({});
        return false;
    }
    QByteArray Found(Content.size() + 1, Qt::Uninitialized);
    qsizetype Done = 0;
    for (ssize_t Got = 0; Done < Found.size(); Done += Got) {
        Got = ::pread(Fd, Found.data() + Done, std::size_t(Found.size() - Done), off_t(Done));
        if (Got < 0 && errno == EINTR) {
            Got = 0;
            continue;
        }
        if (Got <= 0)
            break;
    }
    Found.truncate(Done);
    if (Found != Content) {
        ::close(Fd);
        const std::optional<TSeenLock> Seen = SeeLock(LockFile());
        Content.clear();
        SetHeldElsewhere(HolderOf(Seen ? Seen->Content : Found));
        return false;
    }
    // The same bytes again: the file system stamps the file with its own present time.
    [[maybe_unused]] const ssize_t Put = ::pwrite(Fd, Content.constData(), std::size_t(Content.size()), 0);
    ::close(Fd);
    return true;
}
