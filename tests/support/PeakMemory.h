// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The peak resident memory of this process, from /proc/self/status (VmHWM), in KiB; -1 when it
// cannot be read. Unlike getrusage, it starts again at zero when a new program image runs, so a
// child process made by fork and exec is not charged with the memory of its parent.

#include <cstdio>
#include <cstring>

inline long PeakMemoryKiB()
{
    std::FILE *Status = std::fopen("/proc/self/status", "r");
    if (!Status)
        return -1;
    char Line[256];
    long KiB = -1;
    while (std::fgets(Line, sizeof Line, Status))
        if (std::strncmp(Line, "VmHWM:", 6) == 0 && std::sscanf(Line + 6, "%ld", &KiB) == 1)
            break;
    std::fclose(Status);
    return KiB;
}
