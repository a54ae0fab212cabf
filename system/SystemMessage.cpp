// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/SystemMessage.h"

#include <cstdio>
#include <utility>

namespace sys {

namespace {

// Keeps one process-wide sink for error texts: ShowSystemError passes text to it, and
// SetSystemMessageSink swaps it and hands back the old one.
void WriteToStderr(const std::string &Text)
{
    std::fprintf(stderr, "Error: %s\n", Text.c_str());
}

TSystemMessageSink &CurrentSink()
{
    static TSystemMessageSink Sink = &WriteToStderr;
    return Sink;
}

} // namespace

void ShowSystemError(const std::string &Text)
{
    if (CurrentSink())
        CurrentSink()(Text);
}

TSystemMessageSink SetSystemMessageSink(TSystemMessageSink Sink)
{
    TSystemMessageSink Previous = std::move(CurrentSink());
    // The move above leaves the stored sink unspecified, so it must be assigned here.
    CurrentSink() = Sink ? std::move(Sink) : TSystemMessageSink(&WriteToStderr);
    return Previous;
}

} // namespace sys
