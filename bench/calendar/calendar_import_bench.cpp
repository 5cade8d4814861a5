// SPDX-License-Identifier: GPL-3.0-or-later
// Importing a calendar of 1,000 events as a district publishes them: all-day holidays, holiday
// weeks, timed events in a VTIMEZONE, yearly rules with EXDATE. Reading the file (libical, the
// recurrences, the local time zone), then planning the import into a bell file with 20 bells
// that already holds the calendar's exceptions (a re-import, the most work).
#include "calendar/calendar_reader.h"
#include "calendar/import_plan.h"
#include "calendar/import_record.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace tintora;

// Each event takes one of four forms by its index modulo 4, so 1,000 events give 250 of each.
constexpr int Events = 1000;

// Both methods return one fixed moment, 1 August 2026 at 09:00, so the import window and the
// planning do the same work on every run.
class StillClock final : public Clock {
public:
    TDateTime now() const override { return encodeDate(2026, 8, 1) + encodeTime(9, 0, 0); }
    TDateTime utcNow() const override { return now(); }
};

// Formats the day dayOffset days after 1 August 2026 as the eight-digit YYYYMMDD of an iCalendar
// DATE: date(1) gives 20260802, and negative offsets reach back years.
std::string date(int dayOffset) {
    const DateParts d = decodeDate(encodeDate(2026, 8, 1) + dayOffset);
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", d.year, d.month, d.day);
    return text;
}

std::string calendarText() {
    std::string text =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//bench//EN\r\n"
        "X-WR-CALNAME:District\r\nBEGIN:VTIMEZONE\r\nTZID:America/New_York\r\n"
        "BEGIN:DAYLIGHT\r\nTZOFFSETFROM:-0500\r\nTZOFFSETTO:-0400\r\nTZNAME:EDT\r\n"
        "DTSTART:19700308T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU\r\n"
        "END:DAYLIGHT\r\nBEGIN:STANDARD\r\nTZOFFSETFROM:-0400\r\nTZOFFSETTO:-0500\r\n"
        "TZNAME:EST\r\nDTSTART:19701101T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=11;"
        "BYDAY=1SU\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
    for (int i = 0; i < Events; ++i) {
        // Steps of seven days wrap at 700, so i and i + 100 share a day: 100 distinct days with
        // ten events on each.
        const int day = (i * 7) % 700;
        text += "BEGIN:VEVENT\r\nUID:event-" + std::to_string(i) +
                "@district.example.org\r\nDTSTAMP:20260601T120000Z\r\nSUMMARY:Event " +
                std::to_string(i) + "\r\n";
        // Form 0 is a one-day all-day event whose DTEND is the next day, form 1 spans five days,
        // form 2 runs 13:30 to 15:00 in the calendar's own zone, and form 3 is a yearly rule.
        switch (i % 4) {
        case 0:
            text += "DTSTART;VALUE=DATE:" + date(day) + "\r\nDTEND;VALUE=DATE:" + date(day + 1) +
                    "\r\n";
            break;
        case 1:
            text += "DTSTART;VALUE=DATE:" + date(day) + "\r\nDTEND;VALUE=DATE:" + date(day + 5) +
                    "\r\n";
            break;
        case 2:
            text += "DTSTART;TZID=America/New_York:" + date(day) +
                    "T133000\r\nDTEND;TZID=America/New_York:" + date(day) + "T150000\r\n";
            break;
        default:
            // The yearly rule starts 3650 days before day, so it has been running for about ten
            // years, and it carries one EXDATE 365 days after day.
            text += "DTSTART;VALUE=DATE:" + date(day - 3650) +
                    "\r\nRRULE:FREQ=YEARLY\r\nEXDATE;VALUE=DATE:" + date(day + 365) + "\r\n";
        }
        text += "END:VEVENT\r\n";
    }
    return text + "END:VCALENDAR\r\n";
}

// Twenty weekly bells fill slots 1 to 20 of a 22-slot list, leaving slot 0 and the last slot
// unused; hours 7 + i/3 and minutes (i*10) mod 60 give 07:10 for bell 1 and 13:20 for bell 20.
BellTables bellTables() {
    BellTables tables;
    tables.Alarms.resize(22);
    for (int i = 1; i <= 20; ++i) {
        AlRec& bell = tables.Alarms[static_cast<std::size_t>(i)];
        bell.alname = "Period " + std::to_string(i);
        bell.enabled = true;
        bell.tm.AlType = AlTypes::Weekly;
        bell.tm.AlXWeeks = 1;
        bell.tm.AlWeekdayNum = 5;
        bell.tm.AlWeekDays = {0, 2, 3, 4, 5, 6};
        bell.tm.AlStartDate = encodeDate(2026, 1, 5);
        bell.tm.AlTime = encodeTime(7 + i / 3, (i * 10) % 60, 0);
        bell.tm.AlEndType = AlarmRepTypes::Forever;
        bell.mu.wavfile = "/usr/share/tintora/sounds/school-bell.wav";
    }
    tables.AlarmCount = 20;
    tables.gExList.ExEntry.resize(1);
    return tables;
}

// Built once from the fixed clock's moment, so both benchmarks read against the same window.
const ImportWindow Window = ComingYears(StillClock().now(), 2);

// Sets TZ before any reading so the local zone is the same whatever the host's zone, then times
// ReadCalendar alone on the same text in each iteration.
void BM_ReadCalendar(benchmark::State& state) {
    ::setenv("TZ", "Europe/Berlin", 1);
    const std::string text = calendarText();
    for (auto _ : state) {
        const CalendarReading reading = ReadCalendar(text, Window);
        // A reading that reports a problem marks the benchmark as failed and stops it, so a failed
        // parse is never timed.
        if (!reading.problem.empty()) {
            state.SkipWithError(reading.problem.c_str());
            return;
        }
        benchmark::DoNotOptimize(reading.contents.exceptions.data());
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ReadCalendar)->Unit(benchmark::kMillisecond);

// Reading and planning together: what the user waits for before the preview shows.
void BM_ReadAndPlanReimport(benchmark::State& state) {
    ::setenv("TZ", "Europe/Berlin", 1);
    const std::string text = calendarText();
    const StillClock clock;
    BellTables tables = bellTables();
    // One untimed first import with an empty record produces the exceptions and the record that a
    // first import leaves behind.
    const CalendarReading first = ReadCalendar(text, Window);
    const ImportPlan firstPlan = PlanImport(tables, first.contents, ImportRecord{}, clock);
    // With the planned exceptions stored in the bell file, every timed plan is a re-import that
    // meets the calendar's exceptions already present.
    tables.gExList = firstPlan.exceptions;
    const ImportRecord record = firstPlan.record;
    for (auto _ : state) {
        const CalendarReading reading = ReadCalendar(text, Window);
        // The plan is never written back to tables, so each iteration starts from the same state.
        const ImportPlan plan = PlanImport(tables, reading.contents, record, clock);
        benchmark::DoNotOptimize(plan.exceptions.ExCnt);
    }
    state.counters["exceptions"] = static_cast<double>(tables.gExList.ExCnt);
}
BENCHMARK(BM_ReadAndPlanReimport)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
