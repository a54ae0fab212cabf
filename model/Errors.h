// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <exception>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>

// Errors of the model that end a command. They carry what went wrong as values; the faces word them
// in the language of their texts (platform::ExceptionText), as they word an import's problems.

// Marks Text as one the faces translate in Context: the core keeps the German words, and lupdate
// takes this name for QT_TRANSLATE_NOOP (app/CMakeLists.txt), so that the core needs no Qt for it.
#define SEMTARO_TRANSLATE_NOOP(Context, Text) Text

// What went wrong with the data file or a version of it, with the values its words need.
struct TFileProblem
{
    enum TKind
    {
        Plain,            // Cause says it all: the format's own words ("Read beyond end of file") or a sentence
        Missing,          // there is no file at Path
        KeptAside,        // a load could not read the file to its end: Cause why; Copy holds its bytes unchanged
        NotKeptAside,     // the same, and no copy could be made: Cause why not read; Detail why no copy
        NotRead,          // the file at Path cannot be read at all: Cause
        NotSaved,         // the file at Path cannot be saved: Cause
        TooBig,           // the content of the file at Path would take more memory than Limit bytes
        VersionNotLoaded, // the version at Path cannot be loaded: Cause
        VersionMissing,   // the version at Path is gone
        VersionNotKept,   // the file at Path is not saved: its version could not be kept in the folder Copy: Cause
    };
    TFileProblem() = default;
    TFileProblem(TKind Kind, std::string Path, std::string Cause = {})
        : Kind(Kind), Path(std::move(Path)), Cause(std::move(Cause))
    {
    }
    // The file at Path loads into more than Limit bytes of memory.
    static TFileProblem TooBigFile(std::string Path, std::uint64_t Limit)
    {
        TFileProblem Problem(TooBig, std::move(Path));
        Problem.Limit = Limit;
        return Problem;
    }

    TKind Kind = Plain;
    std::string Path;
    std::string Cause;
    std::string Copy;
    std::string Detail;
    std::uint64_t Limit = 0;
};

// A read or write of the data file failed. what() is the innermost cause, for programmers; the user
// is shown the problem in words.
class EInOutError : public std::runtime_error
{
public:
    explicit EInOutError(const std::string &Cause) : std::runtime_error(Cause) { Problem.Cause = Cause; }
    explicit EInOutError(TFileProblem P) : std::runtime_error(P.Cause), Problem(std::move(P)) {}
    TFileProblem Problem;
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
    return SEMTARO_TRANSLATE_NOOP("Errors", "Zu wenig Arbeitsspeicher");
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
// limit, Profs the professors the model would hold, Outcome what comes of it.
class EModelTooBig : public std::runtime_error
{
public:
    enum TOutcome
    {
        NotLoaded,        // a file's content: nothing of it is read
        ChangeNotMade,    // a change in the window
        DataFileUnchanged // an import on the command line
    };
    EModelTooBig(std::uint64_t Need, std::uint64_t Limit, std::uint64_t Profs, TOutcome Outcome)
        : std::runtime_error(OutOfMemoryText()), Need(Need), Limit(Limit), Profs(Profs), Outcome(Outcome)
    {
    }
    std::uint64_t Need, Limit, Profs;
    TOutcome Outcome;
};

// The data file loads into more memory than this machine allows. It is not damaged: it is neither
// copied aside nor opened for changes, and nothing may be saved over it.
class EDataFileTooBig : public EDataFileNotPreserved
{
public:
    using EDataFileNotPreserved::EDataFileNotPreserved;
};
