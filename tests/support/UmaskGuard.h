// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/stat.h>

// Sets the process's umask for one scope and puts the one before back, whatever the test does.
class TUmaskGuard
{
public:
    explicit TUmaskGuard(mode_t Mask) : Old(::umask(Mask)) {}
    ~TUmaskGuard() { ::umask(Old); }
    TUmaskGuard(const TUmaskGuard &) = delete;
    TUmaskGuard &operator=(const TUmaskGuard &) = delete;

private:
    mode_t Old;
};
