// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/PlanCsvReader.h"

#include <optional>
#include <string>
#include <string_view>

// The bytes of a plan file as the UTF-8 text the reader splits into rows, whatever a spreadsheet
// program saved them as:
//   - UTF-16 with its byte-order mark, little or big endian (a spreadsheet's "Unicode text");
//   - UTF-8 with or without its byte-order mark;
//   - Windows-1252, when the file holds no multi-byte UTF-8 sequence at all.
// A file that is not UTF-8 as a whole but holds well-formed multi-byte sequences mixes two encodings,
// and its first byte that breaks UTF-8 is an error: read as Windows-1252, its UTF-8 rows would be
// stored as "JosÃ©", and read as UTF-8 its other rows would be lost.
// Lines end in LF or CRLF; a file with carriage returns and no LF at all (older spreadsheet exports)
// has its CRs taken as LFs.
class TCsvText
{
public:
    explicit TCsvText(std::string_view Bytes);
    TCsvText(const TCsvText &) = delete;
    TCsvText &operator=(const TCsvText &) = delete;

    // The text; valid as long as this object and the bytes given.
    std::string_view Text() const { return Converted ? std::string_view(Owned) : Input; }
    // Why the bytes cannot be read as text; the line is the file's, counted from 1.
    const std::optional<TCsvError> &Error() const { return Fault; }

private:
    void FromUtf16(std::string_view Bytes, bool BigEndian);
    void FromMaybeUtf8(std::string_view Bytes, bool Marked);
    void CrToLf();
    void Fail(std::size_t Line, TCsvProblem Problem, std::vector<std::string> Values);

    std::string_view Input;
    std::string Owned;
    bool Converted = false;
    std::optional<TCsvError> Fault;
};
