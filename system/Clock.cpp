// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/Clock.h"

#include <chrono>
#include <ctime>
#include <utility>

namespace sys {

namespace {

std::int64_t SystemNow()
{
    return static_cast<std::int64_t>(std::time(nullptr));
}

TClock &CurrentClock()
{
    static TClock Clock = &SystemNow;
    return Clock;
}

std::int64_t FloorDiv(std::int64_t A, std::int64_t B)
{
    return A / B - (A % B != 0 && (A < 0) != (B < 0));
}

} // namespace

std::int64_t Now()
{
    return CurrentClock()();
}

TClock SetClock(TClock Clock)
{
    TClock Previous = std::move(CurrentClock());
    CurrentClock() = Clock ? std::move(Clock) : TClock(&SystemNow);
    return Previous;
}

TCalendarPlace CalendarPlaceOf(std::int64_t Time)
{
    const auto Seconds = static_cast<std::time_t>(Time);
    std::tm Local{};
    localtime_r(&Seconds, &Local);
    const std::int64_t Year = Local.tm_year + 1900;
    // The local date's own number, whatever the zone's offset that day.
    const std::chrono::sys_days Date = std::chrono::year(Local.tm_year + 1900) /
                                       std::chrono::month(static_cast<unsigned>(Local.tm_mon + 1)) /
                                       std::chrono::day(static_cast<unsigned>(Local.tm_mday));
    const std::int64_t Day = Date.time_since_epoch().count();
    // 1970-01-01 was a Thursday: day 4 is the first Monday after it.
    return {Day, FloorDiv(Day - 4, 7), Year * 12 + Local.tm_mon};
}

} // namespace sys
