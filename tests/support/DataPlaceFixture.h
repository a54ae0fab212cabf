// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datafile/DataPlace.h"
#include "tests/support/DataFileBytes.h"
#include "tests/support/HookGuards.h"
#include "tests/support/TestFiles.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <optional>

// A machine laid out for the choice of the data file (datafile/DataPlace.h): the program's folder,
// the install's marker, what lies beside the executable, and the configuration folders of the user and
// of the machine, all in a temporary folder.

// An environment variable set, or unset, for the guard's life; its value before comes back after.
class TEnvGuard
{
public:
    TEnvGuard(const char *Name, const std::optional<QByteArray> &Value) : Name(Name)
    {
        if (qEnvironmentVariableIsSet(Name))
            Previous = qgetenv(Name);
        if (Value)
            qputenv(Name, *Value);
        else
            qunsetenv(Name);
    }
    ~TEnvGuard()
    {
        if (Previous)
            qputenv(Name, *Previous);
        else
            qunsetenv(Name);
    }
    TEnvGuard(const TEnvGuard &) = delete;
    TEnvGuard &operator=(const TEnvGuard &) = delete;

private:
    const char *Name;
    std::optional<QByteArray> Previous;
};

// What lies as "options.dat" beside the executable.
enum TBeside
{
    Nothing,
    DataFile,
    LinkToNothing,
};

// Lays out an executable at Exe, with the install's marker where the install puts it when Installed.
inline bool LayOut(const QString &Exe, bool Installed, int Beside)
{
    const QString Folder = QFileInfo(Exe).absolutePath();
    if (!QDir().mkpath(Folder) || !WriteAllBytes(Exe, "program"))
        return false;
    if (Installed) {
        const QString Marker = QDir::cleanPath(Folder + "/" + QString::fromStdString(InstallMarker()));
        if (!QDir().mkpath(QFileInfo(Marker).absolutePath()) || !WriteAllBytes(Marker, "marker"))
            return false;
    }
    switch (Beside) {
    case DataFile:
        return WriteAllBytes(Folder + "/options.dat", DataFileBytes(ThreeProfs()));
    case LinkToNothing:
        return QFile::link(Folder + "/elsewhere.dat", Folder + "/options.dat");
    default:
        return true;
    }
}

// Writes a settings file at Path holding Text; false when it cannot.
inline bool WriteSettings(const QString &Path, const QByteArray &Text)
{
    return QDir().mkpath(QFileInfo(Path).absolutePath()) && WriteAllBytes(Path, Text);
}

// A machine with a user: the program in a folder of its own (Dir/bin), the user's configuration in
// Dir/home-config, the machine's in Dir/etc-xdg and Dir/etc-xdg-2, all guarded for the test's life.
struct TMachine
{
    explicit TMachine(const QTemporaryDir &Dir)
        : Home("HOME", QFile::encodeName(Dir.filePath("home"))),
          ConfigHome("XDG_CONFIG_HOME", QFile::encodeName(Dir.filePath("home-config"))),
          ConfigDirs("XDG_CONFIG_DIRS",
                     QFile::encodeName(Dir.filePath("etc-xdg") + QLatin1Char(':') + Dir.filePath("etc-xdg-2"))),
          ExeFile(QFile::encodeName(Dir.filePath("bin/semtaro")).toStdString())
    {
    }
    TEnvGuard Home;
    TEnvGuard ConfigHome;
    TEnvGuard ConfigDirs;
    TExeFileNameGuard ExeFile;
};
