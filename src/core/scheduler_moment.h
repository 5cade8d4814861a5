// SPDX-License-Identifier: GPL-3.0-or-later
// The scheduler's moment: whole milliseconds of local wall time, and day arithmetic
#pragma once

#include "tdatetime.h"

#include <cstdint>

namespace tintora {

// Inside the scheduler a moment is a whole number of milliseconds since 30 December 1899 00:00,
// local wall time, so that equal moments compare equal and steps of minutes add up exactly.
// TDateTime values are converted on the way in and out only.
using Moment = std::int64_t;

// 31 December 9999 00:00, the day count 2958465.
constexpr std::int64_t NeverDay = 2958465;
constexpr Moment NeverMoment = NeverDay * MillisPerDay;

// The day count of a moment (days before day 0 count down) and its time of day.
constexpr std::int64_t dayOfMoment(Moment m) {
    return m >= 0 ? m / MillisPerDay : -((-m + MillisPerDay - 1) / MillisPerDay);
}
constexpr Moment timeOfDayOfMoment(Moment m) {
    return m - dayOfMoment(m) * MillisPerDay;
}

// The whole days of a date field and the time of day of a time field.
inline std::int64_t dayNumber(TDateTime value) {
    return dayOfMoment(toMillis(value));
}
inline Moment timeOfDayMillis(TDateTime value) {
    return timeOfDayOfMoment(toMillis(value));
}

// 1 = Sunday .. 7 = Saturday; day 0 was a Saturday.
constexpr int weekdayOfDay(std::int64_t day) {
    return static_cast<int>(((day + 6) % 7 + 7) % 7) + 1;
}

} // namespace tintora
