// SPDX-License-Identifier: GPL-3.0-or-later
// Prints what the calendar reader makes of a file, for the independent reading to compare:
// one line per exception ("name | time of day | dates"), then "skipped: " and "note: " lines.
#include "calendar/calendar_reader.h"
#include "calendar/import_record.h"

#include <cstdio>

int main(int argc, char** argv) {
    using namespace tintora;
    if (argc != 2) {
        std::fprintf(stderr, "usage: calendar_days FILE.ics (the window: 1 August 2026 for two "
                             "years, in the zone of TZ)\n");
        return 2;
    }
    const CalendarReading reading =
        ReadCalendarFile(argv[1], ComingYears(encodeDate(2026, 8, 1) + encodeTime(9, 0, 0), 2));
    if (!reading.problem.empty()) {
        std::fprintf(stderr, "%s\n", reading.problem.c_str());
        return 1;
    }
    for (const CalendarException& ex : reading.contents.exceptions) {
        std::string key = ExceptionKey(ex.exception);
        for (std::size_t tab; (tab = key.find('\t')) != std::string::npos;) {
            key.replace(tab, 1, " | ");
        }
        std::printf("%s\n", key.c_str());
    }
    for (const std::string& skipped : reading.contents.skipped) {
        std::printf("skipped: %s\n", skipped.c_str());
    }
    for (const std::string& note : reading.contents.notes) {
        std::printf("note: %s\n", note.c_str());
    }
    return 0;
}
