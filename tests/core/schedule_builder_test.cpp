// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of BuildSchedule: ordering, ties, one-time bells, switching and deleting bells
#include "core/occurrence_rules.h"
#include "core/schedule_builder.h"
#include "schedule_test_support.h"

#include <gtest/gtest.h>
#include <random>

namespace tintora {
namespace {

using namespace test;

// Short form for a time of day in the cases below.
TDateTime t(int h, int mi = 0, int s = 0) {
    return encodeTime(h, mi, s);
}

TEST(BuildSchedule, EmptyOrSwitchedOffGivesNothing) {
    BellTables none;
    EXPECT_TRUE(scheduleLines(none, at(2025, 1, 15)).empty());
    // Even with no bells, a build leaves 50 schedule slots in place.
    EXPECT_EQ(none.AlarmSched.size(), 50u);

    AlRec off = daily(1, encodeDate(2025, 1, 1), t(8));
    off.enabled = false;
    BellTables switchedOff = tablesWith({off, off});
    EXPECT_TRUE(scheduleLines(switchedOff, at(2025, 1, 15)).empty());
}

// Built at exactly 08:00, so that day's 08:00 counts: 15 .. 31 January fill entries 0 .. 16, entry
// 17 is 1 February, and the 40th lands on 23 February.
TEST(BuildSchedule, OneDailyBellFillsFortyDays) {
    BellTables tables = tablesWith({daily(1, encodeDate(2025, 1, 1), t(8))});
    const auto lines = scheduleLines(tables, at(2025, 1, 15, 8));
    ASSERT_EQ(lines.size(), 40u);
    EXPECT_EQ(lines.front(), "2025-01-15 08:00:00 #1");
    EXPECT_EQ(lines[17], "2025-02-01 08:00:00 #1");
    EXPECT_EQ(lines.back(), "2025-02-23 08:00:00 #1");
}

// The tables are const; the copy holds the 40 entries, and SchedCount staying 0 shows the original
// was not built.
TEST(ScheduledCopy, BuildsOnACopyAndLeavesTheTablesAsTheyAre) {
    const BellTables tables = tablesWith({daily(1, encodeDate(2025, 1, 1), t(8))});
    FakeClock clock(at(2025, 1, 15, 7));
    const BellTables copy = ScheduledCopy(tables, clock);
    EXPECT_EQ(copy.SchedCount, 40);
    EXPECT_EQ(copy.AlarmSched[1].altime, at(2025, 1, 15, 8));
    EXPECT_EQ(tables.SchedCount, 0);
}

// Decision 1 with the tie rule: equal moments compare equal and go by bell number.
TEST(BuildSchedule, Decision1_EqualMomentsTieByBellNumber) {
    // The five-minute bell from 07:50 gives 07:55 at 07:52. At 08:00 both bells ring; in both
    // orders the lower bell number comes first.
    const TDateTime start = encodeDate(2025, 1, 15);
    BellTables fiveFirst = tablesWith({minutes(5, start, t(7, 50)), daily(1, start, t(8))});
    auto lines = scheduleLines(fiveFirst, at(2025, 1, 15, 7, 52));
    lines.resize(4);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"2025-01-15 07:55:00 #1", "2025-01-15 08:00:00 #1",
                                        "2025-01-15 08:00:00 #2", "2025-01-15 08:05:00 #1"}));

    BellTables dailyFirst = tablesWith({daily(1, start, t(8)), minutes(5, start, t(7, 50))});
    lines = scheduleLines(dailyFirst, at(2025, 1, 15, 7, 52));
    lines.resize(4);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"2025-01-15 07:55:00 #2", "2025-01-15 08:00:00 #1",
                                        "2025-01-15 08:00:00 #2", "2025-01-15 08:05:00 #2"}));
}

