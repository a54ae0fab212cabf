// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/ExportFile.h"

#include "model/Errors.h"
#include "platform/Application.h"
#include "platform/ErrorText.h"
#include "system/DataFileParts.h"
#include "system/FileError.h"
#include "system/FileIo.h"
#include "system/FileReader.h"
#include "system/Leftovers.h"
#include "system/Links.h"
#include "system/ReplacementFile.h"

#include <QCoreApplication>

#include <cerrno>
#include <new>
#include <optional>
#include <utility>

namespace {

// Saves output files and reads whole files, refusing an output that is one of the data file's own
// files. The data file's path is one string shared by the whole program, which SetGuardedDataFile
// sets and OutputRefusal reads anew at each check. SaveFileSafely goes through that check first,
// then writes by way of a replacement file and turns failures into ESaveError, while ReadFileBytes
// lets sys::EFileError through to its caller.
std::string &GuardedDataFile()
{
    static std::string Path;
    return Path;
}

} // namespace

void SetGuardedDataFile(const std::string &Path)
{
    GuardedDataFile() = Path;
}

QString OutputRefusal(const QString &FileName)
{
    const std::string &DataPath = GuardedDataFile();
    if (DataPath.empty())
        return {};
    const QString Data = platform::Quoted(platform::QtPath(DataPath));
    QString Cause;
    // None alone returns early, so a part without a case here would still be refused, only with an
    // empty cause.
    switch (sys::DataFilePartAt(platform::FileSystemPath(FileName), DataPath)) {
    case sys::TDataFilePart::None:
        return {};
    case sys::TDataFilePart::DataFile:
        Cause = QCoreApplication::translate("ExportFile", "sie ist die Datendatei %1 selbst").arg(Data);
        break;
    case sys::TDataFilePart::Lock:
        Cause = QCoreApplication::translate("ExportFile", "sie ist die Sperrdatei der Datendatei %1").arg(Data);
        break;
    case sys::TDataFilePart::Replacement:
        Cause = QCoreApplication::translate("ExportFile", "sie ist eine Ersatzdatei der Datendatei %1").arg(Data);
        break;
    case sys::TDataFilePart::Version:
        Cause = QCoreApplication::translate("ExportFile", "sie liegt im Versionsordner der Datendatei %1").arg(Data);
        break;
    }
    return QCoreApplication::translate("ExportFile", "Die Datei „%1“ kann nicht gespeichert werden: %2")
        .arg(FileName, Cause);
}

void CheckOutputFile(const QString &FileName)
{
    const QString Refusal = OutputRefusal(FileName);
    if (!Refusal.isEmpty())
        throw EOutputIsDataFile(Refusal.toStdString());
}

void ThrowSaveError(const QString &FileName, const QString &Cause)
{
    throw ESaveError(QCoreApplication::translate("ExportFile", "Die Datei „%1“ kann nicht gespeichert werden: %2")
                         .arg(FileName, Cause)
                         .toStdString());
}

void SaveFileSafely(const QString &FileName, std::string_view Bytes)
{
    // Stands before the leftovers are removed, so a refused name changes nothing in its folder.
    CheckOutputFile(FileName);
    try {
        const std::string Path = platform::FileSystemPath(FileName);
        // What an export cut short by a kill left in that folder goes before the next one is written.
        sys::RemoveLeftoverExports(sys::DirectoryOf(sys::ResolvedPath(Path)));
        sys::TReplacementFile File(Path, sys::TReplacementFile::ExportInfix);
        File.Write(Bytes);
        // Reached only when Write did not throw, so a failed write never replaces the target.
        File.Commit();
    } catch (const sys::EFileError &E) {
        // The system's words come in the local 8-bit encoding; ThrowSaveError turns them into
        // UTF-8.
        ThrowSaveError(FileName, QString::fromLocal8Bit(E.what()));
    } catch (const std::bad_alloc &E) {
        // Running out of memory is no EFileError and needs its own handler to reach the caller as
        // ESaveError.
        ThrowSaveError(FileName, platform::ExceptionText(E));
    }
}

std::string ReadFileBytes(const QString &FileName)
{
    std::optional<std::string> Bytes = sys::ReadWholeFile(platform::FileSystemPath(FileName));
    if (!Bytes)
        sys::ThrowFileError(ENOENT);
    // Bytes is an optional, so returning *Bytes without the move would copy the whole content.
    return std::move(*Bytes);
}
