// SPDX-License-Identifier: GPL-3.0-or-later
// Instants and the computer's local wall time.
#include "local_time.h"

namespace tintora {

// The day count is widened to 64 bits before it is multiplied by 86400. The second of the day is
// then added, so day 1 at 01:00:00 gives 86400 + 3600 = 90000.
WallSeconds wallSeconds(int year, int month, int day, int hour, int minute, int second) {
    const auto date = static_cast<std::int64_t>(encodeDate(year, month, day));
    return date * SecondsPerDay + hour * 3600 + minute * 60 + second;
}

WallSeconds localWallOf(std::time_t instant) {
    std::tm parts{};
    // localtime_r counts years from 1900 and months from 0, which is why 1900 and 1 are added back
    // below.
    localtime_r(&instant, &parts);
    return wallSeconds(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour,
                       parts.tm_min, parts.tm_sec);
}

std::time_t instantOfLocalWall(WallSeconds wall) {
    const DateParts date = decodeDate(static_cast<TDateTime>(dayOfWall(wall)));
    const int second = secondOfDay(wall);
    std::tm parts{};
    parts.tm_year = date.year - 1900;
    parts.tm_mon = date.month - 1;
    parts.tm_mday = date.day;
    parts.tm_hour = second / 3600;
    parts.tm_min = second / 60 % 60;
    parts.tm_sec = second % 60;
    // A negative tm_isdst leaves it to mktime to decide whether daylight saving time applies at
    // that wall time.
    parts.tm_isdst = -1;
    return std::mktime(&parts);
}

WallSeconds wallOf(TDateTime moment) {
    // Adding 500 ms before dividing rounds half up. For negative values the division floors: -1200
    // ms becomes -700, then -((700 + 999) / 1000) = -1.
    const std::int64_t millis = toMillis(moment) + 500;
    return millis >= 0 ? millis / 1000 : -((-millis + 999) / 1000);
}

TDateTime momentOf(WallSeconds wall) {
    return fromMillis(wall * 1000);
}

} // namespace tintora
