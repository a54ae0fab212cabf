// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The scoped replacement of the help hook (platform/Help.h): it puts back on destruction what was
// there before, so a failing check cannot leave a test's hook behind.

#include "platform/Help.h"
#include "tests/support/SystemHookGuards.h"

using THelpHookGuard = THookGuard<platform::THelpHook, &platform::SetHelpHook>;
