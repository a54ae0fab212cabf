// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <stdexcept>
#include <string>
#include <string_view>

// A file the user asked for that could not be saved. Its message, which names the file and the cause,
// goes to the standard error box unchanged.
class ESaveError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// An output refused because its file belongs to the data file (sys::DataFilePartAt): writing it would
// replace the plan or what keeps it. The user may choose another name.
class EOutputIsDataFile : public ESaveError
{
public:
    using ESaveError::ESaveError;
};

// The data file whose own files no output may replace; set by the window and the command line as
// soon as they know it, empty (the default) when there is none.
void SetGuardedDataFile(const std::string &Path);

// Why FileName may not be written as an output, naming it and which of the data file's files it is:
// "Die Datei „…“ kann nicht gespeichert werden: sie ist die Datendatei „…“ selbst"; empty when it may.
QString OutputRefusal(const QString &FileName);

// Throws EOutputIsDataFile with OutputRefusal's words when FileName may not be written as an output.
void CheckOutputFile(const QString &FileName);

// Throws ESaveError: "Die Datei „FileName“ kann nicht gespeichert werden: Cause".
[[noreturn]] void ThrowSaveError(const QString &FileName, const QString &Cause);

// Writes Bytes to FileName the way every file of the program is written: beside the target first,
// flushed, then renamed over it, so that FileName holds either its old or its new contents. A link is
// written through to the file it names. Throws ESaveError on any failure, leaving no file behind, and
// EOutputIsDataFile (CheckOutputFile) before anything is written.
void SaveFileSafely(const QString &FileName, std::string_view Bytes);

// The whole content of the regular file FileName (sys::ReadWholeFile: a pipe or a device is refused,
// never waited on). Throws sys::EFileError with the system's words for what went wrong, in the language
// of the system's messages, since Qt's file errors come in English.
std::string ReadFileBytes(const QString &FileName);
