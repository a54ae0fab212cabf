// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The name of the program's menu entry (its .desktop file without the suffix), the application id
// that also names its icon and metadata.
QString DesktopEntryName();

// Gives the application the menu entry's name, so that a Wayland compositor ties its windows to the
// entry and shows the entry's icon for them. Call once the application object exists.
void InstallDesktopEntryName();
