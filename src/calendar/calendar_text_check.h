// SPDX-License-Identifier: GPL-3.0-or-later
// The checks an iCalendar text passes before it is parsed, so a bad file is named by its line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tintora {

// A calendar larger than this is refused: holiday calendars are a few hundred kilobytes, and a
// whole personal calendar exported by mistake would only slow the import down.
constexpr std::size_t MaxCalendarBytes = 5 * 1024 * 1024;

// A line of an event that decides its dates, as the file writes it.
struct EventLine {
    std::string name;        // upper case, without parameters: "DTSTART"
    std::string text;        // the whole line, unfolded
    std::size_t valueAt = 0; // where the value starts, after the colon
    int line = 0;
    std::string_view value() const { return std::string_view(text).substr(valueAt); }
};

// An event directly inside a calendar, with the lines that decide its dates (DTSTART, DTEND,
// DURATION, RRULE, RDATE, EXDATE, RECURRENCE-ID, UID), so that messages name the line at fault.
struct EventText {
    int line = 0; // of BEGIN:VEVENT
    std::vector<EventLine> lines;
};

// A message about one line of the file.
struct LineNote {
    int line = 0;
    std::string text;
};

struct CalendarTextCheck {
    std::string problem;           // empty when the text may be parsed
    std::vector<EventText> events; // in file order
    std::vector<LineNote> notes;   // lines that are skipped
};

// Why a calendar of `bytes` bytes is refused, or empty.
std::string CalendarSizeProblem(std::size_t bytes);

// Checks the first line and that each BEGIN has its END. Problems name the line they
// were found on; a line that is not "NAME:value" is noted and left to the parser to skip.
CalendarTextCheck CheckCalendarText(std::string_view text);

} // namespace tintora
