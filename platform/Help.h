// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QWidget;

namespace platform {

// Help topics. A control, or any widget holding it, may carry a help context: the number of the topic
// that explains it; 0 means none.
void SetHelpContext(QWidget *Widget, int Context);
int HelpContext(const QWidget *Widget);

// The help context of Widget or of its nearest parent that has one, 0 when none has.
int InheritedHelpContext(const QWidget *Widget);

// Shows the topic Context through the help hook. The program has no help file, so without a hook an
// information box says that there is no help on this topic.
void ShowHelp(int Context);

// Replaces what ShowHelp does; an empty hook returns to the information box. Returns the previous hook.
using THelpHook = std::function<void(int Context)>;
THelpHook SetHelpHook(THelpHook Hook);

} // namespace platform
