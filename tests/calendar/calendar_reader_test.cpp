// SPDX-License-Identifier: GPL-3.0-or-later
// ReadCalendar: how each way of writing an event turns into exceptions in the local time zone.
#include "calendar/calendar_reader.h"
#include "calendar/import_record.h"
#include "calendar/windows_zone.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tintora {
namespace {

// From Saturday 1 August 2026 for two years.
const ImportWindow Window = ComingYears(encodeDate(2026, 8, 1) + encodeTime(9, 0, 0), 2);

// Wraps the given events in a minimal VCALENDAR with CRLF line ends and reads it with the fixed
// two-year window. The wrapper's three header lines count in the calendar's own line numbers that
// the skipped and note texts quote.
CalendarReading read(const std::string& events) {
    return ReadCalendar("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//t//EN\r\n" + events +
                            "END:VCALENDAR\r\n",
                        Window);
}

// ExceptionKey separates name, time of day and dates with tabs. Replacing each tab with " | "
// gives the "name | time | dates" strings the expectations are written in.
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

// The UID doubles as SUMMARY, so each key starts with the uid. Every line passed in must end in
// CRLF itself.
std::string event(const std::string& uid, const std::string& lines) {
    return "BEGIN:VEVENT\r\nUID:" + uid + "\r\nSUMMARY:" + uid + "\r\n" + lines + "END:VEVENT\r\n";
}

// Tests of this fixture run with the local zone set to Berlin, and TZ is removed afterwards so
// later tests start without it.
class LocalZone : public ::testing::Test {
protected:
    void SetUp() override { ::setenv("TZ", "Europe/Berlin", 1); }
    void TearDown() override { ::unsetenv("TZ"); }
};

using CalendarReader = LocalZone;

// Each case is read on its own in Berlin time. For example, "lunch" at 12:00Z in winter is 13:00
// CET, and its 52-week steps from 2001-01-01 land on 2026-11-30 and 2027-11-29 inside the window.
// "gym" at 09:00 New York summer time is 13:00Z, so 15:00 in Berlin. "call" on 2026-10-26 falls
// after Berlin's change but before New York's, so 09:00 there is 14:00 here.
TEST_F(CalendarReader, EachWayOfWritingAnEventGivesItsDaysAndWindows) {
    // Per case: a label printed on failure, the events text, and the expected keys in order.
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
        {"a cancelled instance, an instance moved by a day, periods of their own length",
         event("club", "DTSTART;TZID=Europe/Berlin:20261005T160000\r\nDTEND;TZID=Europe/Berlin:"
                       "20261005T170000\r\nRRULE:FREQ=WEEKLY;COUNT=3\r\nRDATE;VALUE=PERIOD:"
                       "20261101T080000Z/20261101T093000Z,20261102T080000Z/PT2H\r\n") +
             event("club", "RECURRENCE-ID;TZID=Europe/Berlin:20261012T160000\r\nDTSTART;TZID="
                           "Europe/Berlin:20261012T160000\r\nSTATUS:CANCELLED\r\n") +
             event("club", "RECURRENCE-ID;TZID=Europe/Berlin:20261019T160000\r\nDTSTART;TZID="
                           "Europe/Berlin:20261020T160000\r\nDTEND;TZID=Europe/Berlin:"
                           "20261020T170000\r\n"),
         {"club | 16:00:00-16:59:59 | 2026-10-05,2026-10-20",
          "club | 09:00:00-10:29:59 | 2026-11-01", "club | 09:00:00-10:59:59 | 2026-11-02"}},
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
         event("orphan", "RECURRENCE-ID:20261012T140000Z\r\nDTSTART:20261013T140000Z\r\n"
                         "DURATION:PT1S\r\n"),
         {"orphan | 16:00:00-16:00:00 | 2026-10-13"}},
        {"a title of control characters and more than 80 characters",
         "BEGIN:VEVENT\r\nUID:long\r\nSUMMARY:  Tag\\nder " + std::string(90, 'x') +
             "\r\nDTSTART;VALUE=DATE:20261003\r\nEND:VEVENT\r\n",
         {"Tag der " + std::string(72, 'x') + " | all day | 2026-10-03"}},
    };
    // EXPECT does not stop the loop, so every failing case is reported with its label.
    for (const auto& c : cases) {
        const CalendarReading reading = read(c.events);
        // An empty problem means the file as a whole was read; troubles with single events go to
        // skipped and notes, not here.
        EXPECT_EQ(reading.problem, "") << c.what;
        EXPECT_EQ(keys(reading), c.keys) << c.what;
    }
}

// Two VCALENDAR blocks back to back are read as one: the name comes from the first block's
// X-WR-CALNAME, and events of both are counted and imported.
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

