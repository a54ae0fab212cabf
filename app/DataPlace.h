// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// Where the data file "options.dat" lives.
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
