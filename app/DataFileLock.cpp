#include "app/DataFileLock.h"

#include "model/DataFile.h"
#include "platform/Application.h"

#include <QDir>

TDataFileLock::TDataFileLock(const std::string &DataFolder)
    : DataFile(platform::QtPath(DataFilePath(DataFolder))), Lock(DataFile + QStringLiteral(".lock"))
{
    if (!QDir().mkpath(platform::QtPath(DataFolder)))
        return;
    Lock.setStaleLockTime(0);
    if (Lock.tryLock(0))
        FState = Held;
    else if (Lock.error() == QLockFile::LockFailedError)
        FState = HeldElsewhere;
}

QString TDataFileLock::HeldElsewhereMessage() const
{
    return QStringLiteral("Semtaro läuft bereits mit der Datei \"%1\". Beenden Sie zuerst das laufende Programm, "
                          "bevor Sie Semtaro erneut starten")
        .arg(DataFile);
}