// Lines as calendar programs write them that cannot be read, and events whose dates cannot be
// worked out: each is left out and named by its line, and the rest of the calendar is imported.
TEST_F(CalendarReader, WhatCannotBeReadIsLeftOutAndTheRestImported) {
    // Every event here has something odd about it; the calendar text's lines number from its
    // BEGIN:VCALENDAR.
    const CalendarReading reading = read(
        event("empty", "DESCRIPTION:\r\nLOCATION:\r\nCLASS:\r\nX-LIC-ERROR;X-LIC-ERRORTYPE=VALUE-"
                       "PARSE-ERROR:No value for LOCATION property. Removing entire property:\r\n"
                       "DTSTART;VALUE=DATE:20261003\r\n") +
        event("once", "RRULE:\r\nDTSTART;VALUE=DATE:20261005\r\n") +
        event("vague", "DTSTART:next Monday\r\n") + event("nowhen", "") +
        event("mars", "DTSTART;TZID=Mars/Olympus:20261005T090000\r\n") +
        event("backwards", "DTSTART:20261005T100000\r\nDTEND:20261005T090000\r\n") +
        event("instant", "DTSTART:20261006T100000\r\n") +
        event("minutely", "DTSTART:20261005T090000Z\r\nRRULE:FREQ=MINUTELY\r\n") +
        event("once", "DTSTART;VALUE=DATE:20261006\r\n") +
        event("month13", "DTSTART:20261305T090000Z\r\n") +
        event("chatty", "DTSTART;VALUE=DATE:20261007\r\nsee you there\r\n") +
        event("bad rule", "DTSTART;VALUE=DATE:20261008\r\nRRULE:FREQ=SOMETIMES\r\n"
                          "EXDATE;VALUE=DATE:soon\r\n") +
        // A note read in the middle of the added dates once sent the reader round them forever.
        event("mixed", "DTSTART;VALUE=DATE:20261009\r\nRDATE:20261010T090000\r\n"
                       "RDATE;VALUE=DATE:20261012\r\n"));
    EXPECT_EQ(reading.problem, "");
    // 13 events are counted: 5 give keys, 7 are skipped, and "instant" gives only a note.
    EXPECT_EQ(reading.contents.eventCount, 13);
    EXPECT_EQ(keys(reading), (std::vector<std::string>{
                                 "empty | all day | 2026-10-03", "once | all day | 2026-10-05",
                                 "chatty | all day | 2026-10-07", "bad rule | all day | 2026-10-08",
                                 "mixed | all day | 2026-10-09,2026-10-12"}));
    EXPECT_EQ(reading.contents.skipped,
              (std::vector<std::string>{
                  "line 22: event \"vague\": its start (DTSTART) \"next Monday\" cannot be read",
                  "line 24: event \"nowhen\" has no start (DTSTART)",
                  "line 31: event \"mars\": the time zone \"Mars/Olympus\" of its DTSTART is "
                  "neither in the file nor known to this computer",
                  "line 37: event \"backwards\" ends (DTEND) before it starts",
                  "line 48: event \"minutely\" repeats more than 100000 times in the window; such "
                  "a rule is not a holiday",
                  "line 51: event \"once\" has the same UID as the event of line 13",
                  "line 58: event \"month13\": DTSTART 20261305T090000Z is not a date that exists",
              }));
    // A note keeps the event and drops only the unreadable part. "once" and "bad rule" keep their
    // start date without the rule, and "mixed" keeps its all-day RDATE of the 12th but not the
    // timed one of the 10th.
    EXPECT_EQ(reading.contents.notes,
              (std::vector<std::string>{
                  "\"once\" (line 16) is taken without its repetition rule (RRULE), which is "
                  "empty",
                  "\"instant\" (line 39) takes no time (it ends as it starts): nothing is "
                  "imported for it",
                  "line 64: \"see you there\" is not a calendar line (NAME:value) and was skipped",
                  "\"bad rule\" (line 70) is taken without its repetition rule (RRULE) "
                  "\"FREQ=SOMETIMES\", which cannot be read",
                  "\"bad rule\" (line 71) is taken without its excluded dates (EXDATE) \"soon\", "
                  "which cannot be read",
                  "\"mixed\" (line 77) is taken without its added date (RDATE) 20261010T090000, "
                  "a time in an all-day series",
              }));
}

