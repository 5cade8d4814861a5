// SPDX-License-Identifier: GPL-3.0-or-later
// Why a switched-on bell has no schedule entry: each reason, on real schedule builds.
#include "core/schedule_absence.h"
#include "core/schedule_test_support.h"

#include <gtest/gtest.h>

namespace tintora::test {
namespace {

// Noon, so a bell at 08:00 on this day has already passed when the schedule is built.
const TDateTime Now = at(2025, 1, 15, 12); // a Wednesday
const TDateTime Jan1 = encodeDate(2025, 1, 1);
const TDateTime Eight = encodeTime(8, 0, 0);

// The helpers in this group return a changed copy and leave their argument as it was.
ExRec named(ExRec ex, const std::string& name) {
    ex.ExName = name;
    return ex;
}

// A whyBell1 of nullopt means bell 1 is expected to have an entry, so no reason is given.
struct Case {
    const char* what;
    std::vector<AlRec> bells;
    std::vector<ExRec> exceptions;
    std::optional<std::string> whyBell1;
};

AlRec switchedOff(AlRec b) {
    b.enabled = false;
    return b;
}

AlRec with(AlRec b, void (*change)(TimeRec&)) {
    change(b.tm);
    return b;
}

// Bell 2 rings every minute from 00:00 on 15 January. Built at noon, it fills all 40 entries by
// 12:39, pushing the first bell's next moment out of the schedule.
std::vector<AlRec> everyMinuteAfter(AlRec first) {
    return {first, minutes(1, encodeDate(2025, 1, 15), encodeTime(0, 0, 0))};
}

TEST(WhyNotScheduled, NamesTheReason) {
    // "count beyond the list" sets AlWeekdayNum to 3 over a one-element weekday list. In "weekdays
    // and weekend", the two weekly exceptions together cover every day; the reason names the
    // unnamed one by its number and the named one by its name. The holiday case covers only 16
    // January, so 17 January is still free and the bell is listed.
    const std::vector<Case> cases = {
        {"listed", {daily(1, Jan1, Eight)}, {}, std::nullopt},
        {"switched off", {switchedOff(daily(1, Jan1, Eight))}, {}, "It is switched off."},
        {"interval 0",
         {daily(0, Jan1, Eight)},
         {},
         "Its record is invalid: the value of AlXDays is out of range."},
        {"weekday 8",
         {weekly(1, {2, 8}, Jan1, Eight)},
         {},
         "Its record is invalid: the value of AlWeekdays is out of range."},
        {"count beyond the list",
         {with(weekly(1, {2}, Jan1, Eight), [](TimeRec& tm) { tm.AlWeekdayNum = 3; })},
         {},
         "Its record is invalid: the value of AlWeekdaynum is out of range."},
        {"end date passed",
         {until(daily(1, Jan1, Eight), encodeDate(2025, 1, 10), Eight)},
         {},
         "It has ended: its end, 1/10/2025  8:00:00AM, has passed."},
        {"one time, passed",
         {oneTime(encodeDate(2025, 1, 15), Eight)},
         {},
         "It has ended: it rings once, at 1/15/2025  8:00:00AM, which has passed."},
        {"every listed date passed",
         {listed({encodeDate(2025, 1, 2), encodeDate(2025, 1, 9)}, Eight)},
         {},
         "It has ended: every date in its list has passed."},
        {"inside a named daily window",
         {daily(1, Jan1, Eight)},
         {named(dailyWindow(encodeTime(7, 0, 0), encodeTime(9, 0, 0)), "Early closing")},
         "Every moment it could ring falls inside an exception: \"Early closing\"."},
        {"weekdays and weekend, the first unnamed",
         {daily(1, Jan1, Eight)},
         {weekdays({2, 3, 4, 5, 6}), named(weekdays({1, 7}), "Weekend")},
         "Every moment it could ring falls inside an exception: exception 1, \"Weekend\"."},
        {"only its first moment is in an exception: listed", // the next one is free
         {daily(1, Jan1, Eight)},
         {named(wholeDays({encodeDate(2025, 1, 16)}), "Holiday")},
         std::nullopt},
        {"beyond the last entry",
         everyMinuteAfter(annually(1, Jan1, Eight)),
         {},
         "Its next moment, 1/1/2026  8:00:00AM, lies beyond the 40 scheduled entries."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BellTables t = tablesWith(c.bells, c.exceptions);
        FakeClock clock(Now);
        BuildSchedule(t, clock);
        // Asks about bell 1 against the same `now` the schedule was built at.
        EXPECT_EQ(WhyNotScheduled(t, 1, Now), c.whyBell1);
    }
}

} // namespace
} // namespace tintora::test
