#pragma once

// Scoped replacements of the hooks a test may install. Each guard installs its test double on
// construction and puts back what was there before on destruction, so a check that fails and
// leaves the test function early cannot leave a hook pointing at the dead test's variables.

#include "platform/Application.h"
#include "platform/MessageBoxes.h"

#include <string>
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

using TClockGuard = THookGuard<platform::TClock, &platform::SetClock>;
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
