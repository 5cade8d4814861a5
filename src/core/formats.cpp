// SPDX-License-Identifier: GPL-3.0-or-later
// Formatting and parsing dates, times and numbers with the program's format settings
#include "formats.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string_view>
#include <vector>

namespace tintora {
namespace {

// Process-wide settings read through processFormats; they stay default-constructed until
// installProcessFormats replaces them.
FormatSettings g_processFormats;

char lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Case-insensitive test of whether `prefix` stands at `pos`; false when the text left is shorter
// than the prefix.
bool startsWithNoCase(std::string_view text, std::size_t pos, std::string_view prefix) {
    if (text.size() - pos < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (lower(text[pos + i]) != lower(prefix[i])) {
            return false;
        }
    }
    return true;
}

// Zero-padded to at least `width` digits and never cut: padded(7, 2) gives "07", and padded(123,
// 2) gives "123".
std::string padded(int value, int width) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
    return buffer;
}

// Any am/pm, a/p or ampm anywhere in the format switches every hour token to the 12-hour clock,
// even one placed before the marker.
bool usesTwelveHourClock(std::string_view format) {
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (startsWithNoCase(format, i, "am/pm") || startsWithNoCase(format, i, "a/p") ||
            startsWithNoCase(format, i, "ampm")) {
            return true;
        }
    }
    return false;
}

bool isAllLower(std::string_view text) {
    for (char c : text) {
        if (std::isupper(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

// Appends the formatted value; `c` expands to other formats, hence the recursion.
void appendFormatted(std::string& out, std::string_view format, TDateTime value,
                     const FormatSettings& fs) {
    const DateParts date = decodeDate(value);
    const TimeParts time = decodeTime(value);
    const bool twelveHour = usesTwelveHourClock(format);
    // Holds the kind of the last token written; literals leave it alone, which is how "h:mm" reads
    // mm as minutes while "d/m" reads m as the month.
    char lastToken = 0;
    std::size_t i = 0;
    auto runLength = [&](char letter) {
        std::size_t n = 0;
        while (i + n < format.size() && lower(format[i + n]) == letter) {
            ++n;
        }
        return n;
    };
    while (i < format.size()) {
        const char c = format[i];
        const char l = lower(c);
        // Text between matching quotes is copied as is, and an unclosed quote runs to the end.
        // Example: "'at' h" at 14:00 gives "at 14".
        if (c == '"' || c == '\'') {
            const std::size_t end = format.find(c, i + 1);
            const std::size_t stop = end == std::string_view::npos ? format.size() : end;
            out.append(format.substr(i + 1, stop - i - 1));
            i = stop == format.size() ? stop : stop + 1;
            continue;
        }
        if (l == 'a' && startsWithNoCase(format, i, "am/pm")) {
            const bool am = time.hour < 12;
            const std::string_view spec = format.substr(i, 5);
            // The whole marker is upper case unless all five letters are lower: in the afternoon
            // "am/pm" gives "pm" and "Am/pm" gives "PM".
            std::string marker = am ? "am" : "pm";
            if (!isAllLower(spec)) {
                for (char& m : marker) {
                    m = static_cast<char>(std::toupper(static_cast<unsigned char>(m)));
                }
            }
            out += marker;
            i += 5;
            continue;
        }
        if (l == 'a' && startsWithNoCase(format, i, "a/p")) {
            const bool am = time.hour < 12;
            // Here the first letter alone sets the case.
            const bool upper = std::isupper(static_cast<unsigned char>(c));
            out += am ? (upper ? 'A' : 'a') : (upper ? 'P' : 'p');
            i += 3;
            continue;
        }
        if (l == 'a' && startsWithNoCase(format, i, "ampm")) {
            // The settings' own marker strings are copied with their case.
            out += time.hour < 12 ? fs.timeAMString : fs.timePMString;
            i += 4;
            continue;
        }
        switch (l) {
        case 'y': {
            const std::size_t n = runLength('y');
            // One or two y give the year modulo 100, padded to two digits; three or more give the
            // year padded to four.
            out += n <= 2 ? padded(date.year % 100, 2) : padded(date.year, 4);
            i += n;
            lastToken = 'y';
            continue;
        }
        case 'm': {
            const std::size_t n = runLength('m');
            // An m right after an h token means minutes and is recorded as n, so a later m is a
            // month again.
            const bool minutes = lastToken == 'h';
            const int v = minutes ? time.minute : date.month;
            out += n >= 2 ? padded(v, 2) : std::to_string(v);
            i += n;
            lastToken = minutes ? 'n' : 'm';
            continue;
        }
        case 'd': {
            const std::size_t n = runLength('d');
            out += n >= 2 ? padded(date.day, 2) : std::to_string(date.day);
            i += n;
            lastToken = 'd';
            continue;
        }
        case 'h': {
            const std::size_t n = runLength('h');
            int hour = time.hour;
            if (twelveHour) {
                // On the 12-hour clock, hour 0 shows as 12, 13 as 1, and 12 stays 12.
                hour %= 12;
                if (hour == 0) {
                    hour = 12;
                }
            }
            out += n >= 2 ? padded(hour, 2) : std::to_string(hour);
            i += n;
            lastToken = 'h';
            continue;
        }
        case 'n': {
            const std::size_t n = runLength('n');
            out += n >= 2 ? padded(time.minute, 2) : std::to_string(time.minute);
            i += n;
            lastToken = 'n';
            continue;
        }
        case 's': {
            const std::size_t n = runLength('s');
            out += n >= 2 ? padded(time.second, 2) : std::to_string(time.second);
            i += n;
            lastToken = 's';
            continue;
        }
        case 'z': {
            const std::size_t n = runLength('z');
            // Three or more z pad the milliseconds to three digits; fewer print them unpadded.
            out += n >= 3 ? padded(time.msec, 3) : std::to_string(time.msec);
            i += n;
            lastToken = 'z';
            continue;
        }
        case 'c':
            appendFormatted(out, fs.shortDateFormat, value, fs);
            // The time part follows only when the value is not exactly midnight, so a bare date
            // prints as a date.
            if (toMillis(value) % MillisPerDay != 0) {
                out += ' ';
                appendFormatted(out, fs.longTimeFormat, value, fs);
            }
            ++i;
            continue;
        default:
            break;
        }
        // Outside tokens, '/' and ':' become the settings' separators, and every other character,
        // unknown letters included, is copied.
        if (c == '/') {
            out += fs.dateSeparator;
        } else if (c == ':') {
            out += fs.timeSeparator;
        } else {
            out += c;
        }
        ++i;
    }
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

// A run of 1..9 digits at pos; advances pos past it.
std::optional<int> scanNumber(std::string_view text, std::size_t& pos,
                              std::size_t* digits = nullptr) {
    std::size_t start = pos;
    int value = 0;
    // At most nine digits are read, which always fit an int; a tenth digit right after fails the
    // scan instead of starting a new number. Example: "12345" gives 12345, and "1234567890" gives
    // nothing.
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])) &&
           pos - start < 9) {
        value = value * 10 + (text[pos] - '0');
        ++pos;
    }
    if (pos == start ||
        (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])))) {
        return std::nullopt;
    }
    if (digits != nullptr) {
        *digits = pos - start;
    }
    return value;
}

