// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Scoped replacements of the platform layer's hooks, and through tests/support/SystemHookGuards.h
// those of the system layer: each guard puts back on destruction what was there before.

#include "platform/Application.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBoxes.h"
#include "tests/support/SystemHookGuards.h"

#include <string>

using TClockGuard = THookGuard<platform::TClock, &platform::SetClock>;
using TFileDialogGuard = THookGuard<platform::TFileDialogHook, &platform::SetFileDialogHook>;
using TErrorBoxGuard = THookGuard<platform::TErrorBoxHook, &platform::SetErrorBoxHook>;
using TQuestionGuard = THookGuard<platform::TQuestionHook, &platform::SetQuestionHook>;

// The executable path has no previous hook to return: the real path is the one without override.
class TExeFileNameGuard
{
public:
    explicit TExeFileNameGuard(const std::string &FileName) { platform::SetExeFileName(FileName); }
    ~TExeFileNameGuard() { platform::SetExeFileName({}); }
    TExeFileNameGuard(const TExeFileNameGuard &) = delete;
    TExeFileNameGuard &operator=(const TExeFileNameGuard &) = delete;
};
