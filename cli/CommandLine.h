// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/ArgumentParser.h"
#include "cli/ExitCode.h"

#include <QString>
#include <QStringList>

#include <cstdio>

// The program's second face: commands that need no window and no display, for scripts and scheduled
// jobs. They print German and end with an exit code; the table of commands (cli/CommandTable.cpp) gives
// their synopses, the help, the checks of their arguments and the dispatch:
//
//     semtaro liste SEMESTER JAHR [--pdf DATEI | --csv DATEI | --drucken]
//     semtaro export DATEI.csv
//     semtaro import DATEI.csv [--probe]
//     semtaro plan SEMESTER JAHR [ANZAHL] [--pdf DATEI | --drucken]
//     semtaro kalender DATEI.ics [SEMESTER JAHR [ANZAHL]]
//     semtaro vorschlag INTERVALL [SEMESTER JAHR | --ab SEMESTER]
//     semtaro datendatei [PFAD | --vergessen]
//     semtaro versionen
//     semtaro wiederherstellen NR
//     semtaro --datei PFAD ...   another data file than the usual place, for the window too
//     semtaro --help | --version
//
// The window and the commands call the same core functions, so a listing, an export or an import gives
// the same bytes from either face.

// The arguments of a start, parsed once for both faces. Qt's own options of the window (-style windows,
// -platform xcb, ...) are left to the application object, which takes them when it is made.
class TCommandLine
{
public:
    // Arguments as the program got them, the program's name first.
    explicit TCommandLine(const QStringList &Arguments);

    // No command, no help, no version, nothing wrong: the window opens.
    bool WantsWindow() const;
    // The value of --sprache; empty when not given.
    QString Language() const;
    // The value of --datei, the data file of the window or the command; empty when not given.
    QString DataFile() const;

    // Does what the arguments ask (help, version, a command, or says what is wrong), writing to Out and
    // Err, and returns the exit code: exOutputFailed, with a word on Err, also when Out could not take
    // all that was written to it. Needs an application object.
    int Run(std::FILE *Out, std::FILE *Err) const;

private:
    TArgumentParser Parser;
    bool Parsed = false;
};
