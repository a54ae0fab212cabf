// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace sys {

// Takes the places of the standard input, output and error when the program was started with them
// closed. A closed descriptor 1 would be the number that the next file opened gets, and what the
// program prints would land in that file (the data file's lock, say). Each closed one is held by
// /dev/null opened for reading only: reading gives the end at once, and writing fails as writing to
// a closed descriptor fails, so the program still sees that its output goes nowhere. Call first
// thing, before anything opens a file.
void HoldClosedStandardStreams();

} // namespace sys
