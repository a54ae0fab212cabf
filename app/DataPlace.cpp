// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DataPlace.h"

#include "model/DataFile.h"
#include "platform/Application.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Also a link that names nothing yet: a save creates the file it names.
bool Present(const QString &Path)
{
    const QFileInfo Info(Path);
    // exists() follows the link, so a dangling one needs the second test.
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
    // Keeps the slash: "/opt/bin/semtaro" gives "/opt/bin/".
    std::string ExeFolder = Slash == std::string::npos ? std::string() : Exe.substr(0, Slash + 1);
    if (ExeFolder.empty() || ExeFolder.back() != '/')
        ExeFolder += '/';

    // The relative marker path counts from the executable's folder, not from the working
    // directory.
    const bool Installed = QFileInfo::exists(platform::QtPath(ExeFolder + InstallMarker()));
    // Without the marker the data file is not even looked for.
    if (!Installed || Present(platform::QtPath(DataFilePath(ExeFolder))))
        return ExeFolder;
    const QString User = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (User.isEmpty())
        return ExeFolder;
    // Qt's path comes without the closing slash the result must have.
    return platform::FileSystemPath(User) + '/';
}
