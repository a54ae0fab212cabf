/*
 * Saves bytes through a replacement file, turning its EFileError into an ESaveError with a German
 * message.
 */
#include "ui/ExportFile.h"

#include "platform/Application.h"
#include "system/ByteFile.h"

void SaveFileSafely(const QString &FileName, std::string_view Bytes)
{
    try {
        platform::TReplacementFile File(platform::FileSystemPath(FileName));
        File.Write(Bytes);
        File.Commit();
    } catch (const platform::EFileError &E) {
        // One arg call fills both places, so a "%2" inside FileName stays as it is.
        throw ESaveError(QStringLiteral("Die Datei \"%1\" kann nicht gespeichert werden: %2")
                             .arg(FileName, QString::fromLocal8Bit(E.what()))
                             .toStdString());
    }
}
