// SPDX-License-Identifier: GPL-3.0-or-later
// The values of the bell and exception options: weekday names, numbers, dates and times of day.
#include "option_values.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>

namespace tintora::cli {
namespace {

// Index i is weekday i + 1, Sunday first; weekdayNumber and weekdayNames both rely on this order.
constexpr std::array<const char*, 7> WeekdayWords = {"sunday",   "monday", "tuesday", "wednesday",
                                                     "thursday", "friday", "saturday"};

std::string lowered(std::string text) {
    // Each char goes through unsigned char, so bytes above 127 reach std::tolower as non-negative
    // values.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The numbers of a text of digit groups of the given widths joined by `separator`.
std::optional<std::vector<int>> parts(const std::string& text, char separator,
                                      std::vector<std::size_t> widths) {
    std::vector<int> numbers;
    std::size_t at = 0;
    // Each group must be exactly its width: "2024-5-01" fails because the month's two characters
    // are "5-", which are not all digits.
    for (std::size_t i = 0; i < widths.size(); ++i) {
        if (i > 0) {
            if (at >= text.size() || text[at] != separator) {
                return std::nullopt;
            }
            ++at;
        }
        if (at + widths[i] > text.size()) {
            return std::nullopt;
        }
        // The 0..9999 bound only has to hold any four digits; whether the numbers make a real date
        // or time is left to the encoders.
        const std::optional<int> number = boundedNumber(text.substr(at, widths[i]), 0, 9999);
        if (!number) {
            return std::nullopt;
        }
        numbers.push_back(*number);
        at += widths[i];
    }
    // Text left over after the last group fails, so "08:30:00" does not match two groups and
    // "08:30" does not match three.
    if (at != text.size()) {
        return std::nullopt;
    }
    return numbers;
}

} // namespace

std::vector<std::string> listItems(const std::string& text) {
    std::vector<std::string> items;
    // Without this, "" would give one empty item instead of none.
    if (text.empty()) {
        return items;
    }
    std::size_t start = 0;
    // Empty items are kept: "sat,,sun" gives "sat", "" and "sun", and a trailing comma gives a
    // trailing "", which the callers then reject as no weekday or date.
    for (std::size_t comma; (comma = text.find(',', start)) != std::string::npos;) {
        items.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    items.push_back(text.substr(start));
    return items;
}

std::optional<int> weekdayNumber(const std::string& word) {
    const std::string name = lowered(word);
    for (std::size_t i = 0; i < WeekdayWords.size(); ++i) {
        const std::string full = WeekdayWords[i];
        // Only the full name or its first three letters match: "tue" and "Tuesday" give 3, "tues"
        // gives nothing.
        if (name == full || name == full.substr(0, 3)) {
            return static_cast<int>(i) + 1;
        }
    }
    return std::nullopt;
}

std::string weekdayNames(const std::vector<int>& days) {
    std::string text;
    for (const int day : days) {
        // Days outside 1..7 are skipped without a message, and an empty or all-invalid list gives
        // "".
        if (day >= 1 && day <= 7) {
            text += (text.empty() ? "" : ",") +
                    std::string(WeekdayWords[static_cast<std::size_t>(day) - 1]).substr(0, 3);
        }
    }
    return text;
}

std::optional<int> boundedNumber(const std::string& text, int low, int high) {
    // Checking digits first rejects "-1" and "+1", which from_chars would read or refuse on its
    // own terms; leading zeros pass, so "007" is 7.
    if (text.empty() || !std::all_of(text.begin(), text.end(),
                                     [](unsigned char c) { return std::isdigit(c) != 0; })) {
        return std::nullopt;
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number too large for int comes back from from_chars as result_out_of_range and gives
    // nothing, like one outside low..high.
    if (error != std::errc{} || end != text.data() + text.size() || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

std::optional<TDateTime> isoDate(const std::string& text) {
    const auto numbers = parts(text, '-', {4, 2, 2});
    if (!numbers) {
        return std::nullopt;
    }
    // The groups only need to be digits, so "2023-02-30" parses to 2023, 2 and 30; whether such a
    // day exists is left to tryEncodeDate.
    return tryEncodeDate((*numbers)[0], (*numbers)[1], (*numbers)[2]);
}

std::optional<TDateTime> timeOfDay(const std::string& text) {
    // Seconds are tried first; "08:30" fails with three groups and then parses with two, seconds
    // set to 0.
    auto numbers = parts(text, ':', {2, 2, 2});
    if (!numbers) {
        numbers = parts(text, ':', {2, 2});
        if (!numbers) {
            return std::nullopt;
        }
        numbers->push_back(0);
    }
    return tryEncodeTime((*numbers)[0], (*numbers)[1], (*numbers)[2], 0);
}

std::string isoDateText(TDateTime day) {
    const DateParts date = decodeDate(day);
    char text[16];
    // Zero-padded to fixed widths, e.g. year 2024, month 3, day 5 gives "2024-03-05".
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

std::string timeOfDayText(TDateTime time) {
    const TimeParts parts = decodeTime(time);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", parts.hour, parts.minute, parts.second);
    return text;
}

std::string momentText(TDateTime moment) {
    // Both halves come from the same value, e.g. "2024-03-05T08:30:00", the form --start, --until
    // and --now read back.
    return isoDateText(moment) + "T" + timeOfDayText(moment);
}

} // namespace tintora::cli
