// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/Processes.h"

#include <cerrno>
#include <signal.h>

namespace sys {

bool ProcessGone(long Pid)
{
    // Signal 0 only asks; EPERM answers for a process that exists, ESRCH alone for none.
    return Pid > 0 && ::kill(static_cast<pid_t>(Pid), 0) != 0 && errno == ESRCH;
}

} // namespace sys