// Thunderbird and Exchange end a series with a UTC UNTIL; the last occurrence is the one the
// calendar program shows, whichever zone the computer is in.
TEST(CalendarUntil, AUtcUntilEndsTheSeriesWhereItsZoneSaysSo) {
    // Daily at 08:00 Berlin (CET, 07:00Z) until 07:00Z on 5 March. The occurrence of the 5th
    // starts exactly at UNTIL and is included: 16:00 in Tokyo, and 23:00 of the day before in Los
    // Angeles, which shifts every date back one.
    const std::string course =
        event("course", "DTSTART;TZID=Europe/Berlin:20270301T080000\r\nDTEND;TZID=Europe/Berlin:"
                        "20270301T090000\r\nRRULE:FREQ=DAILY;UNTIL=20270305T070000Z\r\n");
    // An all-day daily series until 2026-09-16T23:00Z. In London summer time that instant is
    // midnight starting the 17th, so the 17th is in. Read in UTC, the 17th begins after it and is
    // out.
    const std::string fair =
        event("fair", "DTSTART;VALUE=DATE:20260914\r\nDTEND;VALUE=DATE:20260915\r\n"
                      "RRULE:FREQ=DAILY;UNTIL=20260916T230000Z\r\n");
    const struct {
        const char* zone;
        std::string events;
        std::vector<std::string> keys;
    } cases[] = {
        // 07:00Z is 08:00 in Berlin: the 5th is in, east or west of UTC.
        {"Asia/Tokyo",
         course,
         {"course | 16:00:00-16:59:59 | 2027-03-01,2027-03-02,2027-03-03,2027-03-04,2027-03-05"}},
        {"America/Los_Angeles",
         course,
         {"course | 23:00:00-23:59:59 | 2027-02-28,2027-03-01,2027-03-02,2027-03-03,2027-03-04"}},
        // 23:00Z is midnight of the 17th in London, the calendar's zone (else the computer's).
        {"America/New_York",
         "X-WR-TIMEZONE:Europe/London\r\n" + fair,
         {"fair | all day | 2026-09-14,2026-09-15,2026-09-16,2026-09-17"}},
        {"Europe/London", fair, {"fair | all day | 2026-09-14,2026-09-15,2026-09-16,2026-09-17"}},
        {"UTC", fair, {"fair | all day | 2026-09-14,2026-09-15,2026-09-16"}},
        // A date UNTIL: that whole day, for dates and times alike.
        {"Europe/Berlin",
         event("camp", "DTSTART;VALUE=DATE:20260914\r\nRRULE:FREQ=DAILY;UNTIL=20260916\r\n") +
             event("lab", "DTSTART;TZID=Europe/Berlin:20260914T100000\r\nDURATION:PT1H\r\n"
                          "RRULE:FREQ=DAILY;UNTIL=20260915\r\n"),
         {"camp | all day | 2026-09-14,2026-09-15,2026-09-16",
          "lab | 10:00:00-10:59:59 | 2026-09-14,2026-09-15"}},
    };
    // TZ is changed per case and removed only after the loop, so each case sees its own zone.
    for (const auto& c : cases) {
        ::setenv("TZ", c.zone, 1);
        const CalendarReading reading = read(c.events);
        EXPECT_EQ(reading.problem, "") << c.zone;
        EXPECT_EQ(keys(reading), c.keys) << c.zone;
    }
    ::unsetenv("TZ");
}

// RFC 5545: a time the clocks skip takes the offset before the change, a time they repeat is
// its first occurrence; for a zone of the file as for one of the system.
TEST(CalendarClockChange, SkippedAndRepeatedTimesAreReadAsTheRfcSays) {
    // A file VTIMEZONE with Berlin's rules, anchored in 1601, under a TZID that is no system zone
    // name, so only the file's rules can resolve it. Both readings must then agree.
    const std::string berlin = "BEGIN:VTIMEZONE\r\nTZID:Berlin (file)\r\nBEGIN:DAYLIGHT\r\n"
                               "TZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nDTSTART:16010325T020000"
                               "\r\nRRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=3\r\nEND:DAYLIGHT\r\n"
                               "BEGIN:STANDARD\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\n"
                               "DTSTART:16011028T030000\r\nRRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH="
                               "10\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
    ::setenv("TZ", "UTC", 1);
    // The TZID is quoted because the file's zone name holds a space and parentheses.
    for (const char* zone : {"Europe/Berlin", "Berlin (file)"}) {
        const std::string tzid = std::string(";TZID=\"") + zone + "\":";
        // With TZ=UTC: 02:30 on 2027-03-28 does not exist in Berlin and takes the earlier +01:00,
        // giving 01:30Z. 02:30 on 2027-10-31 happens twice, and the first (+02:00) gives 00:30Z.
        // 02:30 on 2027-03-14 in New York is skipped and takes -05:00, giving 07:30Z.
        const CalendarReading reading = read(
            berlin + event("skipped", "DTSTART" + tzid + "20270328T023000\r\nDURATION:PT30M\r\n") +
            event("repeated", "DTSTART" + tzid + "20271031T023000\r\nDURATION:PT30M\r\n") +
            event("new york", "DTSTART;TZID=America/New_York:20270314T023000\r\nDURATION:"
                              "PT30M\r\n"));
        EXPECT_EQ(reading.problem, "") << zone;
        // The expected order follows the events' dates, not the order in which they were written.
        EXPECT_EQ(keys(reading),
                  (std::vector<std::string>{"new york | 07:30:00-07:59:59 | 2027-03-14",
                                            "skipped | 01:30:00-01:59:59 | 2027-03-28",
                                            "repeated | 00:30:00-00:59:59 | 2027-10-31"}))
            << zone;
    }
    ::unsetenv("TZ");
}

