// SPDX-License-Identifier: GPL-3.0-or-later
// tintora-cli import-holidays: calendars as users get them, re-imports and refused files.
#include "cli_calendar_fixture.h"

#include <fstream>

namespace tintora {
namespace {

using test::bytesOf;
using test::CalendarFolder;
using test::data;
using test::runProgram;
using test::TimeZone;

using ImportHolidays = CalendarFolder;

// A school's published calendar: VTIMEZONE, all-day, timed, UTC, a changed instance of a weekly
// series, a yearly rule without end with an EXDATE, a cancelled and a past event.
TEST_F(ImportHolidays, ThePublishedSchoolCalendarBecomesExceptionsInOneWrite) {
    // The zone decides how the calendar's timed events are turned into local times of day.
    const TimeZone zone("America/New_York");
    // --years 3 takes the window from the --now date 8/1/2026 to 7/31/2029. The other tests,
    // without --years, stop at 7/31/2028.
    const auto run = import(data("school-calendar.ics"), {"--years", "3"});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // The calendar's 9 events give 7 exceptions; the cancelled and the past event add none. A
    // 30-minute event from 9:00 ends at 09:29:59, one second before its end. Three Founders' Day
    // dates fall in the window, and the EXDATE leaves 2026 and 2028. Winter break's date-only end
    // is exclusive, so it ends on 1/1. Of the next 40 bells, only Labor Day's 8:30 falls inside an
    // exception. The 8 exceptions written are the user's Christmas Day plus the 7.
    EXPECT_EQ(run.out,
              "Calendar \"Lincoln High School\" with 9 events, taken from 8/1/2026 to 7/31/2029.\n"
              "Added: 7 exceptions\n"
              "  + Labor Day: 9/7/2026, all day\n"
              "  + Assembly: 3 dates from 9/8/2026 to 9/29/2026, 09:00:00AM to 09:29:59AM\n"
              "  + Assembly: 9/15/2026, 10:00:00AM to 10:29:59AM\n"
              "  + Staff training: 9/14/2026, 01:00:00PM to 03:59:59PM\n"
              "  + Fire drill: 10/5/2026, 10:00:00AM to 10:29:59AM\n"
              "  + Founders' Day: 2 dates from 10/11/2026 to 10/11/2028, all day\n"
              "  + Winter break: 12/21/2026 to 1/1/2027, all day\n"
              "Bells of the next 40 that stop ringing: 1\n"
              "  9/7/2026  8:30:00AM  First Period\n"
              "Note: \"Founders' Day\" (line 50) repeats without end: taken up to 7/31/2029\n"
              "Wrote " +
                  bellFile() + ": 8 exceptions.\n");
    // The user's Christmas Day keeps first place, and the imported exceptions follow in the order
    // the summary listed them.
    EXPECT_EQ(exceptions(),
              (std::vector<std::string>{
                  "Christmas Day | all day | 2019-12-25",
                  "Labor Day | all day | 2026-09-07",
                  "Assembly | 09:00:00-09:29:59 | 2026-09-08,2026-09-22,2026-09-29",
                  "Assembly | 10:00:00-10:29:59 | 2026-09-15",
                  "Staff training | 13:00:00-15:59:59 | 2026-09-14",
                  "Fire drill | 10:00:00-10:29:59 | 2026-10-05",
                  "Founders' Day | all day | 2026-10-11,2028-10-11",
                  "Winter break | all day | 2026-12-21,2026-12-22,2026-12-23,2026-12-24,"
                  "2026-12-25,2026-12-26,2026-12-27,2026-12-28,2026-12-29,2026-12-30,"
                  "2026-12-31,2027-01-01",
              }));
    // Friday 9/4 at 9:00 is past that day's bell, and Monday 9/7 is now Labor Day, so the next two
    // bells fall on 9/8 and 9/9.
    const auto schedule = test::runCli(
        {"schedule", "--file", bellFile(), "--now", "2026-09-04T09:00:00", "--count", "2"});
    EXPECT_EQ(schedule.out, "1\t9/8/2026  8:30:00AM\tFirst Period\n"
                            "2\t9/9/2026  8:30:00AM\tFirst Period\n");
}

// A calendar written by python3-icalendar: zones named without a VTIMEZONE, "TZID=UTC" with
// "Z", floating times, text escapes, a daily rule with UNTIL, EXDATE and RDATE, and an event over
// midnight. The computer's own zone decides every window.
TEST_F(ImportHolidays, ACalendarWrittenByALibraryIsReadInTheLocalTimeZone) {
    const std::string calendar = path("made.ics");
    const auto made = runProgram({"/usr/bin/python3", data("make-calendar.py"), calendar});
    // ASSERT ends the test here if the calendar could not be made, since every case below reads
    // it.
    ASSERT_EQ(made.exitStatus, 0) << made.err;
    const std::string before = bytesOf(bellFile());

    const struct {
        const char* zone;
        std::vector<std::string> exceptions;
    } cases[] = {
        {"Europe/Berlin",
         {"Christmas Day | all day | 2019-12-25", "Night shift | 22:00:00-23:59:59 | 2026-09-30",
          "Night shift | 00:00:00-05:59:59 | 2026-10-01",
          "Parent conferences | 14:00:00-17:59:59 | 2026-10-20",
          "Inspection | 09:00:00-09:59:59 | 2026-11-03",
          "Concert; \"Winter\", part 1 | 19:00:00-20:59:59 | 2026-12-10",
          "Exams | 08:00:00-11:59:59 | 2027-01-11,2027-01-12,2027-01-14,2027-01-15,2027-01-18",
          "Spring break | all day | 2027-03-29,2027-03-30,2027-03-31,2027-04-01,2027-04-02"}},
        {"America/New_York",
         {"Christmas Day | all day | 2019-12-25", "Night shift | 16:00:00-23:59:59 | 2026-09-30",
          "Parent conferences | 08:00:00-11:59:59 | 2026-10-20",
          "Inspection | 03:00:00-03:59:59 | 2026-11-03",
          "Concert; \"Winter\", part 1 | 19:00:00-20:59:59 | 2026-12-10",
          "Exams | 02:00:00-05:59:59 | 2027-01-11,2027-01-12,2027-01-14,2027-01-15,2027-01-18",
          "Spring break | all day | 2027-03-29,2027-03-30,2027-03-31,2027-04-01,2027-04-02"}},
    };
    // Each zone restores the original bell file and deletes the record of imports, so each import
    // starts fresh and is not treated as a re-import of the first.
    for (const auto& c : cases) {
        std::ofstream(bellFile(), std::ios::binary | std::ios::trunc) << before;
        std::filesystem::remove(recordFile());
        // The TimeZone is scoped to one iteration: TZ is set for this import and unset again
        // before the next zone.
        const TimeZone zone(c.zone);
        const auto run = import(calendar);
        EXPECT_EQ(run.exitStatus, 0) << c.zone << run.err;
        // Berlin is six hours ahead of New York here, so the night shift crosses midnight in
        // Berlin and splits into two exceptions, while in New York it stays on 9/30. The concert
        // and spring break read the same in both zones.
        EXPECT_EQ(exceptions(), c.exceptions) << c.zone;
    }
}

// The district corrects its calendar: one holiday longer, one moved to an event of its own, one
// dropped. Only what the calendar brought in changes; the user's own exception and an imported
// one the user edited stay.
TEST_F(ImportHolidays, ImportingTheCalendarAgainReplacesWhatItBroughtBefore) {
    const TimeZone zone("America/New_York");
    // This first import uses the default window and leaves a record that the second import
    // compares against.
    ASSERT_EQ(import(data("school-calendar.ics")).exitStatus, 0);
    {
        // The user renames the imported fire drill in the Holidays dialog.
        BellTables tables;
        test::RecordingMessages messages;
        ASSERT_EQ(ReadBellFile(bellFile(), tables, messages), 0);
        // Entry 6 is the fire drill: Christmas Day, Labor Day, the two Assemblies and Staff
        // training come before it.
        tables.gExList.ExEntry[6].ExName = "Fire drill (whole school)";
        ASSERT_EQ(WriteBellFile(bellFile(), tables, messages), 0);
    }
    std::string corrected = bytesOf(data("school-calendar.ics"));
    // Only the first match of `from` is replaced.
    const auto replace = [&corrected](const std::string& from, const std::string& to) {
        corrected.replace(corrected.find(from), from.size(), to);
    };
    // The date-only end is exclusive, so 20270105 moves winter break's last day to 1/4/2027.
    replace("DTEND;VALUE=DATE:20270102", "DTEND;VALUE=DATE:20270105");
    // A new UID makes Labor Day a different event: the old exception is removed and an equal one
    // is added.
    replace("UID:labor-day-2026@", "UID:labor-day-moved@");
    // Marking staff training cancelled removes the exception it brought in.
    replace("STATUS:CONFIRMED\r\nSUMMARY:Staff training",
            "STATUS:CANCELLED\r\nSUMMARY:Staff training");
    std::ofstream(path("corrected.ics"), std::ios::binary) << corrected;

    const auto run = import(path("corrected.ics"));
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    // The renamed fire drill no longer counts as the calendar's, so a fresh fire drill is added
    // next to it. The 3 unchanged exceptions are the two Assemblies and Founders' Day, which has
    // only its 2026 date in this two-year window. No bell stops, since Labor Day's removal and
    // re-adding cancel out.
    EXPECT_EQ(run.out,
              "Calendar \"Lincoln High School\" with 9 events, taken from 8/1/2026 to 7/31/2028.\n"
              "Added: 2 exceptions\n"
              "  + Labor Day: 9/7/2026, all day\n"
              "  + Fire drill: 10/5/2026, 10:00:00AM to 10:29:59AM\n"
              "Replaced: 1 exception\n"
              "  ~ Winter break: 12/21/2026 to 1/4/2027, all day (was Winter break: 12/21/2026 "
              "to 1/1/2027, all day)\n"
              "Unchanged: 3 exceptions\n"
              "Removed: 2 exceptions\n"
              "  - Labor Day: 9/7/2026, all day\n"
              "  - Staff training: 9/14/2026, 01:00:00PM to 03:59:59PM\n"
              "Bells of the next 40 that stop ringing: 0\n"
              "Note: \"Founders' Day\" (line 50) repeats without end: taken up to 7/31/2028\n"
              "Wrote " +
                  bellFile() + ": 8 exceptions.\n");
    // Replaced exceptions keep their places, new ones come last.
    const auto list = exceptions();
    // Eight exceptions: Christmas Day, the user's fire drill, four that were kept or replaced, and
    // the two added ones.
    ASSERT_EQ(list.size(), 8U);
    EXPECT_EQ(list[0], "Christmas Day | all day | 2019-12-25");
    EXPECT_EQ(list[1], "Assembly | 09:00:00-09:29:59 | 2026-09-08,2026-09-22,2026-09-29");
    EXPECT_EQ(list[2], "Assembly | 10:00:00-10:29:59 | 2026-09-15");
    EXPECT_EQ(list[3], "Fire drill (whole school) | 10:00:00-10:29:59 | 2026-10-05");
    EXPECT_EQ(list[4], "Founders' Day | all day | 2026-10-11");
    EXPECT_TRUE(list[5].starts_with("Winter break | all day | 2026-12-21,")) << list[5];
    EXPECT_TRUE(list[5].ends_with(",2027-01-03,2027-01-04")) << list[5];
    EXPECT_EQ(list[6], "Labor Day | all day | 2026-09-07");
    EXPECT_EQ(list[7], "Fire drill | 10:00:00-10:29:59 | 2026-10-05");

    // The same file once more changes nothing and writes nothing.
    const std::string written = bytesOf(bellFile());
    // Importing the corrected file again finds all 6 of the calendar's exceptions unchanged, so
    // the bell file's bytes must stay the same.
    const auto again = import(path("corrected.ics"));
    EXPECT_EQ(again.exitStatus, 0);
    EXPECT_NE(again.out.find("Unchanged: 6 exceptions\nNothing to change.\n"), std::string::npos)
        << again.out;
    EXPECT_EQ(bytesOf(bellFile()), written);
}

// Two calendars side by side: importing one again leaves the other's exceptions alone.
TEST_F(ImportHolidays, AnotherCalendarKeepsItsOwnExceptions) {
    // Both calendars are read in Berlin time, the zone whose exceptions the earlier test lists.
    const TimeZone zone("Europe/Berlin");
    const std::string other = path("made.ics");
    ASSERT_EQ(runProgram({"/usr/bin/python3", data("make-calendar.py"), other}).exitStatus, 0);
    ASSERT_EQ(import(data("school-calendar.ics")).exitStatus, 0);
    const auto second = import(other);
    // The second calendar removes nothing, so the school calendar's exceptions are left alone.
    EXPECT_NE(second.out.find("Added: 7 exceptions\n"), std::string::npos) << second.out;
    EXPECT_EQ(second.out.find("Removed"), std::string::npos) << second.out;
    const auto list = exceptions();
    // 15 is Christmas Day plus 7 exceptions from each calendar.
    EXPECT_EQ(list.size(), 15U);
    const auto again = import(data("school-calendar.ics"));
    EXPECT_NE(again.out.find("Unchanged: 7 exceptions\nNothing to change.\n"), std::string::npos)
        << again.out;
    EXPECT_EQ(exceptions(), list);
}

// SetUp starts every test with a fresh folder, so no record of imports exists before this dry run,
// and none may exist after it.
TEST_F(ImportHolidays, ADryRunPrintsThePlanAndWritesNothing) {
    const TimeZone zone("America/New_York");
    const std::string before = bytesOf(bellFile());
    const auto run = import(data("school-calendar.ics"), {"--dry-run"});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_NE(run.out.find("Added: 7 exceptions\n"), std::string::npos);
    EXPECT_TRUE(run.out.ends_with("Dry run: nothing was written.\n")) << run.out;
    EXPECT_EQ(bytesOf(bellFile()), before);
    EXPECT_FALSE(std::filesystem::exists(recordFile()));
}

// A file that is no calendar (or a cut-off one) is refused, naming its line, and the bell file
// and the record stay as they were.
TEST_F(ImportHolidays, FilesThatAreNoCalendarAreRefusedAndNothingChanges) {
    const std::string head = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//t//EN\r\n";
    const std::string tail = "END:VCALENDAR\r\n";
    const std::string event = "BEGIN:VEVENT\r\nUID:a\r\nSUMMARY:Sports day\r\n";
    const struct {
        const char* name;
        std::string text;
        const char* problem;
    } cases[] = {
        {"not a calendar", "Subject,Start Date\r\nSports day,10/5/2026\r\n",
         "it is not an iCalendar file: line 1 reads \"Subject,Start Date\" where "
         "BEGIN:VCALENDAR belongs"},
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0", 10),
         "it is not an iCalendar file: it holds binary data"},
        {"empty", "", "it is not an iCalendar file: it is empty"},
        {"truncated", head + event + "DTSTART;VALUE=DATE:20261005\r\nDTEND;VALUE=DA",
         "the file ends inside BEGIN:VEVENT of line 4: it is incomplete (cut off?)"},
        {"misnested", head + event + "DTSTART;VALUE=DATE:20261005\r\n" + tail,
         "line 8: END:VCALENDAR closes BEGIN:VEVENT of line 4"},
        {"ten megabytes", head + std::string(10 * 1024 * 1024, 'x') + tail,
         "it is 10.0 MB; calendars larger than 5.0 MB are refused"},
    };
    // An earlier import, so that the record is there to be kept too.
    ASSERT_EQ(import(data("school-calendar.ics")).exitStatus, 0);
    // The bell file and the record are taken after the earlier import, so every refused case must
    // leave both exactly as they are now.
    const std::string bells = bytesOf(bellFile());
    const std::string record = bytesOf(recordFile());
    for (const auto& c : cases) {
        const std::string calendar = path("bad.ics");
        // trunc makes each case replace the previous case's bad.ics.
        std::ofstream(calendar, std::ios::binary | std::ios::trunc) << c.text;
        const auto run = import(calendar);
        EXPECT_EQ(run.exitStatus, 1) << c.name;
        EXPECT_EQ(run.out, "") << c.name;
        const std::string expected =
            "tintora-cli import-holidays: cannot import " + calendar + ": " + c.problem;
        // Only the start of stderr is compared, and its last line must say that nothing changed.
        EXPECT_EQ(run.err.substr(0, expected.size()), expected) << c.name << "\n" << run.err;
        EXPECT_TRUE(run.err.ends_with("\nNothing was changed.\n")) << c.name << "\n" << run.err;
        EXPECT_EQ(bytesOf(bellFile()), bells) << c.name;
        EXPECT_EQ(bytesOf(recordFile()), record) << c.name;
    }
}

// Broken events of a calendar are listed with their line and why; the others are imported.
TEST_F(ImportHolidays, BrokenEventsAreListedAndTheOthersImported) {
    // The first event has a date-only start and no end, so it becomes a single all-day date. The
    // other two fail at their DTSTART lines, 13 and 18. The file has no calendar name, so the
    // summary says just "Calendar".
    const TimeZone zone("America/New_York");
    const std::string calendar = path("partly.ics");
    std::ofstream(calendar, std::ios::binary)
        << "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//t//EN\r\n"
           "BEGIN:VEVENT\r\nUID:a\r\nSUMMARY:Sports day\r\nDESCRIPTION:\r\n"
           "DTSTART;VALUE=DATE:20260904\r\nEND:VEVENT\r\n"
           "BEGIN:VEVENT\r\nUID:b\r\nSUMMARY:Trip\r\nDTSTART:next Monday\r\nEND:VEVENT\r\n"
           "BEGIN:VEVENT\r\nUID:c\r\nSUMMARY:Fair\r\nDTSTART;TZID=Mars/Olympus:20261005T090000"
           "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    // Broken events do not stop the import: exit status 0, with the readable event added.
    const auto run = import(calendar);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out,
              "Calendar with 3 events, taken from 8/1/2026 to 7/31/2028.\n"
              "Skipped, as they cannot be read: 2 events\n"
              "  ! line 13: event \"Trip\": its start (DTSTART) \"next Monday\" cannot be read\n"
              "  ! line 18: event \"Fair\": the time zone \"Mars/Olympus\" of its DTSTART is "
              "neither in the file nor known to this computer\n"
              "Added: 1 exception\n"
              "  + Sports day: 9/4/2026, all day\n"
              "Bells of the next 40 that stop ringing: 1\n"
              "  9/4/2026  8:30:00AM  First Period\n"
              "Wrote " +
                  bellFile() + ": 2 exceptions.\n");
}