void skipSpaces(std::string_view text, std::size_t& pos) {
    while (pos < text.size() && text[pos] == ' ') {
        ++pos;
    }
}

// 0 for AM, 12 for PM, nullopt when no marker stands at pos.
std::optional<int> scanMarker(std::string_view text, std::size_t& pos, const FormatSettings& fs) {
    // Fixed AM/PM are tried first, then the settings' strings, then single A/P, all
    // case-insensitive. The first match wins, so "AM" is taken whole before "A" could match.
    const std::string_view markers[4][2] = {
        {"AM", "PM"}, {fs.timeAMString, fs.timePMString}, {"A", "P"}, {"", ""}};
    for (const auto& pair : markers) {
        for (int k = 0; k < 2; ++k) {
            const std::string_view m = pair[k];
            if (!m.empty() && startsWithNoCase(text, pos, m)) {
                pos += m.size();
                // Index 0 of each pair is the morning marker and adds 0 hours; index 1 adds 12.
                return k == 0 ? 0 : 12;
            }
        }
    }
    return std::nullopt;
}

} // namespace

FormatSettings programFormatSettings(const UserLocaleFormats& user) {
    FormatSettings fs;
    // The date format, its separator and the long time format are fixed; only the time separator,
    // the decimal separator and the markers follow the user.
    fs.shortDateFormat = "M/d/yyyy";
    fs.dateSeparator = '/';
    fs.longTimeFormat = "hh:mm:ssAM/PM";
    fs.timeSeparator = user.timeSeparator;
    fs.decimalSeparator = user.decimalSeparator;
    fs.timeAMString = user.timeAMString;
    fs.timePMString = user.timePMString;
    return fs;
}

bool monthFirst(const UserLocaleFormats& user) {
    // An empty format counts as day first; "MM/dd" is month first, and "dd/MM" is not.
    return !user.shortDateFormat.empty() && lower(user.shortDateFormat.front()) == 'm';
}

const FormatSettings& processFormats() {
    return g_processFormats;
}

void installProcessFormats(const FormatSettings& settings) {
    // References taken from processFormats see this at once, since they point at the one global.
    g_processFormats = settings;
}

