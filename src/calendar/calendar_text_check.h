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

struct CalendarTextCheck {
    std::string problem;         // empty when the text may be parsed
    std::vector<int> eventLines; // the line of each event's BEGIN:VEVENT, in file order
};

// Why a calendar of `bytes` bytes is refused, or empty.
std::string CalendarSizeProblem(std::size_t bytes);

// Checks the size, the first line, that every line is "NAME:value" and that each BEGIN has its
// END. Problems name the line they were found on.
CalendarTextCheck CheckCalendarText(std::string_view text);

} // namespace tintora