// Each one-time bell adds a single entry, so 39 of them give 39 entries rather than 40.
TEST(BuildSchedule, OneTimeBellsCountOnlyOnce) {
    std::vector<AlRec> bells;
    for (int k = 0; k < 39; ++k) {
        bells.push_back(oneTime(encodeDate(2025, 2, 1) + k, t(8)));
    }
    BellTables many = tablesWith(bells);
    EXPECT_EQ(scheduleLines(many, at(2025, 1, 15)).size(), 39u);
    EXPECT_EQ(many.SchedCount, 39);

    BellTables three =
        tablesWith({oneTime(encodeDate(2025, 3, 1), t(8)), oneTime(encodeDate(2025, 2, 1), t(8)),
                    oneTime(encodeDate(2025, 2, 1), t(7))});
    // Entries follow moment order, not bell order: bell #3 at 07:00 comes first.
    EXPECT_EQ(scheduleLines(three, at(2025, 1, 15)),
              (std::vector<std::string>{"2025-02-01 07:00:00 #3", "2025-02-01 08:00:00 #2",
                                        "2025-03-01 08:00:00 #1"}));
}

TEST(BuildSchedule, FollowsSwitchingAndDeletingBells) {
    const TDateTime start = encodeDate(2025, 1, 1);
    AlRec first = daily(1, start, t(8));
    first.alname = "first";
    AlRec second = oneTime(encodeDate(2025, 1, 15), t(9));
    second.alname = "second";
    AlRec third = oneTime(encodeDate(2025, 1, 15), t(10));
    third.alname = "third";
    BellTables tables = tablesWith({first, second, third});
    const TDateTime now = at(2025, 1, 15, 8, 30);

    tables.Alarms[2].enabled = false;
    // With bell 2 switched off, its 09:00 entry is left out.
    auto lines = scheduleLines(tables, now);
    EXPECT_EQ(lines[0], "2025-01-15 10:00:00 #3");

    tables.Alarms[2].enabled = true;
    lines = scheduleLines(tables, now);
    EXPECT_EQ(lines[0], "2025-01-15 09:00:00 #2");

    // After the delete, "third" becomes bell #2, and alnumber indexes the current Alarms.
    tables.deleteBell(2);
    lines = scheduleLines(tables, now);
    EXPECT_EQ(lines[0], "2025-01-15 10:00:00 #2");
    EXPECT_EQ(tables.Alarms[static_cast<std::size_t>(tables.AlarmSched[1].alnumber)].alname,
              "third");
    // One one-time entry plus 39 daily ones from 16 January; 15 January's 08:00 passed before
    // 08:30.
    EXPECT_EQ(lines.size(), 40u);
}

TEST(BuildSchedule, WeeklyIntervalZeroRingsEveryWeekAndStaysZero) {
    // Interval 0 is treated as every week. Weekday 2 gives Monday 20 January and weekday 6 gives
    // Friday 17 January.
    BellTables tables = tablesWith({weekly(0, {2, 6}, encodeDate(2025, 1, 1), t(8))});
    const auto lines = scheduleLines(tables, at(2025, 1, 15));
    // The build does not write a corrected interval back into the record.
    EXPECT_EQ(tables.Alarms[1].tm.AlXWeeks, 0);
    EXPECT_EQ(lines[0], "2025-01-17 08:00:00 #1");
    EXPECT_EQ(lines[1], "2025-01-20 08:00:00 #1");
    EXPECT_EQ(lines[2], "2025-01-24 08:00:00 #1");
}

// Slots past SchedCount keep what earlier builds left there; nothing reads them.
TEST(BuildSchedule, KeepsFiftySlotsAndStaleEntries) {
    BellTables tables = tablesWith({daily(1, encodeDate(2025, 1, 1), t(8))});
    // The first build fills 40 daily entries from 15 January.
    scheduleLines(tables, at(2025, 1, 15));
    tables.Alarms[1].tm.AlEndType = AlarmRepTypes::Individual;
    tables.Alarms[1].tm.AlStartDate = encodeDate(2025, 1, 20);
    const auto lines = scheduleLines(tables, at(2025, 1, 15));
    EXPECT_EQ(lines, std::vector<std::string>{"2025-01-20 08:00:00 #1"});
    EXPECT_EQ(tables.AlarmSched.size(), 50u);
    // The second build set only slot 1, so slot 2 still holds 16 January from the first build.
    EXPECT_EQ(iso(tables.AlarmSched[2].altime), "2025-01-16 08:00:00");
}