std::string formatDateTime(const std::string& format, TDateTime value,
                           const FormatSettings& settings) {
    std::string out;
    appendFormatted(out, format, value, settings);
    return out;
}

std::string dateTimeToStr(TDateTime value, const FormatSettings& settings) {
    // "c" expands to the short date and, unless the value is midnight, the long time.
    return formatDateTime("c", value, settings);
}

std::string dateToStr(TDateTime value, const FormatSettings& settings) {
    return formatDateTime(settings.shortDateFormat, value, settings);
}

std::string timeToStr(TDateTime value, const FormatSettings& settings) {
    return formatDateTime(settings.longTimeFormat, value, settings);
}

std::optional<TDateTime> strToDate(const std::string& text, const FormatSettings& settings) {
    // The order of day, month and year is the order of their first letters in the format.
    std::vector<char> order;
    // Example: "dd.MM.yyyy" gives d, m, y; a format missing any of the three falls back to m, d,
    // y.
    for (char c : settings.shortDateFormat) {
        const char l = lower(c);
        if ((l == 'd' || l == 'm' || l == 'y') &&
            std::find(order.begin(), order.end(), l) == order.end()) {
            order.push_back(l);
        }
    }
    if (order.size() != 3) {
        order = {'m', 'd', 'y'};
    }
    const std::string_view s = trimmed(text);
    std::size_t pos = 0;
    int parts[3] = {0, 0, 0};
    // Set from the year field's digit count, so only a year typed with one or two digits gets a
    // century added below.
    std::size_t yearDigits = 4;
    for (int k = 0; k < 3; ++k) {
        if (k > 0) {
            // The date must be exactly three numbers joined by the settings' date separator, with
            // nothing after them.
            if (pos >= s.size() || s[pos] != settings.dateSeparator) {
                return std::nullopt;
            }
            ++pos;
        }
        std::size_t digits = 0;
        const auto n = scanNumber(s, pos, &digits);
        if (!n) {
            return std::nullopt;
        }
        parts[k] = *n;
        if (order[static_cast<std::size_t>(k)] == 'y') {
            yearDigits = digits;
        }
    }
    if (pos != s.size()) {
        return std::nullopt;
    }
    int year = 0;
    int month = 0;
    int day = 0;
    for (std::size_t k = 0; k < 3; ++k) {
        (order[k] == 'y' ? year : order[k] == 'm' ? month : day) = parts[k];
    }
    if (yearDigits <= 2) {
        // Two-digit years below 50 fall in the 2000s and the rest in the 1900s: 49 gives 2049, and
        // 50 gives 1950.
        year += year < 50 ? 2000 : 1900;
    }
    return tryEncodeDate(year, month, day);
}

std::optional<TDateTime> strToTime(const std::string& text, const FormatSettings& settings) {
    const std::string_view s = trimmed(text);
    std::size_t pos = 0;
    // The marker may lead ("PM 3:15") or trail ("3:15 PM"); a trailing one is looked for only when
    // none leads.
    std::optional<int> marker = scanMarker(s, pos, settings);
    skipSpaces(s, pos);
    int fields[3] = {0, 0, 0};
    int msec = 0;
    int count = 0;
    // Reads one to three fields; a missing separator ends the loop, leaving count as the number of
    // fields read.
    for (; count < 3; ++count) {
        if (count > 0) {
            if (pos >= s.size() || s[pos] != settings.timeSeparator) {
                break;
            }
            ++pos;
        }
        const auto n = scanNumber(s, pos);
        if (!n) {
            return std::nullopt;
        }
        fields[count] = *n;
    }
    // A fraction is taken only after seconds, one to three digits scaled to milliseconds: ".5"
    // gives 500, ".05" gives 50, and ".123" gives 123.
    if (count == 3 && pos < s.size() && s[pos] == settings.decimalSeparator) {
        ++pos;
        std::size_t digits = 0;
        const auto n = scanNumber(s, pos, &digits);
        if (!n || digits > 3) {
            return std::nullopt;
        }
        msec = *n * (digits == 1 ? 100 : digits == 2 ? 10 : 1);
    }
    skipSpaces(s, pos);
    if (!marker) {
        marker = scanMarker(s, pos, settings);
    }
    // Any text left over fails, and a lone hour needs a marker: "5 PM" parses, but "5" does not.
    if (pos != s.size() || (count == 1 && !marker)) {
        return std::nullopt;
    }
    int hour = fields[0];
    if (marker) {
        if (hour < 1 || hour > 12) {
            return std::nullopt;
        }
        // With a marker the hour must be 1..12: 12 AM gives 0, 12 PM gives 12, and 1 PM gives 13.
        hour = hour % 12 + *marker;
    }
    return tryEncodeTime(hour, fields[1], fields[2], msec);
}

} // namespace tintora
