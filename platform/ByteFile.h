#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

// A failed file operation. what() is the cause in plain words, as the system gives it
// ("No space left on device"); callers add which file and what they were doing.
class EFileError : public std::runtime_error
{
public:
    EFileError(const std::string &Cause, int Errno) : std::runtime_error(Cause), ErrnoValue(Errno) {}
    int Errno() const { return ErrnoValue; }

private:
    int ErrnoValue;
};

// Reads the whole file into Bytes. Returns false, reporting nothing, when the file cannot be
// opened for reading, whatever the reason. A read that fails once the file is open throws EFileError.
bool ReadWholeFile(const std::string &Path, std::string &Bytes);

// Replaces the contents of Path with Bytes so that Path holds either its old or its new contents,
// never a mix: the bytes go to a new file in the same directory, are flushed to the disk and the new
// file is renamed over Path. An existing Path keeps its permission bits; one that we may not write
// is refused as it would be by an in-place rewrite. Throws EFileError on any failure, after removing
// the temporary file, and Path is then untouched.
void ReplaceFile(const std::string &Path, std::string_view Bytes);

// Writes Bytes to a file that did not exist before, named Prefix or, when that is taken,
// Prefix followed by "-2", "-3" and so on; returns the name used. Throws EFileError on failure.
std::string WriteNewFile(const std::string &Prefix, std::string_view Bytes);

} // namespace platform
