// SPDX-License-Identifier: GPL-3.0-or-later
// TDateTime, a moment as a day count since 30 December 1899, and its date and time helpers
#pragma once

#include <cstdint>
#include <optional>

namespace tintora {

// A moment as a day count since 30 December 1899 00:00; the fraction is the time of day.
// Before day 0 the whole part counts back and the fraction still counts forward from midnight
// (-1.25 is 29 December 1899 06:00), so date and time stay separable.
using TDateTime = double;

constexpr std::int64_t MillisPerDay = 86'400'000;

// 31 December 9999 00:00: a bell with no further occurrence.
constexpr TDateTime NeverTime = 2958465.0;

struct DateParts {
    int year = 0;
    int month = 0;
    int day = 0;
    friend bool operator==(const DateParts&, const DateParts&) = default;
};

struct TimeParts {
    int hour = 0;
    int minute = 0;
    int second = 0;
    int msec = 0;
    friend bool operator==(const TimeParts&, const TimeParts&) = default;
};

bool isLeapYear(int year);
// Days of the month in the calendar (February 29 in leap years); 0 for a month outside 1..12.
int daysInMonth(int year, int month);

// Years 1..9999; nullopt for a date that does not exist.
std::optional<TDateTime> tryEncodeDate(int year, int month, int day);
std::optional<TDateTime> tryEncodeTime(int hour, int minute, int second, int msec);
// As above for values known to be valid; an invalid date gives day 0.
TDateTime encodeDate(int year, int month, int day);
TDateTime encodeTime(int hour, int minute, int second, int msec = 0);

DateParts decodeDate(TDateTime value);
TimeParts decodeTime(TDateTime value);

// The date alone (time of day 0) and the time of day alone (no date).
TDateTime dateOf(TDateTime value);
TDateTime timeOf(TDateTime value);
// The date of `date` with the time of day of `time`.
TDateTime combineDateTime(TDateTime date, TDateTime time);

// Exact milliseconds since 30 December 1899 00:00, rounded to the nearest millisecond.
std::int64_t toMillis(TDateTime value);
TDateTime fromMillis(std::int64_t millis);

// The day count of 1 January 1970, the Unix epoch.
constexpr std::int64_t UnixEpochDay = 25569;

} // namespace tintora
