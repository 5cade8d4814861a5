// SPDX-License-Identifier: GPL-3.0-or-later
// Due entries after a pause: which ring, which are missed and with what reason.
#include "core/overdue_bells.h"
#include "core/schedule_test_support.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace tintora::test {
namespace {

// Eight bells 08:01 .. 08:08 and one at 09:30, scheduled at 08:00.
BellTables eightOverdue() {
    // Bells #1 to #8 ring at 08:01 to 08:08 and bell #9 at 09:30, all daily from 1 January, so a
    // schedule built at 08:00 on 15 January lists the eight early bells first.
    std::vector<AlRec> bells;
    for (int m = 1; m <= 8; ++m) {
        bells.push_back(daily(1, encodeDate(2025, 1, 1), encodeTime(8, m, 0)));
    }
    bells.push_back(daily(1, encodeDate(2025, 1, 1), encodeTime(9, 30, 0)));
    BellTables t = tablesWith(bells);
    FakeClock clock(at(2025, 1, 15, 8));
    // Built at 08:00, so any later `now` passed to the code under test finds some of 08:01 ..
    // 08:08 already due, while bell #9 stays in the future for every case below.
    BuildSchedule(t, clock);
    return t;
}

// Renders ringing entries as "ring #n" and missed ones with their moment and reason, so a case can
// state its whole expected outcome as text.
std::vector<std::string> lines(const DueEntries& due) {
    std::vector<std::string> out;
    for (const AlarmSchedT& e : due.ring) {
        out.push_back("ring #" + std::to_string(e.alnumber));
    }
    for (const MissedBell& m : due.missed) {
        out.push_back("missed #" + std::to_string(m.bell) + " " + iso(m.moment) + ": " + m.reason);
    }
    return out;
}

// Traces: at 09:00 with limit 0 all eight are due but only six ring. At 08:11 with a 300 s limit,
// bell #1 is 600 s late and missed, while bell #6 is exactly 300 s late and still rings. A
// one-hour zone shift at 09:00 keeps the 52 to 59 minutes of apparent lateness from counting
// against the limit. At 08:00:59 nothing is due yet.
TEST(SplitDueEntries, SixRingAtOnceAndTheRestAreMissedWithAReason) {
    const struct {
        const char* what;
        TDateTime now;
        std::int64_t zoneShift;
        std::int64_t limit;
        std::vector<std::string> expected;
    } cases[] = {
        {"no limit: the first six ring",
         at(2025, 1, 15, 9),
         0,
         0,
         {"ring #1", "ring #2", "ring #3", "ring #4", "ring #5", "ring #6",
          "missed #7 2025-01-15 08:07:00: more than 6 bells were overdue at once",
          "missed #8 2025-01-15 08:08:00: more than 6 bells were overdue at once"}},
        {"limit 300 s, all far overdue",
         at(2025, 1, 15, 8, 11),
         0,
         300'000,
         {"missed #1 2025-01-15 08:01:00: overdue by 600 s, beyond the limit of 300 s",
          "missed #2 2025-01-15 08:02:00: overdue by 540 s, beyond the limit of 300 s",
          "missed #3 2025-01-15 08:03:00: overdue by 480 s, beyond the limit of 300 s",
          "missed #4 2025-01-15 08:04:00: overdue by 420 s, beyond the limit of 300 s",
          "missed #5 2025-01-15 08:05:00: overdue by 360 s, beyond the limit of 300 s", "ring #6",
          "ring #7", "ring #8"}},
        {"a daylight-saving jump is not lateness",
         at(2025, 1, 15, 9, 0),
         3600'000,
         300'000,
         {"ring #1", "ring #2", "ring #3", "ring #4", "ring #5", "ring #6",
          "missed #7 2025-01-15 08:07:00: more than 6 bells were overdue at once",
          "missed #8 2025-01-15 08:08:00: more than 6 bells were overdue at once"}},
        {"nothing due", at(2025, 1, 15, 8, 0, 59), 0, 300'000, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const BellTables t = eightOverdue();
        OverduePolicy policy;
        // The limit is in milliseconds: 300'000 is the 300 s named in the reasons.
        policy.limitMillis = c.limit;
        // The order of lines groups ringing first; the missed keep schedule order.
        auto got = lines(SplitDueEntries(t, toMillis(c.now), c.zoneShift, policy));
        auto want = c.expected;
        // Sorting both sides makes the check ignore order, so only the set of lines is compared.
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want);
    }
}

// Bell #1 rings every minute from 00:00 on 15 January. Built at 08:00, it fills all 40 slots with
// 08:00 .. 08:39, leaving the daily 08:50 bell #2 outside the schedule.
TEST(DueBeyondSchedule, FindsTheDueOccurrencesTheFullScheduleCannotHold) {
    BellTables t = tablesWith({minutes(1, encodeDate(2025, 1, 15), encodeTime(0, 0, 0)),
                               daily(1, encodeDate(2025, 1, 1), encodeTime(8, 50, 0))});
    FakeClock clock(at(2025, 1, 15, 8));
    BuildSchedule(t, clock); // 08:00 .. 08:39, all due at 09:00
    ASSERT_EQ(t.SchedCount, 40);

    // The last argument caps how many due occurrences are returned; 1000 leaves the 22 found here
    // uncapped.
    const auto beyond = DueBeyondSchedule(t, toMillis(at(2025, 1, 15, 9)), 1000);
    std::vector<std::string> got;
    for (const AlarmSchedT& e : beyond) {
        got.push_back(iso(e.altime).substr(11) + " #" + std::to_string(e.alnumber));
    }
    // 08:40 .. 09:00 is 21 minute entries, plus bell #2 at 08:50.
    ASSERT_EQ(got.size(), 22u); // 08:40 .. 09:00 and the daily bell at 08:50
    EXPECT_EQ(got.front(), "08:40:00 #1");
    EXPECT_EQ(got[10], "08:50:00 #1");
    // At 08:50 both bells are due; bell #1 comes before bell #2, so equal moments go in
    // bell-number order.
    EXPECT_EQ(got[11], "08:50:00 #2");
    EXPECT_EQ(got.back(), "09:00:00 #1");

    // A cap of 5 cuts the 22 down to 5.
    EXPECT_EQ(DueBeyondSchedule(t, toMillis(at(2025, 1, 15, 9)), 5).size(), 5u);
    // At 08:30 every due moment still lies inside the 08:00 .. 08:39 schedule, so nothing lies
    // beyond it.
    EXPECT_TRUE(DueBeyondSchedule(t, toMillis(at(2025, 1, 15, 8, 30)), 1000).empty());
}

// The line joins the bell's name and the reason after a fixed prefix.
TEST(MissedBellLine, NamesTheBellAndTheReason) {
    EXPECT_EQ(MissedBellLine("First Period", "overdue by 600 s, beyond the limit of 300 s"),
              "Missed scheduled event - First Period: overdue by 600 s, beyond the limit of 300 s");
}

} // namespace
} // namespace tintora::test
