// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/Errors.h"

#include <QString>

#include <exception>
#include <string>
#include <string_view>

namespace platform {

// A name or value inside a message, in the quotes of the language of the texts: „options.dat“ in
// German, “options.dat” in English.
QString Quoted(const QString &Text);

// An exception message as text: UTF-8 when it is valid UTF-8 (paths, our own messages),
// otherwise Windows-1252 (model data).
QString MessageText(std::string_view Message);

// A problem with the data file or one of its versions, in words: "Die Datei „…“ kann nicht
// gespeichert werden: …".
QString FileProblemText(const TFileProblem &Problem);

// A plan over the memory limit, in words: "Zu wenig Arbeitsspeicher: der Plan mit …".
QString ModelTooBigText(const EModelTooBig &E);

// What a save says when it found another version of the data file at Path and kept it as KeptAside.
QString KeptAsideOnSaveText(const std::string &Path, const std::string &KeptAside);

// The message of an exception as text for the user, in the language of the texts: the core's problems
// worded here, a failed allocation as the core's out-of-memory words, anything else its own message
// (the system's own words in its locale, UTF-8 here; a model string may be Windows-1252).
QString ExceptionText(const std::exception &E);

} // namespace platform
