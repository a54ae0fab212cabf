// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/StandardStreams.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace sys {

void HoldClosedStandardStreams()
{
    for (int Fd = 0; Fd <= 2; ++Fd) {
        if (::fcntl(Fd, F_GETFD) >= 0 || errno != EBADF)
            continue;
        // The lowest free number is Fd itself, since the ones below it are open by now.
        const int Null = ::open("/dev/null", O_RDONLY);
        if (Null >= 0 && Null != Fd) {
            ::dup2(Null, Fd);
            ::close(Null);
        }
    }
}

} // namespace sys
