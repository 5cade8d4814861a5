// SPDX-License-Identifier: GPL-3.0-or-later
// The trigger across daylight-saving changes and clock steps, on a fake clock in a real zone.
#include "core/bell_trigger.h"
#include "core/schedule_builder.h"
#include "core/schedule_test_support.h"
#include "support/recording_log.h"
#include "support/recording_ringer.h"
#include "support/zoned_fake_clock.h"

#include <gtest/gtest.h>

namespace tintora::test {
namespace {

// Each bell rung as "yyyy-mm-dd hh:nn:ss #bell" in local wall time.
std::vector<std::string> ringLines(const RecordingRinger& ringer) {
    std::vector<std::string> lines;
    for (const auto& r : ringer.rung) {
        lines.push_back(iso(r.at) + " #" + std::to_string(r.bell.number));
    }
    return lines;
}

class ClockChangeTest : public ::testing::Test {
protected:
    // Starts at a UTC moment with these bells scheduled.
    void start(TDateTime utc, std::vector<AlRec> bells) {
        clock.setUtc(utc);
        tables = tablesWith(std::move(bells));
        BuildSchedule(tables, scheduleClock);
    }
    // One check a second for `seconds` seconds; the first check is at the current moment.
    void runFor(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            trigger.tick();
            clock.advance(1000);
        }
    }

    ScopedTimeZone zone{"Europe/London"};
    ZonedFakeClock clock;
    ScheduleClock scheduleClock{clock};
    BellTables tables;
    RecordingRinger ringer{clock};
    RecordingLog log;
    BellTrigger trigger{tables, clock, scheduleClock, ringer, log, true};
};

TEST_F(ClockChangeTest, ABellInTheSkippedSpringHourRingsOnceWhenTheClockJumpsPastIt) {
    // 30 March 2025: at 01:00 GMT the clocks go to 02:00 BST; 01:30 never shows.
    const TDateTime from = encodeDate(2025, 3, 1);
    start(at(2025, 3, 29, 23, 0),
          {daily(1, from, encodeTime(0, 30, 0)), daily(1, from, encodeTime(1, 30, 0)),
           daily(1, from, encodeTime(2, 30, 0))});
    runFor(4 * 3600);
    EXPECT_EQ(ringLines(ringer),
              (std::vector<std::string>{"2025-03-30 00:30:00 #1", "2025-03-30 02:00:00 #2",
                                        "2025-03-30 02:30:00 #3"}));
}

TEST_F(ClockChangeTest, NothingRingsTwiceInTheRepeatedAutumnHour) {
    // 26 October 2025: at 02:00 BST the clocks go back to 01:00 GMT; 01:00-01:59 shows twice.
    const TDateTime day = encodeDate(2025, 10, 26);
    start(at(2025, 10, 25, 23, 0),
          {daily(1, day, encodeTime(1, 30, 0)), minutes(20, day, encodeTime(0, 0, 0))});
    runFor(4 * 3600);
    EXPECT_EQ(ringLines(ringer),
              (std::vector<std::string>{
                  "2025-10-26 00:00:00 #2", "2025-10-26 00:20:00 #2", "2025-10-26 00:40:00 #2",
                  "2025-10-26 01:00:00 #2", "2025-10-26 01:20:00 #2", "2025-10-26 01:30:00 #1",
                  "2025-10-26 01:40:00 #2",
                  // the repeated hour rings nothing; the next bell is 02:00 GMT
                  "2025-10-26 02:00:00 #2", "2025-10-26 02:20:00 #2", "2025-10-26 02:40:00 #2"}));
}

TEST_F(ClockChangeTest, AClockSetBackRingsNothingEarlyAndNothingTwice) {
    start(at(2025, 1, 15, 10, 0), {minutes(10, encodeDate(2025, 1, 15), encodeTime(9, 0, 0))});
    runFor(30 * 60 + 1); // 10:00 .. 10:30
    clock.advance(-3600 * 1000);
    runFor(70 * 60 + 1); // the wall clock shows 09:30 .. 10:40 again
    EXPECT_EQ(ringLines(ringer),
              (std::vector<std::string>{"2025-01-15 10:00:00 #1", "2025-01-15 10:10:00 #1",
                                        "2025-01-15 10:20:00 #1", "2025-01-15 10:30:00 #1",
                                        "2025-01-15 10:40:00 #1"}));
}

TEST_F(ClockChangeTest, AClockSetForwardLogsTheOverdueBellsAsMissed) {
    const struct {
        const char* what;
        std::int64_t limitSeconds;
        std::vector<std::string> rung;
        std::size_t missed;
    } cases[] = {
        {"limit 300 s: none rings at once", 300, {"2025-01-15 10:30:00 #9"}, 8},
        {"no limit: six ring at once",
         0,
         {"2025-01-15 10:00:00 #1", "2025-01-15 10:00:00 #2", "2025-01-15 10:00:00 #3",
          "2025-01-15 10:00:00 #4", "2025-01-15 10:00:00 #5", "2025-01-15 10:00:00 #6",
          "2025-01-15 10:30:00 #9"},
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<AlRec> bells;
        for (int m = 5; m <= 40; m += 5) { // eight bells inside the hour that is stepped over
            bells.push_back(daily(1, encodeDate(2025, 1, 1), encodeTime(9, m, 0)));
            bells.back().alname = "09:" + std::to_string(m);
        }
        bells.push_back(daily(1, encodeDate(2025, 1, 1), encodeTime(10, 30, 0)));
        start(at(2025, 1, 15, 9, 0), bells);
        ScheduleClock fresh(clock);
        log.lines.clear();
        BellTrigger t(tables, clock, fresh, ringer, log, true);
        t.setMissedBellLimit(c.limitSeconds);
        ringer.rung.clear();
        t.tick();
        clock.advance(3600 * 1000);
        for (int i = 0; i <= 30 * 60; ++i) {
            t.tick();
            clock.advance(1000);
        }
        EXPECT_EQ(ringLines(ringer), c.rung);
        ASSERT_EQ(log.lines.size(), c.missed);
        EXPECT_EQ(log.lines.back(),
                  c.limitSeconds ? "Missed scheduled event - 09:40: overdue by 1200 s, beyond the "
                                   "limit of 300 s"
                                 : "Missed scheduled event - 09:40: more than 6 bells were "
                                   "overdue at once");
    }
}

} // namespace
} // namespace tintora::test
