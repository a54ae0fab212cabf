// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/Semester.h"

#include <QString>

#include <cstdint>

// The values a command reads from its arguments; each fails with exWrongUse and says why when Text
// is not one.

// "SS" or "WS", in any case.
TSemester Semester(const QString &Text);
// A whole number from Min to Max; What names it in the message ("ANZAHL").
std::int32_t Number(const QString &Text, std::int32_t Min, std::int32_t Max, const QString &What);
// A year the plan can hold.
std::int32_t Year(const QString &Text);
// A semester and its year in one text: "WS2026", "WS 2026", " ws 2026".
TSemesterYear SemesterAndYear(const QString &Text);
