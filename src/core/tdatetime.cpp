// SPDX-License-Identifier: GPL-3.0-or-later
// Date and time arithmetic on day counts: encoding, decoding and calendar conversions
#include "tdatetime.h"

#include <algorithm>
#include <cmath>

namespace tintora {
namespace {

// Days since 1 January 1970 of a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Counting January and February with the previous year starts each year in March, so the leap
    // day falls on the last day of a year.
    y -= m <= 2 ? 1 : 0;
    // Eras are 400-year cycles of 146097 days; subtracting 399 first makes the division round
    // negative years down rather than toward zero.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // The day of the March-based year: January (index 10) gives (1530 + 2) / 5 = 306, so 1 January
    // is day 306 and 1 March is day 0.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 re-bases the count so that 1 January 1970 is 0: y = 1969, era 4, yoe 369, doy 306,
    // doe 135080, and 4 * 146097 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The inverse of daysFromCivil: the day is re-based to the March-based calendar, split into era,
// year of era and day of year, and the month is mapped back to 1..12; day 0 gives 1970-01-01.
DateParts civilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2 ? 1 : 0);
    return {static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
}

// Whole days and milliseconds of the day of a moment, the days counting down before day 0.
struct Split {
    std::int64_t days;
    std::int64_t msOfDay;
};

// C++ division truncates toward zero, so a negative remainder is moved into the previous day. For
// -1.25, toMillis gives -64800000, which splits into day -1 and 21600000 ms (06:00).
Split split(TDateTime value) {
    const std::int64_t ms = toMillis(value);
    std::int64_t days = ms / MillisPerDay;
    std::int64_t rest = ms % MillisPerDay;
    if (rest < 0) {
        --days;
        rest += MillisPerDay;
    }
    return {days, rest};
}

} // namespace

// 1900 is not a leap year (divisible by 100) and 2000 is (divisible by 400).
bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    static constexpr int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) {
        return 0;
    }
    return month == 2 && isLeapYear(year) ? 29 : lengths[month - 1];
}

// Days since 1970 plus UnixEpochDay give days since 30 December 1899, so 1 January 1970 encodes as
// 25569.
std::optional<TDateTime> tryEncodeDate(int year, int month, int day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > daysInMonth(year, month)) {
        return std::nullopt;
    }
    const std::int64_t days =
        daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) +
        UnixEpochDay;
    return static_cast<TDateTime>(days);
}

std::optional<TDateTime> tryEncodeTime(int hour, int minute, int second, int msec) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
        msec < 0 || msec > 999) {
        return std::nullopt;
    }
    // The 64-bit literals keep the sum from overflowing int; 06:00:00.000 is 21600000 ms, which is
    // 0.25 of a day.
    const std::int64_t ms = ((hour * 60LL + minute) * 60LL + second) * 1000LL + msec;
    return static_cast<TDateTime>(ms) / static_cast<TDateTime>(MillisPerDay);
}

TDateTime encodeDate(int year, int month, int day) {
    // An invalid date gives 0.0 (30 December 1899) rather than an error; the same holds for an
    // invalid time in encodeTime, which gives midnight.
    return tryEncodeDate(year, month, day).value_or(0.0);
}

TDateTime encodeTime(int hour, int minute, int second, int msec) {
    return tryEncodeTime(hour, minute, second, msec).value_or(0.0);
}

DateParts decodeDate(TDateTime value) {
    // split floors the day, so 06:00 on a day before day 0 still decodes to that day and not the
    // one after.
    return civilFromDays(split(value).days - UnixEpochDay);
}

TimeParts decodeTime(TDateTime value) {
    std::int64_t ms = split(value).msOfDay;
    TimeParts t;
    // Milliseconds, seconds and minutes are taken off in turn; the hour left over is 0..23,
    // because msOfDay is below MillisPerDay.
    t.msec = static_cast<int>(ms % 1000);
    ms /= 1000;
    t.second = static_cast<int>(ms % 60);
    ms /= 60;
    t.minute = static_cast<int>(ms % 60);
    t.hour = static_cast<int>(ms / 60);
    return t;
}

TDateTime dateOf(TDateTime value) {
    return static_cast<TDateTime>(split(value).days);
}

TDateTime timeOf(TDateTime value) {
    return static_cast<TDateTime>(split(value).msOfDay) / static_cast<TDateTime>(MillisPerDay);
}

TDateTime combineDateTime(TDateTime date, TDateTime time) {
    // Any time of day held in `date` and any date held in `time` are dropped. fromMillis then
    // rebuilds the value with the fraction counting forward from midnight.
    return fromMillis(split(date).days * MillisPerDay + split(time).msOfDay);
}

std::int64_t toMillis(TDateTime value) {
    // Whole part toward zero; the fraction is the time of day on either side of day 0.
    const double whole = std::trunc(value);
    // Below day 0, value - whole is negative, while the fraction is meant as time after midnight:
    // -1.25 gives whole -1 and fraction 0.25, so the result is -86400000 + 21600000.
    const double fraction = std::fabs(value - whole);
    const auto days = static_cast<std::int64_t>(whole);
    // Rounding to the nearest millisecond absorbs the error of the double. A fraction within half
    // a millisecond of 1 rounds up to a full day and carries into the next day.
    const auto ms = static_cast<std::int64_t>(std::llround(fraction * MillisPerDay));
    return days * MillisPerDay + ms;
}

// The inverse of toMillis. The count is split with the remainder always forward from midnight,
// then a negative day subtracts the fraction so the whole part stays the day: -64800000 gives day
// -1, 0.25, and so -1.25.
TDateTime fromMillis(std::int64_t millis) {
    std::int64_t days = millis / MillisPerDay;
    std::int64_t rest = millis % MillisPerDay;
    if (rest < 0) {
        --days;
        rest += MillisPerDay;
    }
    const double fraction = static_cast<double>(rest) / static_cast<double>(MillisPerDay);
    return days >= 0 ? static_cast<double>(days) + fraction : static_cast<double>(days) - fraction;
}

} // namespace tintora
