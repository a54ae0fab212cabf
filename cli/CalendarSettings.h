// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "schedule/PlanCalendar.h"

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

// The calendar's settings: the first day of each semester, on which its evaluations stand, from the
// group [Kalender] of Semtaro.conf, keys "Sommersemester" and "Wintersemester" ("MM-DD"). Each key is read
// as the data file's choice is (datafile/DataPlace.h): the user's file first, then the machine's, else the
// default (04-01 and 10-01). A value that is no day of every year is ignored, and said.
struct TCalendarSettings
{
    // A value that was ignored: where it stands and what it is.
    struct TProblem
    {
        std::string File;
        QString Key;
        QString Value;
    };

    TSemesterStarts Starts;
    std::vector<TProblem> Problems;

    // Each problem in the program's words, one a line: „Sommersemester=13-01“ in „…“ ist kein Tag …
    QStringList ProblemTexts() const;
};

TCalendarSettings ReadCalendarSettings();