// Moments after 31 December 9998 00:00 end the build.
TEST(BuildSchedule, StopsAfterTheLastScheduledDay) {
    // Bell 1 at 00:00:01 on 31 December 9998 is past the cut and is left out. Bell 2 at exactly
    // 00:00 is kept, and the daily bell 3 stops after that day.
    BellTables tables = tablesWith({oneTime(encodeDate(9998, 12, 31), t(0, 0, 1)),
                                    oneTime(encodeDate(9998, 12, 31), t(0)),
                                    daily(1, encodeDate(9998, 12, 29), t(0))});
    EXPECT_EQ(scheduleLines(tables, at(9998, 12, 30)),
              (std::vector<std::string>{"9998-12-30 00:00:00 #3", "9998-12-31 00:00:00 #2",
                                        "9998-12-31 00:00:00 #3"}));

    // At the very end of the calendar every kind finishes instead of looping.
    BellTables late = tablesWith(
        {daily(1, encodeDate(9999, 1, 1), t(8)), minutes(1, encodeDate(9999, 1, 1), t(8)),
         annually(1, encodeDate(9999, 1, 1), t(8)), weekly(1, {1, 2}, encodeDate(9999, 1, 1), t(8)),
         monthly(MonthTypes::Last, encodeDate(9999, 1, 1), t(8)),
         monthDays({31}, encodeDate(9999, 1, 1), t(8)),
         monthWeekDays({2}, {5}, encodeDate(9999, 1, 1), t(8))});
    // From noon on 31 December 9999, every bell kind yields no entry and the build returns.
    EXPECT_TRUE(scheduleLines(late, at(9999, 12, 31, 12)).empty());
}

// Counts each read of either clock method; `reads` is mutable because both methods are const.
class CountingClock final : public Clock {
public:
    TDateTime now() const override {
        ++reads;
        return at(2025, 1, 15);
    }
    TDateTime utcNow() const override {
        ++reads;
        return at(2025, 1, 15);
    }
    mutable int reads = 0;
};

// Two bells and 40 entries still read the clock once.
TEST(BuildSchedule, ReadsTheClockOncePerBuild) {
    BellTables tables = tablesWith(
        {daily(1, encodeDate(2025, 1, 1), t(8)), minutes(5, encodeDate(2025, 1, 1), t(8))});
    CountingClock clock;
    BuildSchedule(tables, clock);
    EXPECT_EQ(clock.reads, 1);
    EXPECT_EQ(tables.SchedCount, 40);
}

TEST(BuildSchedule, SlotCountForTheCommandLine) {
    BellTables tables = tablesWith({daily(1, encodeDate(2025, 1, 1), t(8))});
    test::FakeClock clock(at(2025, 1, 15));
    // The third argument sets the number of entries built instead of 40.
    BuildSchedule(tables, clock, 3);
    EXPECT_EQ(tables.SchedCount, 3);
    BuildSchedule(tables, clock, 120);
    EXPECT_EQ(tables.SchedCount, 120);
    // Entry 120 of a daily bell from 15 January: 17 days in January, then 28, 31 and 30 bring the
    // count to 106, and 14 more reach 14 May.
    EXPECT_EQ(iso(tables.AlarmSched[120].altime), "2025-05-14 08:00:00");
}

} // namespace
} // namespace tintora

