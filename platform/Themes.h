// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace platform {

// Whether buttons that paint their own face draw it in the application style's look ("themed") or in
// the classic raised frame. Both parts are asked at every paint, so a change reaches the next one.
//
// On this platform every Qt style but one is a theme: the user chooses it (-style on the command line,
// QT_STYLE_OVERRIDE, the desktop's platform theme) and the widgets follow it. The exception is Qt's own
// "windows" style, itself the classic look; choosing it (-style windows) is how a user asks for the
// classic face.

// The program-wide switch: true unless the program (or a test) turned themed painting off.
bool IsAppThemed();
// Sets the switch and returns the previous value.
bool SetAppThemed(bool Themed);

// True unless the application's style is the "windows" style (its name compared without case).
bool IsThemeActive();

} // namespace platform
