// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafile/DataPlace.h"

#include "model/DataFile.h"
#include "platform/Application.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

// Also a link that names nothing yet: a save creates the file it names.
bool Present(const QString &Path)
{
    const QFileInfo Info(Path);
    return Info.exists() || Info.isSymLink();
}

// The key of the choice, in the settings file of the user and of the machine.
const QString ChoiceKey = QStringLiteral("Datendatei");

// Where Semtaro's settings file lies in the configuration folder Folder.
QString SettingsFileIn(const QString &Folder)
{
    return Folder + QStringLiteral("/Semtaro/Semtaro.conf");
}

// The data file a settings file chooses; empty when it has no such key (or no file).
QString ChoiceIn(const QString &SettingsFile)
{
    if (!QFileInfo::exists(SettingsFile))
        return {};
    const QSettings Settings(SettingsFile, QSettings::IniFormat);
    return Settings.value(ChoiceKey).toString().trimmed();
}

std::string Absolute(const QString &Path)
{
    return platform::FileSystemPath(QDir::cleanPath(QFileInfo(Path).absoluteFilePath()));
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

    const bool Installed = QFileInfo::exists(platform::QtPath(ExeFolder + InstallMarker()));
    if (!Installed || Present(platform::QtPath(DataFilePath(ExeFolder))))
        return ExeFolder;
    const QString User = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (User.isEmpty())
        return ExeFolder;
    return platform::FileSystemPath(User) + '/';
}

TDataFilePath UsualDataFile()
{
    return TDataFilePath::InFolder(DataFolder());
}

std::string UserSettingsFile()
{
    return platform::FileSystemPath(
        SettingsFileIn(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)));
}

std::vector<std::string> MachineSettingsFiles()
{
    std::vector<std::string> Files;
    const QString UserFolder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    for (const QString &Folder : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation)) {
        if (Folder != UserFolder)
            Files.push_back(platform::FileSystemPath(SettingsFileIn(Folder)));
    }
    return Files;
}

// Read file by file rather than through QSettings' own user and system scopes: Qt 6.4's system scope
// is one folder fixed at Qt's build and ignores XDG_CONFIG_DIRS, and the source of the choice must
// be told apart for `semtaro datendatei`.
TDataFileChoice ChooseDataFile(const std::string &Option)
{
    if (!Option.empty())
        return {Absolute(platform::QtPath(Option)), TDataFileChoice::Option, {}};
    const QString User = platform::QtPath(UserSettingsFile());
    if (const QString Chosen = ChoiceIn(User); !Chosen.isEmpty())
        return {Absolute(Chosen), TDataFileChoice::User, platform::FileSystemPath(User)};
    for (const std::string &File : MachineSettingsFiles()) {
        const QString Machine = platform::QtPath(File);
        if (const QString Chosen = ChoiceIn(Machine); !Chosen.isEmpty())
            return {Absolute(Chosen), TDataFileChoice::Machine, File};
    }
    return {UsualDataFile().Path(), TDataFileChoice::Usual, {}};
}

bool RememberDataFile(const std::string &Path)
{
    const QString File = platform::QtPath(UserSettingsFile());
    if (!QDir().mkpath(QFileInfo(File).absolutePath()))
        return false;
    QSettings Settings(File, QSettings::IniFormat);
    if (Path.empty())
        Settings.remove(ChoiceKey);
    else
        Settings.setValue(ChoiceKey, platform::QtPath(Absolute(platform::QtPath(Path))));
    Settings.sync();
    return Settings.status() == QSettings::NoError;
}
