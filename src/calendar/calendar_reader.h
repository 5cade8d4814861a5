// SPDX-License-Identifier: GPL-3.0-or-later
// Reads an iCalendar file into the "selected dates" exceptions its events stand for.
#pragma once

#include "core/records.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tintora {

// The days an import takes events from: firstDay up to, not including, endDay (day counts).
struct ImportWindow {
    std::int64_t firstDay = 0;
    std::int64_t endDay = 0;
};
// From the date of `now` (local) for `years` years.
ImportWindow ComingYears(TDateTime now, int years);

// An exception that one event brought in, with the event's UID.
struct CalendarException {
    std::string uid;
    ExRec exception;
};

struct CalendarContents {
    std::string name;                          // X-WR-CALNAME, or empty
    ImportWindow window;                       // the days its exceptions were taken from
    int eventCount = 0;                        // VEVENT components in the file
    std::vector<std::string> uids;             // of every event, sorted, each once
    std::vector<CalendarException> exceptions; // by first date, then name
    std::vector<std::string> skipped; // events left out, each with its line and why, by line
    std::vector<std::string> notes;   // what the user should know, such as rules cut at the window
};

struct CalendarReading {
    std::string problem; // empty when read; otherwise why the file is no calendar, with the line
    CalendarContents contents;
};

// Each event in the window becomes exceptions: the days of an all-day event whole, a timed event
// as a window of its dates in the local time zone (whole days in between when it spans several).
// Recurrences are expanded, cancelled events left out. A line that cannot be read is left out
// (with a note when it bears on the dates); an event whose dates cannot be worked out is skipped
// and listed; only a text that is no calendar at all (or a cut-off one) gives a problem.
CalendarReading ReadCalendar(std::string_view text, const ImportWindow& window);
// The same for a file; a file that cannot be read or is too large gives a problem.
CalendarReading ReadCalendarFile(const std::string& path, const ImportWindow& window);

// The longest exception name the program keeps.
constexpr std::size_t MaxExceptionName = 80;

} // namespace tintora
