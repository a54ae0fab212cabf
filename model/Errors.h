// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <exception>
#include <new>
#include <stdexcept>
#include <string>

// Errors of the model that end a command. Their message reaches the user unchanged
// through the standard error box.

// A read or write of the data file failed.
class EInOutError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The data file could not be read completely, and its bytes could not be kept elsewhere either.
// Saving over it would lose what was not read: the owner of the model must not save again.
class EDataFileNotPreserved : public EInOutError
{
public:
    using EInOutError::EInOutError;
};

// The words the user is shown when memory runs out, whichever part ran out of it: the core's own
// messages begin with them, and both faces show them for the standard library's std::bad_alloc.
inline const char *OutOfMemoryText()
{
    return "Zu wenig Arbeitsspeicher";
}

// The cause of a failure in the words the user is shown: the standard library names its own
// exceptions for programmers.
inline std::string CauseText(const std::exception &E)
{
    if (dynamic_cast<const std::bad_alloc *>(&E) || dynamic_cast<const std::length_error *>(&E))
        return OutOfMemoryText();
    return E.what();
}

// A memory block or string buffer could not be had.
class EOutOfMemory : public std::runtime_error
{
public:
    EOutOfMemory() : std::runtime_error(OutOfMemoryText()) {}
};

// The model would take more memory than this machine allows it (sys::ModelMemoryLimit): a change
// that would grow it so far is not made, a file that would load into more is not loaded. Need is
// what the model would take (for a load cut short at the limit: as much as was counted), Limit the
// limit, Profs the professors the model would hold.
class EModelTooBig : public std::runtime_error
{
public:
    EModelTooBig(const std::string &Message, std::uint64_t Need, std::uint64_t Limit, std::uint64_t Profs)
        : std::runtime_error(Message), Need(Need), Limit(Limit), Profs(Profs)
    {
    }
    std::uint64_t Need, Limit, Profs;
};

// The data file loads into more memory than this machine allows. It is not damaged: it is neither
// copied aside nor opened for changes, and nothing may be saved over it.
class EDataFileTooBig : public EDataFileNotPreserved
{
public:
    using EDataFileNotPreserved::EDataFileNotPreserved;
};
