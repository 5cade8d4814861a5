// SPDX-License-Identifier: GPL-3.0-or-later
// ReadCalendar: how each way of writing an event turns into exceptions in the local time zone.
#include "calendar/calendar_reader.h"
#include "calendar/import_record.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tintora {
namespace {

// From Saturday 1 August 2026 for two years.
const ImportWindow Window = ComingYears(encodeDate(2026, 8, 1) + encodeTime(9, 0, 0), 2);

CalendarReading read(const std::string& events) {
    return ReadCalendar("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//t//EN\r\n" + events +
                            "END:VCALENDAR\r\n",
                        Window);
}

std::vector<std::string> keys(const CalendarReading& reading) {
    std::vector<std::string> result;
    for (const CalendarException& ex : reading.contents.exceptions) {
        std::string key = ExceptionKey(ex.exception);
        for (std::size_t tab; (tab = key.find('\t')) != std::string::npos;) {
            key.replace(tab, 1, " | ");
        }
        result.push_back(key);
    }
    return result;
}

std::string event(const std::string& uid, const std::string& lines) {
    return "BEGIN:VEVENT\r\nUID:" + uid + "\r\nSUMMARY:" + uid + "\r\n" + lines + "END:VEVENT\r\n";
}

class LocalZone : public ::testing::Test {
protected:
    void SetUp() override { ::setenv("TZ", "Europe/Berlin", 1); }
    void TearDown() override { ::unsetenv("TZ"); }
};

using CalendarReader = LocalZone;

TEST_F(CalendarReader, EachWayOfWritingAnEventGivesItsDaysAndWindows) {
    const struct {
        const char* what;
        std::string events;
        std::vector<std::string> keys;
    } cases[] = {
        {"timed over three days: a window, whole days, a window",
         event("trip", "DTSTART:20261005T150000\r\nDTEND:20261007T093000\r\n"),
         {"trip | 15:00:00-23:59:59 | 2026-10-05", "trip | all day | 2026-10-06",
          "trip | 00:00:00-09:29:59 | 2026-10-07"}},
        {"ending at midnight: no piece of the next day",
         event("evening", "DTSTART:20261005T180000\r\nDTEND:20261006T000000\r\n"),
         {"evening | 18:00:00-23:59:59 | 2026-10-05"}},
        {"no end: the moment itself",
         event("moment", "DTSTART:20261005T101500\r\n"),
         {"moment | 10:15:00-10:15:00 | 2026-10-05"}},
        {"DURATION, timed and all-day",
         event("talk", "DTSTART:20261005T100000\r\nDURATION:PT45M\r\n") +
             event("camp", "DTSTART;VALUE=DATE:20261012\r\nDURATION:P3D\r\n"),
         {"talk | 10:00:00-10:44:59 | 2026-10-05",
          "camp | all day | 2026-10-12,2026-10-13,2026-10-14"}},
        {"the window's edges: the day before it and the day after it are out",
         event("edges", "DTSTART;VALUE=DATE:20260731\r\nRRULE:FREQ=YEARLY;COUNT=4\r\n") +
             event("after", "DTSTART;VALUE=DATE:20280801\r\n"),
         {"edges | all day | 2027-07-31,2028-07-31"}},
        {"an all-day event that began before the window keeps its days inside it",
         event("summer", "DTSTART;VALUE=DATE:20260720\r\nDTEND;VALUE=DATE:20260804\r\n"),
         {"summer | all day | 2026-08-01,2026-08-02,2026-08-03"}},
        {"a rule from 2001 without end: only the window's days",
         event("lunch", "DTSTART:20010101T120000Z\r\nDTEND:20010101T123000Z\r\nRRULE:FREQ=WEEKLY;"
                        "BYDAY=MO;INTERVAL=52\r\n"),
         {"lunch | 13:00:00-13:29:59 | 2026-11-30,2027-11-29"}},
        {"a cancelled instance, an instance moved by a day, a period RDATE",
         event("club", "DTSTART;TZID=Europe/Berlin:20261005T160000\r\nDTEND;TZID=Europe/Berlin:"
                       "20261005T170000\r\nRRULE:FREQ=WEEKLY;COUNT=3\r\nRDATE;VALUE=PERIOD:"
                       "20261101T080000Z/20261101T090000Z\r\n") +
             event("club", "RECURRENCE-ID;TZID=Europe/Berlin:20261012T160000\r\nDTSTART;TZID="
                           "Europe/Berlin:20261012T160000\r\nSTATUS:CANCELLED\r\n") +
             event("club", "RECURRENCE-ID;TZID=Europe/Berlin:20261019T160000\r\nDTSTART;TZID="
                           "Europe/Berlin:20261020T160000\r\nDTEND;TZID=Europe/Berlin:"
                           "20261020T170000\r\n"),
         {"club | 16:00:00-16:59:59 | 2026-10-05,2026-10-20",
          "club | 09:00:00-09:59:59 | 2026-11-01"}},
        {"EXDATE as a list, floating beside a zoned start: taken in the start's zone",
         event("gym", "DTSTART;TZID=America/New_York:20261005T090000\r\nDTEND;TZID=America/"
                      "New_York:20261005T100000\r\nRRULE:FREQ=DAILY;COUNT=4\r\nEXDATE:"
                      "20261006T090000,20261007T090000\r\n"),
         {"gym | 15:00:00-15:59:59 | 2026-10-05,2026-10-08"}},
        {"a series in a zone that changes its clocks a week after ours: one window each",
         event("call", "DTSTART;TZID=America/New_York:20261019T090000\r\nDTEND;TZID=America/"
                       "New_York:20261019T093000\r\nRRULE:FREQ=WEEKLY;COUNT=3\r\n"),
         {"call | 15:00:00-15:29:59 | 2026-10-19,2026-11-02",
          "call | 14:00:00-14:29:59 | 2026-10-26"}},
        {"a changed instance whose series the file does not hold",
         event("orphan", "RECURRENCE-ID:20261012T140000Z\r\nDTSTART:20261013T140000Z\r\n"),
         {"orphan | 16:00:00-16:00:00 | 2026-10-13"}},
        {"a title of control characters and more than 80 characters",
         "BEGIN:VEVENT\r\nUID:long\r\nSUMMARY:  Tag\\nder " + std::string(90, 'x') +
             "\r\nDTSTART;VALUE=DATE:20261003\r\nEND:VEVENT\r\n",
         {"Tag der " + std::string(72, 'x') + " | all day | 2026-10-03"}},
    };
    for (const auto& c : cases) {
        const CalendarReading reading = read(c.events);
        EXPECT_EQ(reading.problem, "") << c.what;
        EXPECT_EQ(keys(reading), c.keys) << c.what;
    }
}

TEST_F(CalendarReader, CalendarsJoinedInOneFileAreReadTogether) {
    const std::string one = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nX-WR-CALNAME:Feiertage\r\n" +
                            event("a", "DTSTART;VALUE=DATE:20261003\r\n") + "END:VCALENDAR\r\n";
    const std::string two = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n" +
                            event("b", "DTSTART;VALUE=DATE:20261225\r\n") + "END:VCALENDAR\r\n";
    const CalendarReading reading = ReadCalendar(one + two, Window);
    EXPECT_EQ(reading.problem, "");
    EXPECT_EQ(reading.contents.name, "Feiertage");
    EXPECT_EQ(reading.contents.eventCount, 2);
    EXPECT_EQ(keys(reading),
              (std::vector<std::string>{"a | all day | 2026-10-03", "b | all day | 2026-12-25"}));
}

TEST_F(CalendarReader, TwoEventsWithOneUidAreRefused) {
    const CalendarReading reading = read(event("twice", "DTSTART;VALUE=DATE:20261003\r\n") +
                                         event("twice", "DTSTART;VALUE=DATE:20261004\r\n"));
    EXPECT_EQ(reading.problem, "line 9: event \"twice\" has the same UID as the event of line 4");
}

} // namespace
} // namespace tintora
