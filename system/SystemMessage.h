// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>

namespace sys {

// The system's plain error message: no owner window, the system's default title,
// the error icon and one OK button. The core only hands over the text; the program
// routes it to a real message box, tests capture it.
using TSystemMessageSink = std::function<void(const std::string &Text)>;

void ShowSystemError(const std::string &Text);

// Installs a new sink and returns the previous one. The default sink writes to stderr.
TSystemMessageSink SetSystemMessageSink(TSystemMessageSink Sink);

} // namespace sys
