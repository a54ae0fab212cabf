// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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

// A memory block or string buffer could not be had.
class EOutOfMemory : public std::runtime_error
{
public:
    EOutOfMemory() : std::runtime_error("Zu wenig Arbeitsspeicher") {}
};
