// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/Semester.h"

#include <QString>

#include <functional>
#include <string>

namespace platform {

// The application title: the standard error box's caption. Qt's display name is not used for it,
// because Qt would append that name to every window caption.
void SetApplicationTitle(const QString &Title);
QString ApplicationTitle();

// The program's version ("1.0"), as the build's project() gives it to every text that names it.
QString ApplicationVersion();

// A path as the core keeps it, in the file system's encoding, and as Qt takes it; and back.
QString QtPath(const std::string &Path);
std::string FileSystemPath(const QString &Path);

// The executable's full path in the file system's encoding.
std::string ExeFileName();
// Replaces the path ExeFileName reports (tests point the program directory at a temporary
// directory); an empty path returns to the real one.
void SetExeFileName(const std::string &FileName);

// Today's date from the system clock, or from the clock a test installed.
struct TDate
{
    int Year;
    int Month; // 1 to 12
    int Day;
};
using TClock = std::function<TDate()>;

TDate Today();
// Installs a clock and returns the previous one; an empty clock returns to the system clock.
TClock SetClock(TClock Clock);

// Today's semester (SemesterOfDate of Today()), which the windows preset and the command line plans
// from: one place, so that a clock a test installs moves every face alike.
TSemesterYear CurrentSemester();

} // namespace platform
