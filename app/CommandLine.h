#pragma once

// The program's second face: commands that need no window and no display, for scripts and scheduled
// jobs. They print German and end with an exit code:
//
//     semtaro liste SEMESTER JAHR [--pdf DATEI | --csv DATEI | --drucken]
//     semtaro export DATEI.csv
//     semtaro import DATEI.csv [--probe]
//     semtaro plan SEMESTER JAHR [ANZAHL]
//     semtaro vorschlag INTERVALL [--ab SEMESTER JAHR]
//     semtaro --datei PFAD ...   another data file than the usual place
//     semtaro --help | --version
//
// The window and the commands call the same core functions, so a listing, an export or an import gives
// the same bytes from either face.

// The exit codes, listed in --help.
enum TExitCode : int
{
    exDone = 0,
    exInUse = 1,
    exWrongUse = 2,
    exDataUnreadable = 3,
    exOutputFailed = 4,
    exImportErrors = 5,
};

// Whether the arguments ask for a command rather than the window: the first one is a command or one
// of --help, -h, --version, -v, --datei. Everything else, Qt's own options such as -style included,
// is the window's.
bool WantsCommandLine(int argc, char **argv);

// Runs the command the arguments name and returns its exit code. Makes its own application object.
int RunCommandLine(int argc, char **argv);
