// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafile/DataFileLock.h"

#include "model/Versions.h"
#include "platform/Application.h"
#include "platform/ErrorText.h"
#include "system/DataFileNames.h"
#include "system/FolderEntries.h"
#include "system/Leftovers.h"
#include "system/LockFile.h"
#include "system/Processes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSysInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <thread>
#include <unistd.h>

using platform::Quoted;
using sys::TSeenLock;

namespace {

QString Parent(const QString &Path)
{
    return QFileInfo(Path).absolutePath();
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
QString NotALock(const std::string &LockFile)
{
    const sys::TEntryKind Kind = sys::EntryKindOf(LockFile);
    if (Kind == sys::TEntryKind::None || Kind == sys::TEntryKind::File)
        return {};
    const QString What = Kind == sys::TEntryKind::Folder ? QCoreApplication::translate("TDataFileLock", "ein Ordner")
                         : Kind == sys::TEntryKind::Link
                             ? QCoreApplication::translate("TDataFileLock", "eine Verknüpfung")
                             : QCoreApplication::translate("TDataFileLock", "etwas anderes als eine Datei");
    return QCoreApplication::translate("TDataFileLock", "An der Stelle der Sperrdatei %1 liegt %2. ")
        .arg(Quoted(platform::QtPath(LockFile)), What);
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
    return QString::fromLocal8Bit(sys::UserName());
}

// This machine's name as the lock holds it, decoded as the locks written so far decoded it.
QString HostName()
{
    return QString::fromLocal8Bit(sys::HostName());
}

// The lock file of this process.
std::string LockContent(TDataFileLock::TKind Kind)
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
    return (Lines.join('\n') + '\n').toStdString();
}

// Who a lock file's Content names. A file without the lease's lines was written by QLockFile.
TLockHolder HolderOf(const std::string &Content)
{
    const QList<QByteArray> Lines = QByteArray::fromStdString(Content).split('\n');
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

bool HasLease(const std::string &Content)
{
    return std::count(Content.begin(), Content.end(), '\n') >= LineCount;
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

TDataFileLock::TDataFileLock(const TDataFilePath &DataFile, TKind Kind, std::chrono::milliseconds Wait)
{
    const std::optional<std::string> Resolved = sys::LockedDataFile(DataFile.Path());
    FDataFile = Resolved.value_or(DataFile.Path());
    const QString Folder = platform::QtPath(DataFile.Folder());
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

std::string TDataFileLock::LockFile() const
{
    return sys::LockFileOf(FDataFile);
}

TDataFileLock::~TDataFileLock()
{
    if (FState == Held && StillOurs())
        ::unlink(LockFile().c_str());
}

bool TDataFileLock::NoLockFileOf(const TDataFilePath &DataFile)
{
    return !sys::LockFilePresent(DataFile.Path());
}

TDataFileLock::TStep TDataFileLock::TryOnce()
{
    const std::string Path = LockFile();
    const int Error = sys::CreateOrFindLockFile(Path, Content);
    if (Error == 0) {
        FState = Held;
        FMessage.clear();
        FHolder = {};
        RemoveLeftovers();
        return TStep::Done;
    }
    if (Error != EEXIST) {
        // A failure that another machine's lock, made and gone again meanwhile, may have caused: look
        // again, while the folder takes a file.
        if (sys::FileSystemNow(Path))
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
                                  .arg(Quoted(platform::QtPath(FDataFile)));
        return TStep::Done;
    }
    const std::optional<TSeenLock> Seen = sys::SeeLock(Path);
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
        const std::optional<timespec> Now = sys::FileSystemNow(Path);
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
        if (!sys::LeaseOver(Seen->Stamp, *Now, LeaseTime)) {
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
    const std::string Path = LockFile();
    const std::string Removal = Path + ".rmlock";
    const int Error = sys::CreateOrFindLockFile(Removal, Content);
    if (Error == EEXIST) {
        const std::optional<TSeenLock> Other = sys::SeeLock(Removal);
        if (!Other)
            return TStep::Again;
        const TLockHolder Remover = HolderOf(Other->Content);
        const std::optional<timespec> Now = sys::FileSystemNow(Path);
        if ((Remover.ThisMachine && Remover.Pid > 0 && sys::ProcessGone(long(Remover.Pid))) ||
            (Now && sys::LeaseOver(Other->Stamp, *Now, LeaseTime))) {
            if (sys::SeeLock(Removal) == Other)
                ::unlink(Removal.c_str());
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
    } RemovalLock{Removal};

    // Renewed, or already replaced, since we looked: look again.
    if (sys::SeeLock(Path) != Seen)
        return TStep::Again;
    const int Removed = sys::RemoveName(Path);
    if (Removed == 0 || Removed == ENOENT)
        return TStep::Again;
    if (Removed == EACCES || Removed == EROFS) {
        SetUnavailable(Holder);
        return TStep::Done;
    }
    FState = Blocked;
    FHolder = Holder;
    FMessage = CannotRemoveText(platform::QtPath(Path), QString::fromLocal8Bit(sys::OwnerOf(Path)), Holder, Removed);
    return TStep::Done;
}

// What copies that are gone left beside the data file, removed once the lock is ours: nobody else can
// be saving the file, keeping a version of it or reading the clock beside the lock now. Every copy that
// takes the lock, the window at its start or at a takeover and every command that writes, cleans up
// here and nowhere else.
void TDataFileLock::RemoveLeftovers() const
{
    // The clock files of starts that were killed while they read the clock (FileSystemNow).
    sys::RemoveLeftClocks(LockFile(), LeaseTime);
    // The new versions of the data file of saves that were cut short.
    sys::RemoveLeftoverReplacements(FDataFile);
    // The versions of this machine that were being kept when their writer was killed.
    RemoveLeftoverVersions(FDataFile);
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
    FMessage = HeldElsewhereText(platform::QtPath(FDataFile), Holder) + QLatin1Char(' ') +
               QCoreApplication::translate(
                   "TDataFileLock", "Beenden Sie zuerst das laufende Programm, bevor Sie Semtaro erneut starten.");
}

QString TDataFileLock::HeldSentence() const
{
    return FState == HeldElsewhere ? HeldElsewhereText(platform::QtPath(FDataFile), FHolder) : QString();
}

bool TDataFileLock::StillOurs() const
{
    const std::optional<TSeenLock> Seen = sys::SeeLock(LockFile());
    return Seen && Seen->Content == Content;
}

bool TDataFileLock::Renew()
{
    if (FState != Held)
        return false;
    std::string Found;
    switch (sys::RenewLockFile(LockFile(), Content, Found)) {
    case sys::TRenewal::Renewed:
        return true;
    case sys::TRenewal::Unknown:
        return true; // Cannot tell now (the server does not answer); the next renewal will.
    case sys::TRenewal::Gone:
        Content.clear();
        SetHeldElsewhere({});
        return false;
    case sys::TRenewal::Changed:
        break;
    }
    const std::optional<TSeenLock> Seen = sys::SeeLock(LockFile());
    Content.clear();
    SetHeldElsewhere(HolderOf(Seen ? Seen->Content : Found));
    return false;
}
