// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/Processes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace sys {

namespace {

// Whether the process Pid has ended and only waits for its parent to collect its exit status (a
// zombie, or one being taken away right now). Such a process still answers kill(Pid, 0), yet runs no
// more: a shell that reaps late keeps it for as long as it likes. Linux tells the state in
// /proc/PID/stat, as the letter after the command's name in parentheses; the name may itself hold ")"
// and blanks, so the last ")" ends it. Where there is no such file (another system, /proc hidden), the
// process counts as running.
bool EndedButNotReaped(long Pid)
{
    char Path[40];
    std::snprintf(Path, sizeof Path, "/proc/%ld/stat", Pid);
    const int Fd = ::open(Path, O_RDONLY | O_CLOEXEC);
    if (Fd < 0)
        return false;
    // The name is at most 15 bytes long, so the state lies well within the first line's start.
    char Line[256];
    ssize_t Got;
    do
        Got = ::read(Fd, Line, sizeof Line - 1);
    while (Got < 0 && errno == EINTR);
    ::close(Fd);
    if (Got <= 0)
        return false;
    Line[Got] = '\0';
    const char *NameEnd = std::strrchr(Line, ')');
    if (!NameEnd || NameEnd[1] != ' ')
        return false;
    const char State = NameEnd[2];
    return State == 'Z' || State == 'X';
}

} // namespace

bool ProcessGone(long Pid)
{
    if (Pid <= 0)
        return false;
    // Signal 0 only asks; EPERM answers for a process that exists, ESRCH alone for none.
    if (::kill(static_cast<pid_t>(Pid), 0) != 0)
        return errno == ESRCH;
    return EndedButNotReaped(Pid);
}

std::string HostName()
{
    utsname Names{};
    if (::uname(&Names) != 0)
        return {};
    return Names.nodename;
}

} // namespace sys
