// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Scoped replacements of the hooks a test may install. Each guard installs its test double on
// construction and puts back what was there before on destruction, so a check that fails and
// leaves the test function early cannot leave a hook pointing at the dead test's variables.
//
// This header holds the guards of the system layer under the core and uses no Qt, so core tests
// can take it; tests/support/HookGuards.h adds those of the platform layer.

#include "system/Clock.h"
#include "system/FileIo.h"
#include "system/GlobalMemory.h"
#include "system/SystemMessage.h"

#include <utility>

// For a hook whose setter installs a new one and returns the previous one.
template <typename THook, THook (*Set)(THook)> class THookGuard
{
public:
    explicit THookGuard(THook Hook) : FPrevious(Set(std::move(Hook))) {}
    ~THookGuard() { Set(std::move(FPrevious)); }
    THookGuard(const THookGuard &) = delete;
    THookGuard &operator=(const THookGuard &) = delete;

private:
    THook FPrevious;
};

using TBlockAllocatorGuard = THookGuard<sys::TBlockAllocator, &sys::SetBlockAllocator>;
using TSystemMessageGuard = THookGuard<sys::TSystemMessageSink, &sys::SetSystemMessageSink>;
// false: files are named from their creation on, as on file systems without unnamed files.
using TUnnamedFilesGuard = THookGuard<bool, &sys::SetUnnamedFiles>;
// The time now as the core takes it (sys::Now): the clock that says which day it is and how old a version is.
using TTimeGuard = THookGuard<sys::TClock, &sys::SetClock>;