namespace tintora {
namespace {

using namespace test;

// The builder recomputes only the bell it has just placed. This literal form recomputes every
// bell in every pass; both must give the same entries in the same order.
std::vector<std::pair<int, Moment>> everyBellEveryPass(BellTables& t, TDateTime now) {
    // There is one cursor per bell, with element 0 unused to match the one-based Alarms.
    const BuildMoment at = BuildMomentOf(now);
    const BellTimeFilter filter(t.gExList);
    std::vector<BellCursor> cursors(static_cast<std::size_t>(t.AlarmCount) + 1);
    for (int i = 1; i <= t.AlarmCount; ++i) {
        StartCursor(t.Alarms[static_cast<std::size_t>(i)], at,
                    cursors[static_cast<std::size_t>(i)]);
    }
    std::vector<std::pair<int, Moment>> entries;
    for (int slot = 1; slot <= ScheduleSlots; ++slot) {
        // Every bell's cursor is refreshed in each pass, unlike the builder.
        for (int i = 1; i <= t.AlarmCount; ++i) {
            NextOccurrence(t.Alarms[static_cast<std::size_t>(i)], filter, at,
                           cursors[static_cast<std::size_t>(i)]);
        }
        int chosen = 1;
        for (int i = 2; i <= t.AlarmCount; ++i) {
            const Moment next = cursors[static_cast<std::size_t>(i)].NextTime;
            // A NextTime of 0 counts as no next moment. The strict < keeps the lower bell number
            // on a tie.
            if (next != 0 && next < cursors[static_cast<std::size_t>(chosen)].NextTime) {
                chosen = i;
            }
        }
        const Moment earliest = cursors[static_cast<std::size_t>(chosen)].NextTime;
        // This is the literal form's cut; past it the pass stops, so fewer than ScheduleSlots
        // entries can result.
        if (earliest > 2958100 * MillisPerDay) {
            break;
        }
        entries.emplace_back(chosen, earliest);
        // Only the placed bell's cursor moves past the occurrence just used.
        AdvanceCursor(t.Alarms[static_cast<std::size_t>(chosen)],
                      cursors[static_cast<std::size_t>(chosen)]);
    }
    return entries;
}

TEST(BuildSchedule, SameEntriesAsRecomputingEveryBellInEveryPass) {
    // A fixed seed makes every round repeatable, and `<< round` names the round that fails.
    std::mt19937 random(4242);
    const auto pick = [&random](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(random);
    };
    for (int round = 0; round < 40; ++round) {
        const TDateTime start = encodeDate(2024, 1, 1) + pick(0, 500);
        // Times fall on quarter hours, so bells often tie and the tie rule gets exercised.
        const auto time = [&] { return encodeTime(pick(0, 23), pick(0, 3) * 15, 0); };
        std::vector<AlRec> bells;
        for (int k = 0; k < 12; ++k) {
            switch (pick(0, 9)) {
            case 0:
                bells.push_back(daily(pick(1, 3), start, time()));
                break;
            case 1:
                bells.push_back(minutes(pick(1, 4) * 15, start, time()));
                break;
            case 2:
                bells.push_back(hourly(pick(1, 30), start, time()));
                break;
            case 3:
                bells.push_back(annually(pick(1, 2), start, time()));
                break;
            case 4:
                bells.push_back(weekly(pick(0, 3), {2, 4, 6}, start, time()));
                break;
            case 5:
                bells.push_back(monthly(static_cast<MonthTypes>(pick(0, 1)), start, time()));
                break;
            case 6:
                bells.push_back(monthDays({1, 15, 29, 31}, start, time()));
                break;
            case 7:
                bells.push_back(monthWeekDays({1, 3}, {2, 5}, start, time()));
                break;
            case 8:
                bells.push_back(listed({start + 30, start + 200, start + 400}, time()));
                break;
            default:
                bells.push_back(oneTime(start + pick(0, 600), time()));
                break;
            }
            // About one bell in six also gets an end date.
            if (pick(0, 5) == 0) {
                bells.back() = until(bells.back(), start + pick(200, 700), time());
            }
        }
        std::vector<ExRec> exceptions = {weekdays({pick(1, 7)}),
                                         dailyWindow(encodeTime(12, 0, 0), encodeTime(13, 0, 0)),
                                         wholeDays({start + pick(0, 600), start + pick(0, 600)})};
        // Two separate tables from the same data keep the builder's changes from reaching the
        // literal run.
        BellTables built = tablesWith(bells, exceptions);
        BellTables literal = tablesWith(bells, exceptions);
        // `now` lies up to 500 days after `start` at a random time of day.
        const TDateTime now = start + pick(0, 500) + time();
        FakeClock clock(now);
        BuildSchedule(built, clock);
        const auto expected = everyBellEveryPass(literal, now);
        ASSERT_EQ(built.SchedCount, static_cast<int>(expected.size())) << round;
        for (int i = 1; i <= built.SchedCount; ++i) {
            const AlarmSchedT& entry = built.AlarmSched[static_cast<std::size_t>(i)];
            ASSERT_EQ(entry.alnumber, expected[static_cast<std::size_t>(i - 1)].first) << round;
            // Compares moments in milliseconds, the unit the literal form records.
            ASSERT_EQ(toMillis(entry.altime), expected[static_cast<std::size_t>(i - 1)].second)
                << round;
        }
    }
}

} // namespace
} // namespace tintora
