// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>

namespace sys {

// The time now, in seconds since the epoch (UTC): the system's, or the one a test installed, so that
// what depends on the day ("the first change of today", how old a kept version is) can be tested on
// any day without waiting for one.
using TClock = std::function<std::int64_t()>;

std::int64_t Now();
// Installs a clock and returns the previous one; an empty clock returns to the system's.
TClock SetClock(TClock Clock);

// The day, week and month that the local time of Time falls in, each as a number that grows by one
// from one to the next: days since the epoch, weeks that begin on a Monday, months since year 0.
struct TCalendarPlace
{
    std::int64_t Day;
    std::int64_t Week;
    std::int64_t Month;
};
TCalendarPlace CalendarPlaceOf(std::int64_t Time);

} // namespace sys
