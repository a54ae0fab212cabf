// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/Processes.h"

#include "system/FileError.h"
#include "system/FileIo.h"

#include <cerrno>
#include <signal.h>
#include <string_view>
#include <sys/utsname.h>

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
    const TFd Stat(OpenForReading("/proc/" + std::to_string(Pid) + "/stat"));
    if (Stat.Get() < 0)
        return false;
    std::string Line;
    try {
        ReadPieces(Stat.Get(), [&Line](std::string_view Piece) {
            Line.append(Piece);
            return true;
        });
    } catch (const EFileError &) {
        return false;
    }
    const std::size_t NameEnd = Line.rfind(')');
    if (NameEnd == std::string::npos || NameEnd + 2 >= Line.size() || Line[NameEnd + 1] != ' ')
        return false;
    const char State = Line[NameEnd + 2];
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
