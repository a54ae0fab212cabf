// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datafile/DataFilePath.h"

#include <string>
#include <vector>

// Where the data file "options.dat" lives, and which data file the program works on.
//
// A program run from a folder of its own (the build tree, an unpacked copy, a USB stick) keeps it
// beside the executable, so that the folder carries its data along. The installed program keeps it
// in the user's data folder (Qt's AppDataLocation, usually ~/.local/share/Semtaro/): the folder of an
// installed executable belongs to the install, is shared by every user, and is replaced by the next
// install. An "options.dat" that lies beside the installed executable all the same is still used.
//
// The program runs from its installed place when the install's marker file lies at InstallMarker()
// from the executable's folder: the install puts the executable into <prefix>/<bindir> and the marker
// into <prefix>/<datadir>/semtaro/installed, so the marker's place follows from the executable's
// whatever the prefix. The build tree and a copy of the program folder have no such file; a package
// unpacked whole, prefix and all, has it, and is an install. The marker is a file of its own, not the
// menu entry or another installed file, because desktop tools edit and remove those.

// The marker's path from the executable's folder, e.g. "../share/semtaro/installed".
std::string InstallMarker();

// The data file's folder, ending in "/", for the executable platform::ExeFileName() names and the
// user's data folder Qt gives for the application name. Without a user's data folder (no home), the
// executable's folder. Creates nothing.
std::string DataFolder();

// The usual data file: "options.dat" in DataFolder().
TDataFilePath UsualDataFile();

// Which data file the program works on. A path given with --datei comes first; then the user's own
// choice, the key "Datendatei" of ~/.config/Semtaro/Semtaro.conf ($XDG_CONFIG_HOME); then the
// machine's, set by its administration in /etc/xdg/Semtaro/Semtaro.conf (the first folder of
// $XDG_CONFIG_DIRS whose file has the key); else the usual place, UsualDataFile(). So a
// department can put every copy of a machine on one file on a shared drive, and a user can still
// keep a file of their own. The window and the commands ask the same function.
struct TDataFileChoice
{
    enum TSource
    {
        Option,
        User,
        Machine,
        Usual,
    };
    // Absolute; the file itself may not exist yet (its first save makes it).
    std::string Path;
    TSource Source = Usual;
    // The settings file the choice was read from; empty for Option and Usual.
    std::string SettingsFile;
};

// The choice for a start with --datei Option (empty when not given). A relative path is taken from
// the working folder; so is a relative path in a settings file, which `semtaro datendatei` never
// writes.
TDataFileChoice ChooseDataFile(const std::string &Option = {});

// The user's settings file, whether it exists or not.
std::string UserSettingsFile();
// The machine's settings files, in the order a key is looked for in them (the folders of
// $XDG_CONFIG_DIRS), whether they exist or not.
std::vector<std::string> MachineSettingsFiles();
// Keeps Path (made absolute) as the user's choice, or with an empty Path forgets it. Returns false
// when the settings file cannot be written.
bool RememberDataFile(const std::string &Path);
