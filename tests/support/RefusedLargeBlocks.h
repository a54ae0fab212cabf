// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>

// An operator new for a test program that runs out of memory on purpose: while RefuseLarge is set, a
// block of Large bytes or more is refused with std::bad_alloc. Include this header in one source file
// of the test program only, since it replaces the program's global operator new and delete.
// AddressSanitizer brings an operator new of its own, which this one cannot replace.

inline bool RefuseLarge = false;
constexpr std::size_t Large = 256 * 1024;

void *operator new(std::size_t Size)
{
    if (RefuseLarge && Size >= Large)
        throw std::bad_alloc();
    if (void *P = std::malloc(Size > 0 ? Size : 1))
        return P;
    throw std::bad_alloc();
}

void operator delete(void *P) noexcept
{
    std::free(P);
}

void operator delete(void *P, std::size_t) noexcept
{
    std::free(P);
}
