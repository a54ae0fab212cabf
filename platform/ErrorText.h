// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <exception>
#include <string_view>

namespace platform {

// A name or value inside a message, in German quotes: „options.dat“. Every message of the program quotes
// this way, in both faces.
QString Quoted(const QString &Text);

// An exception message as text: UTF-8 when it is valid UTF-8 (paths, our own messages),
// otherwise Windows-1252 (model data).
QString MessageText(std::string_view Message);

// The message of an exception as text for the user. The core and the system word their errors in UTF-8
// (the system's own words in its locale, UTF-8 here), a model string may be Windows-1252; a failed
// allocation says the core's out-of-memory text, since its own what() is the library's English.
QString ExceptionText(const std::exception &E);

} // namespace platform
