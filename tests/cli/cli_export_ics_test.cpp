// SPDX-License-Identifier: GPL-3.0-or-later
// tintora-cli export-ics: the coming bells as a calendar that other programs read.
#include "cli_calendar_fixture.h"

#include <libical/ical.h>

namespace tintora {
namespace {

using test::bytesOf;
using test::runCli;
using test::runProgram;
using test::TimeZone;

using ExportIcs = test::CalendarFolder;

// What python3-icalendar reads: the number of events, then the first two.
constexpr const char* ReadWithPython = R"(
import sys
from icalendar import Calendar
events = Calendar.from_ical(open(sys.argv[1], "rb").read()).walk("VEVENT")
print(len(events))
for e in events[:2]:
    print(e["SUMMARY"], e.decoded("DTSTART").isoformat())
)";

// libical's reading: the events and the problems it found.
std::pair<int, int> readWithLibical(const std::string& text) {
    // The whole text is parsed at once. If parsing yields no calendar, {-1, -1} is returned, which
    // no expected count matches, so the failure shows.
    icalcomponent* calendar = icalparser_parse_string(text.c_str());
    if (!calendar) {
        return {-1, -1};
    }
    int events = 0;
    // The errors libical attached while parsing are counted before the component is freed.
    int errors = icalcomponent_count_errors(calendar);
    // Only top-level VEVENT components of the calendar are walked and counted.
    for (auto* e = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
        ++events;
    }
    icalcomponent_free(calendar);
    return {events, errors};
}

// Weekdays at 8:30 in New York for 30 days from Saturday 1 August 2026: 21 bells, in UTC.
TEST_F(ExportIcs, TheComingBellsAreReadBackByTwoLibrariesAndImportAsMoments) {
    // TZ stays set for the whole test, so every child process started below inherits the New York
    // zone through environ.
    const TimeZone zone("America/New_York");
    const std::string calendar = path("bells.ics");
    // With --output the calendar goes to the file and nothing goes to stdout.
    const auto run =
        runCli({"export-ics", "--file", bellFile(), "--now", test::Now, "--output", calendar});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out, "");
    const std::string text = bytesOf(calendar);
    // Without --output the same run writes the calendar to stdout, and it must match the file byte
    // for byte.
    EXPECT_EQ(runCli({"export-ics", "--file", bellFile(), "--now", test::Now}).out, text);

    // Monday 3 August is the first weekday after Saturday 1 August. 8:30 in New York summer time
    // (UTC-4) reads as 12:30 UTC.
    const auto python = runProgram({"/usr/bin/python3", "-c", ReadWithPython, calendar});
    EXPECT_EQ(python.exitStatus, 0) << python.err;
    EXPECT_EQ(python.out, "21\n"
                          "First Period 2026-08-03T12:30:00+00:00\n"
                          "First Period 2026-08-04T12:30:00+00:00\n");
    // libical must see the same 21 events and report no errors.
    EXPECT_EQ(readWithLibical(text), std::make_pair(21, 0));

    // Imported, the bells are moments that cover no time: nothing is silenced, and the summary
    // says why for each.
    const auto imported = import(calendar);
    // A bell that starts and ends at the same moment covers no time, so importing it adds nothing
    // and the bell file stays as it was.
    EXPECT_EQ(imported.exitStatus, 0) << imported.err;
    EXPECT_NE(imported.out.find("Nothing to change.\nBells of the next 40 that stop ringing: 0\n"
                                "Note: \"First Period\" (line 6) takes no time (it ends as it "
                                "starts): nothing is imported for it\n"),
              std::string::npos)
        << imported.out;
    // The first coming bell is still Monday's 8:30, which shows that the import silenced nothing.
    EXPECT_EQ(runCli({"schedule", "--file", bellFile(), "--now", test::Now, "--count", "1"}).out,
              "1\t8/3/2026  8:30:00AM\tFirst Period\n");
}

// Argument errors exit with 2, a bell file that cannot be opened with 254, and an output that
// cannot be written with 1. Only the start of stderr is compared, and no calendar may appear on
// stdout.
TEST_F(ExportIcs, BadArgumentsAndFilesWriteNoCalendar) {
    const struct {
        std::vector<std::string> args;
        int exitStatus;
        std::string errStart;
    } cases[] = {
        {{"export-ics", "--days", "0"},
         2,
         "tintora-cli export-ics: --days takes a whole number from 1 to 366, not '0'\n"},
        {{"export-ics", "--count", "3"}, 2, "tintora-cli export-ics: unknown argument '--count'\n"},
        {{"export-ics", "--file", path("none.ini")},
         254,
         "tintora-cli export-ics: cannot open " + path("none.ini")},
        {{"export-ics", "--file", bellFile(), "--output", path("no-folder/bells.ics")},
         1,
         "tintora-cli export-ics: cannot write " + path("no-folder/bells.ics")},
    };
    for (const auto& c : cases) {
        const auto run = runCli(c.args);
        EXPECT_EQ(run.exitStatus, c.exitStatus) << c.errStart;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.substr(0, c.errStart.size()), c.errStart);
    }
}

} // namespace
} // namespace tintora
