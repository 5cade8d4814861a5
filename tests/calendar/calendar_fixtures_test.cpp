// SPDX-License-Identifier: GPL-3.0-or-later
// Calendars as Google, Outlook, Exchange, Thunderbird, Apple, Nextcloud, Evolution and holiday
// publishers write them: each gives the days and windows its program shows, in its user's zone.
#include "calendar/calendar_reader.h"
#include "calendar/import_record.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tintora {
namespace {

// From Saturday 1 August 2026 for two years.
const ImportWindow Window = ComingYears(encodeDate(2026, 8, 1) + encodeTime(9, 0, 0), 2);

// Each exception as "name | time of day | dates", then "skipped: ..." and "note: ..." lines.
std::vector<std::string> readingOf(const std::string& file) {
    const CalendarReading reading =
        ReadCalendarFile(std::string(TINTORA_CALENDAR_DATA) + "/" + file, Window);
    if (!reading.problem.empty()) {
        return {"problem: " + reading.problem};
    }
    std::vector<std::string> lines;
    for (const CalendarException& ex : reading.contents.exceptions) {
        std::string key = ExceptionKey(ex.exception);
        for (std::size_t tab; (tab = key.find('\t')) != std::string::npos;) {
            key.replace(tab, 1, " | ");
        }
        lines.push_back(key);
    }
    for (const std::string& skipped : reading.contents.skipped) {
        lines.push_back("skipped: " + skipped);
    }
    for (const std::string& note : reading.contents.notes) {
        lines.push_back("note: " + note);
    }
    return lines;
}

TEST(CalendarFixtures, EachProgramsCalendarGivesTheDaysItShows) {
    const struct {
        const char* file;
        const char* zone; // of the computer importing it
        std::vector<std::string> reading;
    } cases[] = {
        // Empty DESCRIPTION and LOCATION, folded lines, a weekly series to a UTC UNTIL with an
        // EXDATE, a moved and a cancelled instance, a cancelled all-day instance by VALUE=DATE.
        {"google.ics",
         "Europe/Berlin",
         {"Wochenbeginn | 07:30:00-08:14:59 | 2026-09-07,2026-10-05,2026-10-12",
          "Wochenbeginn (verschoben) | 09:00:00-09:44:59 | 2026-09-15",
          "Herbstferien | all day | 2026-10-19,2026-10-20,2026-10-21,2026-10-22,2026-10-23,"
          "2026-10-24,2026-10-25,2026-10-26,2026-10-27,2026-10-28,2026-10-29,2026-10-30",
          "Adventssingen | all day | 2026-12-03,2026-12-17"}},
        // A VTIMEZONE with 16010101-style rules; an all-day series whose UNTIL is the last day's
        // midnight in UTC; a timed series to UNTIL 07:00Z (08:00 in Berlin); 02:30 on the day
        // the clocks go forward takes the offset before the change.
        {"outlook.ics",
         "Europe/Berlin",
         {"Projekttage | all day | 2026-09-14,2026-09-15,2026-09-16,2026-09-17",
          "Prüfungswoche | 08:00:00-08:59:59 | 2027-03-01,2027-03-02,2027-03-03,2027-03-04,"
          "2027-03-05",
          "Wartung | 03:30:00-03:59:59 | 2027-03-28"}},
        // Elsewhere, the all-day series still ends where the file's own zone says.
        {"outlook.ics",
         "America/Los_Angeles",
         {"Projekttage | all day | 2026-09-14,2026-09-15,2026-09-16,2026-09-17",
          "Prüfungswoche | 23:00:00-23:59:59 | 2027-02-28,2027-03-01,2027-03-02,2027-03-03,"
          "2027-03-04",
          "Wartung | 18:30:00-18:59:59 | 2027-03-27"}},
        // Outlook Web Access names and Windows zone IDs without any VTIMEZONE.
        {"exchange.ics",
         "Europe/London",
         {"Exam period | all day | 2026-09-03,2026-09-04,2026-09-05,2026-09-06,2026-09-07,"
          "2026-09-08,2026-09-09,2026-09-10,2026-09-11,2026-09-12,2026-09-13,2026-09-14,"
          "2026-09-15,2026-09-16,2026-09-17",
          "Staff briefing | 15:00:00-15:29:59 | 2026-10-07,2026-10-14,2026-10-21,2026-11-04",
          "Governors' meeting | 16:00:00-17:59:59 | 2026-10-14",
          "Open evening | 18:00:00-19:59:59 | 2026-11-12"}},
        // A time the clocks repeat is its first occurrence; an event without length is noted.
        {"thunderbird.ics",
         "Europe/Berlin",
         {"Zeitumstellung: Nachtarbeit | 02:30:00-03:29:59 | 2026-10-25",
          "Pädagogischer Tag | all day | 2026-11-20",
          "Elternsprechtage | 08:00:00-11:59:59 | 2027-03-01,2027-03-02,2027-03-03,2027-03-04,"
          "2027-03-05",
          "note: \"Feueralarmprobe\" (line 65) takes no time (it ends as it starts): nothing is "
          "imported for it"}},
        {"thunderbird.ics",
         "UTC",
         {"Zeitumstellung: Nachtarbeit | 00:30:00-02:29:59 | 2026-10-25",
          "Pädagogischer Tag | all day | 2026-11-20",
          "Elternsprechtage | 07:00:00-10:59:59 | 2027-03-01,2027-03-02,2027-03-03,2027-03-04,"
          "2027-03-05",
          "note: \"Feueralarmprobe\" (line 65) takes no time (it ends as it starts): nothing is "
          "imported for it"}},
        // X-APPLE-* properties, an empty URL, a monthly series to UNTIL just before its last
        // candidate, a moved instance, 01:30 on the night New York's clocks go back.
        {"apple.ics",
         "America/New_York",
         {"Assembly | 09:00:00-09:59:59 | 2026-09-14,2026-11-09",
          "Assembly (late start) | 10:30:00-11:29:59 | 2026-10-12",
          "Night backup | 01:30:00-01:59:59 | 2026-11-01",
          "Thanksgiving break | all day | 2026-11-25,2026-11-26,2026-11-27"}},
        // Periods of their own length, an EXDATE, an empty CLASS and RRULE, an event ending
        // before it starts.
        {"nextcloud.ics",
         "Europe/Vienna",
         {"Chorprobe | 14:00:00-15:29:59 | 2026-10-06,2026-10-13,2026-10-27",
          "Chorprobe | 14:00:00-16:59:59 | 2026-10-23",
          "Chorprobe | 13:00:00-13:29:59 | 2026-10-30", "Mariä Empfängnis | all day | 2026-12-08",
          "skipped: line 48: event \"Martinsfest\" ends (DTEND) before it starts",
          "note: \"Mariä Empfängnis\" (line 60) is taken without its repetition rule (RRULE), "
          "which is empty"}},
        // libical's prefixed TZIDs, a stored X-LIC-ERROR, a zone this computer does not know.
        {"evolution.ics",
         "Europe/Zurich",
         {"Sporttag | 13:00:00-16:59:59 | 2026-09-23",
          "Weihnachtsferien | all day | 2026-12-28,2026-12-29,2026-12-30,2026-12-31,2027-01-01",
          "skipped: line 56: event \"Videokonferenz Lima\": the time zone \"/softwarestudio.org/"
          "Olson_20011030_5/America/Lima\" of its DTSTART is neither in the file nor known to "
          "this computer"}},
        // One-day holidays that end on their own date, LF line ends.
        {"uk-bank-holidays.ics",
         "Europe/London",
         {"Summer bank holiday | all day | 2026-08-31", "Christmas Day | all day | 2026-12-25",
          "Boxing Day (substitute day) | all day | 2026-12-28",
          "New Year’s Day | all day | 2027-01-01"}},
        // Windows-1252 with lines ending in CR alone.
        {"schulferien-cp1252.ics",
         "Europe/Berlin",
         {"Herbstferien Baden-Württemberg | all day | 2026-10-26,2026-10-27,2026-10-28,"
          "2026-10-29,2026-10-30",
          "Pfingstferien Baden-Württemberg | all day | 2027-05-18,2027-05-19,2027-05-20,"
          "2027-05-21,2027-05-22,2027-05-23,2027-05-24,2027-05-25,2027-05-26,2027-05-27,"
          "2027-05-28",
          "Fronleichnam (bewegl. Ferientag) | all day | 2027-05-27",
          "note: the file is not in UTF-8: it was read as Windows-1252 (Western European); check "
          "the titles"}},
    };
    for (const auto& c : cases) {
        ::setenv("TZ", c.zone, 1);
        EXPECT_EQ(readingOf(c.file), c.reading) << c.file << " in " << c.zone;
    }
    ::unsetenv("TZ");
}

} // namespace
} // namespace tintora