// Outlook without a VTIMEZONE, a Latin-1 file with CR line ends as old Mac programs wrote it.
TEST(CalendarText, WindowsZoneNamesLatin1AndCarriageReturnsAreRead) {
    ::setenv("TZ", "UTC", 1);
    // A lone CR ends each line, and the title holds a single non-ASCII byte that is not valid
    // UTF-8. One TZID is a Windows zone name and the other Outlook Web Access's "(UTC-05:00) ..."
    // form, with no VTIMEZONE for either.
    const std::string text =
        "BEGIN:VCALENDAR\rVERSION:2.0\rBEGIN:VEVENT\rUID:a\rSUMMARY:F\xEAte\rDTSTART;TZID=W. "
        "Europe "
        "Standard Time:20261005T090000\rDURATION:PT1H\rEND:VEVENT\rBEGIN:VEVENT\rUID:b\rSUMMARY:"
        "OWA\rDTSTART;TZID=\"(UTC-05:00) Eastern Time (US & Canada)\":20261005T090000\rDURATION:"
        "PT1H\rEND:VEVENT\rEND:VCALENDAR\r";
    const CalendarReading reading = ReadCalendar(text, Window);
    EXPECT_EQ(reading.problem, "");
    // The title's byte comes back as its two-byte UTF-8 form. 09:00 in Berlin summer time is
    // 07:00Z, and 09:00 New York daylight time is 13:00Z.
    EXPECT_EQ(keys(reading),
              (std::vector<std::string>{"F\xC3\xAAte | 07:00:00-07:59:59 | 2026-10-05",
                                        "OWA | 13:00:00-13:59:59 | 2026-10-05"}));
    // The encoding note is the only note: the Windows zone names resolve without one.
    EXPECT_EQ(reading.contents.notes,
              std::vector<std::string>{"the file is not in UTF-8: it was read as Windows-1252 "
                                       "(Western European); check the titles"});
    ::unsetenv("TZ");
}

// An empty result means no IANA zone was found. "(UTC+03:00) Eastern Time" fails because its
// offset contradicts the name, and "(UTC+01:00" fails because it breaks off after the offset.
TEST(WindowsZone, OutlookNamesGiveTheirIanaZone) {
    const struct {
        const char* name;
        const char* zone;
    } cases[] = {
        {"W. Europe Standard Time", "Europe/Berlin"},
        {"GMT Standard Time", "Europe/London"},
        {"Eastern Standard Time", "America/New_York"},
        {"AUS Eastern Standard Time", "Australia/Sydney"},
        {"(UTC+01:00) Amsterdam, Berlin, Bern, Rome, Stockholm, Vienna", "Europe/Amsterdam"},
        {"(UTC+01:00) Brussels, Copenhagen, Madrid, Paris", "Europe/Brussels"},
        {"(UTC) Dublin, Edinburgh, Lisbon, London", "Europe/Dublin"},
        {"(UTC+00:00) Dublin, Edinburgh, Lisbon, London", "Europe/Dublin"},
        {"(UTC-05:00) Eastern Time (US & Canada)", "America/New_York"},
        {"(UTC-08:00) Pacific Time (US & Canada)", "America/Los_Angeles"},
        {"(UTC+10:00) Canberra, Melbourne, Sydney", "Australia/Melbourne"},
        {"(GMT+01.00) Amsterdam / Berlin / Bern / Rome / Stockholm / Vienna", "Europe/Amsterdam"},
        // The stated offset keeps a near match out: "Easter" is not "Eastern" at -05:00.
        {"(UTC-06:00) Easter Island", "Pacific/Easter"},
        {"(UTC+03:00) Eastern Time (US & Canada)", ""},
        {"Mars Standard Time", ""},
        {"(UTC+01:00", ""},
    };
    // Each name is looked up on its own, and a failure prints the name.
    for (const auto& c : cases) {
        EXPECT_EQ(IanaZoneOfWindowsName(c.name), c.zone) << c.name;
    }
}
} // namespace
} // namespace tintora
