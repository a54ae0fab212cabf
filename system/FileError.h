// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>

namespace sys {

// A failed file operation. what() is the cause in plain words, as the system gives it
// ("No space left on device"); callers add which file and what they were doing. Errno() is the
// system's number of the cause, 0 where a caller's own words are the cause.
class EFileError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
    EFileError(const std::string &What, int Errno) : std::runtime_error(What), FErrno(Errno) {}
    int Errno() const { return FErrno; }

private:
    int FErrno = 0;
};

// Throws EFileError with the system's words for Errno.
[[noreturn]] void ThrowFileError(int Errno);

// What a file of the mode Mode (as stat gives it) is when it is not a regular file, in the words
// the user is shown ("ist ein Gerät"); empty for a regular file.
std::string NotRegularCause(unsigned Mode);

// The same for what Path names, links followed; empty also for a path that names nothing.
std::string NotRegularFile(const std::string &Path);

} // namespace sys
