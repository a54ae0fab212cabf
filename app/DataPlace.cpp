#include "app/DataPlace.h"

#include "model/DataFile.h"
#include "platform/Application.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString Decoded(const std::string &Path)
{
    return QFile::decodeName(QByteArray::fromStdString(Path));
}

// Also a link that names nothing yet: a save creates the file it names.
bool Present(const QString &Path)
{
    const QFileInfo Info(Path);
    return Info.exists() || Info.isSymLink();
}

} // namespace

std::string InstallMarker()
{
    return SEMTARO_INSTALL_MARKER;
}

std::string DataFolder()
{
    const std::string Exe = platform::ExeFileName();
    const std::size_t Slash = Exe.rfind('/');
    std::string ExeFolder = Slash == std::string::npos ? std::string() : Exe.substr(0, Slash + 1);
    if (ExeFolder.empty() || ExeFolder.back() != '/')
        ExeFolder += '/';

    const bool Installed = QFileInfo::exists(Decoded(ExeFolder + InstallMarker()));
    if (!Installed || Present(Decoded(DataFilePath(ExeFolder))))
        return ExeFolder;
    const QString User = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (User.isEmpty())
        return ExeFolder;
    return QFile::encodeName(User).toStdString() + '/';
}
