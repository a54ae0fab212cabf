// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace sys {

// Whether no process of this machine has the id Pid any more, so that what it left behind has no
// owner. A process that has ended but is not yet reaped by its parent (a zombie) is gone too: it holds
// nothing and never runs again. A process that runs under another user is not gone, although it cannot
// be signalled. An id of 0 or less names no single process and is never gone.
bool ProcessGone(long Pid);

// This machine's host name: the kernel's node name, which gethostname gives too and by which every lock
// written so far names its holder's machine; empty when the system gives none.
std::string HostName();

} // namespace sys
