// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DataFileLock.h"

#include "model/DataFile.h"
#include "platform/Application.h"
#include "system/FileError.h"
#include "system/FolderEntries.h"
#include "system/Links.h"
#include "system/Processes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSysInfo>

#include <cerrno>
#include <cstring>

namespace {

QString Quoted(const QString &Text)
{
    return QStringLiteral("„%1“").arg(Text);
}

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

// Whether the lock in LockFile was left by a process of this machine that no longer runs. A process
// of another user that still runs cannot be signalled (EPERM), but it exists: only ESRCH says gone.
bool HolderGone(const QLockFile &Lock, qint64 *Pid)
{
    QString Host;
    QString App;
    if (!Lock.getLockInfo(Pid, &Host, &App) || *Pid <= 0)
        return false;
    if (!Host.isEmpty() && Host != QSysInfo::machineHostName())
        return false;
    return sys::ProcessGone(static_cast<long>(*Pid));
}

} // namespace

TDataFileLock::TDataFileLock(const std::string &DataFolder, const std::string &FileName)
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
    Lock.emplace(FDataFile + QStringLiteral(".lock"));
    Lock->setStaleLockTime(0);
    if (Lock->tryLock(0)) {
        FState = Held;
        return;
    }
    if (Lock->error() != QLockFile::LockFailedError)
        return;
    const QString LockFile = FDataFile + QStringLiteral(".lock");
    const QString Obstacle = NotALock(LockFile);
    if (!Obstacle.isEmpty()) {
        FState = Blocked;
        FMessage = Obstacle + QCoreApplication::translate(
                                  "TDataFileLock", "Semtaro kann die Datei %1 deshalb nicht sperren und wird beendet. "
                                                   "Räumen Sie die Stelle frei, dann starten Sie Semtaro erneut.")
                                  .arg(Quoted(FDataFile));
        return;
    }
    TakeOverStaleLock();
}

// QLockFile removes a stale lock only after opening it for writing, to lock it against a second
// remover; a lock that another user left (mode 0644, their own) cannot be opened so, and QLockFile
// then reports it as held, although the folder may well let it be removed. Such a lock is removed
// here, under the same ".rmlock" that QLockFile takes, so that two starts never both remove a lock.
void TDataFileLock::TakeOverStaleLock()
{
    const QString LockFile = FDataFile + QStringLiteral(".lock");
    FState = HeldElsewhere;
    FMessage =
        QCoreApplication::translate(
            "TDataFileLock", "Semtaro läuft bereits mit der Datei „%1“. Beenden Sie zuerst das laufende Programm, "
                             "bevor Sie Semtaro erneut starten")
            .arg(FDataFile);
    qint64 Pid = 0;
    if (!HolderGone(*Lock, &Pid))
        return;
    QLockFile Removal(LockFile + QStringLiteral(".rmlock"));
    if (!Removal.tryLock(0))
        return;
    qint64 PidNow = 0;
    if (!HolderGone(*Lock, &PidNow) || PidNow != Pid)
        return;
    const QFileInfo Info(LockFile);
    if (const int Error = sys::RemoveName(platform::FileSystemPath(LockFile)); Error != 0) {
        const QString Owner = Info.owner().isEmpty() ? QString::number(Info.ownerId()) : Info.owner();
        const QString Folder = Parent(LockFile);
        const QString Cause =
            Error == EPERM
                ? QCoreApplication::translate("TDataFileLock", "Im Ordner %1 darf nur der Eigentümer eine Datei "
                                                               "entfernen.")
                      .arg(Quoted(Folder))
                : FolderRefusal(Error, Folder);
        FState = Blocked;
        FMessage =
            QCoreApplication::translate(
                "TDataFileLock", "Die Sperrdatei %1 hat ein Semtaro des Benutzers %2 hinterlassen, das nicht mehr "
                                 "läuft (Prozess %3). Sie kann nicht entfernt werden: %4 Bitten Sie %2 oder die "
                                 "Verwaltung des Rechners, die Datei zu entfernen, dann starten Sie Semtaro erneut.")
                .arg(Quoted(LockFile), Quoted(Owner), QString::number(Pid), Cause);
        return;
    }
    if (Lock->tryLock(0)) {
        FState = Held;
        FMessage.clear();
    }
}