TEST_F(ImportHolidays, ADamagedRecordOfEarlierImportsStopsTheImport) {
    // The record's second line is an entry with no calendar line before it, which makes the whole
    // record count as damaged.
    std::ofstream(recordFile(), std::ios::binary) << "Tintora calendar imports 1\nexception\tx\n";
    const std::string before = bytesOf(bellFile());
    // The damaged record stops the import with exit 1 before the bell file is written.
    const auto run = import(data("school-calendar.ics"));
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.err, "tintora-cli import-holidays: the record of earlier imports " +
                           recordFile() +
                           " is damaged (line 2: an entry comes before its calendar); move it "
                           "away to import afresh.\nNothing was changed.\n");
    EXPECT_EQ(bytesOf(bellFile()), before);
}

// Each of these fails with exit 2 while parsing arguments, before any file is opened.
TEST_F(ImportHolidays, BadArgumentsAreRefusedBeforeAnythingIsRead) {
    const struct {
        std::vector<std::string> args;
        const char* errStart;
    } cases[] = {
        {{"import-holidays"}, "tintora-cli import-holidays: which calendar file? (FILE.ics)\n"},
        {{"import-holidays", "a.ics", "b.ics"},
         "tintora-cli import-holidays: only one calendar file at a time, not also 'b.ics'\n"},
        {{"import-holidays", "a.ics", "--years", "0"},
         "tintora-cli import-holidays: --years takes a whole number from 1 to 10, not '0'\n"},
        {{"import-holidays", "a.ics", "--weeks", "2"},
         "tintora-cli import-holidays: unknown argument '--weeks'\n"},
        {{"import-holidays", "a.ics", "--file"},
         "tintora-cli import-holidays: --file needs a value\n"},
    };
    for (const auto& c : cases) {
        const auto run = test::runCli(c.args);
        EXPECT_EQ(run.exitStatus, 2) << c.errStart;
        EXPECT_EQ(run.err.substr(0, std::string(c.errStart).size()), c.errStart);
    }
    // A calendar file that does not exist gets exit 1 and the system's reason, unlike the argument
    // errors above.
    const auto missing = test::runCli({"import-holidays", path("none.ics"), "--file", bellFile()});
    EXPECT_EQ(missing.exitStatus, 1);
    EXPECT_EQ(missing.err, "tintora-cli import-holidays: cannot import " + path("none.ics") +
                               ": No such file or directory\nNothing was changed.\n");
}

} // namespace
} // namespace tintora
