// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of each bell kind's occurrences, as tables of bells and their expected moments
#include "core/occurrence_rules.h"
#include "schedule_test_support.h"

#include <gtest/gtest.h>

namespace tintora {
namespace {

using namespace test;

// Short helpers that keep the tables below readable: a time of day and a date, each as a
// TDateTime.
TDateTime t(int h, int mi = 0, int s = 0) {
    return encodeTime(h, mi, s);
}

TDateTime day(int y, int m, int d) {
    return encodeDate(y, m, d);
}

// The what field labels a failing row, now is where the search starts, expected holds moments as
// "yyyy-mm-dd hh:nn:ss" text, and the exceptions default to none.
struct Case {
    const char* what;
    AlRec bell;
    TDateTime now;
    std::vector<std::string> expected;
    std::vector<ExRec> exceptions = {};
};

// A bell with fewer than 40 moments in its schedule must list exactly the row's moments; a longer
// one must begin with them.
void expectCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        std::vector<std::string> moments = firstMoments(c.bell, c.now, 40, c.exceptions);
        // std::min keeps resize from padding the list with empty strings if a row ever expects
        // more than 40 moments.
        if (moments.size() == 40) {
            moments.resize(std::min(moments.size(), c.expected.size()));
        }
        EXPECT_EQ(moments, c.expected) << c.what;
    }
}

// Intervals count from the start date, not from NOW: every 3 days from 5 January gives 8, 11, 14
// and 17 January, so at 07:00 on the 15th the next is the 17th; from 6 January the 15th itself is
// a candidate. Hourly from 14 January 22:00 every 5 hours gives 03:00, 08:00 and 13:00, so 13:00
// follows 09:00. The 45-minute rows step from 22:00 to 22:45, 23:30, then 00:15 in February, and
// 7200 minutes is five days. The two 15-minute rows expect different first moments at the same
// NOW, depending on the start day.
TEST(OccurrenceRules, DailyMinuteHourly) {
    expectCases({
        {"every 3 days from 10 days ago",
         daily(3, day(2025, 1, 5), t(8)),
         at(2025, 1, 15, 7),
         {"2025-01-17 08:00:00", "2025-01-20 08:00:00"}},
        {"every 3 days from 9 days ago, before its time",
         daily(3, day(2025, 1, 6), t(8)),
         at(2025, 1, 15, 7),
         {"2025-01-15 08:00:00", "2025-01-18 08:00:00"}},
        {"every 3 days from 9 days ago, after its time",
         daily(3, day(2025, 1, 6), t(8)),
         at(2025, 1, 15, 8, 0, 1),
         {"2025-01-18 08:00:00", "2025-01-21 08:00:00"}},
        {"time of day equal to NOW",
         daily(1, day(2025, 1, 1), t(8)),
         at(2025, 1, 15, 8),
         {"2025-01-15 08:00:00", "2025-01-16 08:00:00"}},
        {"midnight bell over the year end",
         daily(1, day(2024, 12, 1), t(0)),
         at(2024, 12, 30, 23, 59, 59),
         {"2024-12-31 00:00:00", "2025-01-01 00:00:00", "2025-01-02 00:00:00"}},
        {"through a leap day",
         daily(1, day(2024, 2, 27), t(23, 59, 59)),
         at(2024, 2, 28),
         {"2024-02-28 23:59:59", "2024-02-29 23:59:59", "2024-03-01 23:59:59"}},
        {"future start over a common February",
         daily(2, day(2025, 2, 27), t(12)),
         at(2025, 1, 15),
         {"2025-02-27 12:00:00", "2025-03-01 12:00:00"}},
        {"minutes started today, multiple at NOW",
         minutes(15, day(2025, 1, 15), t(8)),
         at(2025, 1, 15, 9),
         {"2025-01-15 09:00:00", "2025-01-15 09:15:00"}},
        {"minutes started yesterday, multiple at NOW",
         minutes(15, day(2025, 1, 14), t(8)),
         at(2025, 1, 15, 9),
         {"2025-01-15 09:15:00", "2025-01-15 09:30:00"}},
        {"minutes over noon",
         minutes(30, day(2025, 1, 15), t(0)),
         at(2025, 1, 15, 11, 45),
         {"2025-01-15 12:00:00", "2025-01-15 12:30:00"}},
        {"minutes over midnight and the month end",
         minutes(45, day(2025, 1, 31), t(22)),
         at(2025, 1, 31, 23),
         {"2025-01-31 23:30:00", "2025-02-01 00:15:00", "2025-02-01 01:00:00"}},
        {"minutes starting later",
         minutes(7200, day(2025, 3, 1), t(6)),
         at(2025, 1, 15),
         {"2025-03-01 06:00:00", "2025-03-06 06:00:00"}},
        {"hours from yesterday",
         hourly(5, day(2025, 1, 14), t(22)),
         at(2025, 1, 15, 9),
         {"2025-01-15 13:00:00", "2025-01-15 18:00:00"}},
        {"hours over a leap day",
         hourly(12, day(2024, 2, 28), t(12)),
         at(2024, 2, 28, 13),
         {"2024-02-29 00:00:00", "2024-02-29 12:00:00", "2024-03-01 00:00:00"}},
    });
}

// A 2-year interval from 2021 gives 2023, 2025 and 2027, so 10 January 2025 is already past by 15
// February and 2027 is next, while 10 June 2025 is still ahead. Weekdays number from 1 for Sunday,
// so {2, 6} is Monday and Friday. Month day 31 skips the 30-day months and February. The day-29
// row expects 29 February 2024 to be passed over. A week number of 5 picks the last such weekday
// of the month: 28 January 2025 is only the fourth Tuesday but the last one.
TEST(OccurrenceRules, AnnualWeeklyMonthly) {
    expectCases({
        {"every 2 years from 4 years ago, anniversary last month",
         annually(2, day(2021, 1, 10), t(9)),
         at(2025, 2, 15),
         {"2027-01-10 09:00:00", "2029-01-10 09:00:00"}},
        {"every 2 years from 4 years ago, anniversary later this year",
         annually(2, day(2021, 6, 10), t(9)),
         at(2025, 2, 15),
         {"2025-06-10 09:00:00", "2027-06-10 09:00:00"}},
        {"every 3 years, off year",
         annually(3, day(2020, 3, 1), t(9)),
         at(2025, 2, 15),
         {"2026-03-01 09:00:00", "2029-03-01 09:00:00"}},
        {"anniversary today after its time",
         annually(1, day(2024, 1, 15), t(8)),
         at(2025, 1, 15, 9),
         {"2026-01-15 08:00:00"}},
        {"Monday and Friday, on a Wednesday",
         weekly(1, {2, 6}, day(2025, 1, 1), t(8)),
         at(2025, 1, 15, 12),
         {"2025-01-17 08:00:00", "2025-01-20 08:00:00", "2025-01-24 08:00:00"}},
        {"Monday and Friday, on a Saturday",
         weekly(1, {2, 6}, day(2025, 1, 1), t(8)),
         at(2025, 1, 18, 12),
         {"2025-01-20 08:00:00", "2025-01-24 08:00:00"}},
        {"today's weekday after its time",
         weekly(1, {4}, day(2025, 1, 1), t(8)),
         at(2025, 1, 15, 9),
         {"2025-01-22 08:00:00"}},
        {"Tuesday noon over the year end",
         weekly(1, {3}, day(2024, 1, 1), t(12)),
         at(2024, 12, 31, 12),
         {"2024-12-31 12:00:00", "2025-01-07 12:00:00"}},
        {"days 10 and 20, on the 15th",
         monthDays({10, 20}, day(2024, 1, 1), t(8)),
         at(2025, 1, 15),
         {"2025-01-20 08:00:00", "2025-02-10 08:00:00"}},
        {"days 10 and 20, on the 25th",
         monthDays({10, 20}, day(2024, 1, 1), t(8)),
         at(2025, 1, 25),
         {"2025-02-10 08:00:00", "2025-02-20 08:00:00"}},
        {"day 31 only in long months",
         monthDays({31}, day(2024, 1, 1), t(8)),
         at(2025, 1, 31, 9),
         {"2025-03-31 08:00:00", "2025-05-31 08:00:00", "2025-07-31 08:00:00",
          "2025-08-31 08:00:00"}},
        {"day 29 skipped in a leap February",
         monthDays({29}, day(2023, 1, 1), t(8)),
         at(2024, 1, 30),
         {"2024-03-29 08:00:00", "2024-04-29 08:00:00"}},
        {"last day after its time on 31 January, leap year",
         monthly(MonthTypes::Last, day(2023, 1, 1), t(8)),
         at(2024, 1, 31, 9),
         {"2024-02-29 08:00:00", "2024-03-31 08:00:00"}},
        {"last day, common year",
         monthly(MonthTypes::Last, day(2023, 1, 1), t(8)),
         at(2025, 1, 31, 9),
         {"2025-02-28 08:00:00", "2025-03-31 08:00:00"}},
        {"last day at the year end, time equal to NOW",
         monthly(MonthTypes::Last, day(2024, 1, 1), t(23, 59, 59)),
         at(2024, 12, 31, 23, 59, 59),
         {"2024-12-31 23:59:59", "2025-01-31 23:59:59"}},
        {"first day at midnight over the year end",
         monthly(MonthTypes::First, day(2024, 1, 1), t(0)),
         at(2024, 12, 31, 12),
         {"2025-01-01 00:00:00", "2025-02-01 00:00:00"}},
        {"first day falls on a holiday",
         monthly(MonthTypes::First, day(2024, 1, 1), t(8)),
         at(2025, 1, 15),
         {"2025-03-01 08:00:00", "2025-04-01 08:00:00"},
         {wholeDays({day(2025, 2, 1)})}},
        {"Tuesdays of the last week",
         monthWeekDays({3}, {5}, day(2024, 1, 1), t(8)),
         at(2025, 1, 1),
         {"2025-01-28 08:00:00", "2025-02-25 08:00:00", "2025-03-25 08:00:00",
          "2025-04-29 08:00:00", "2025-05-27 08:00:00", "2025-06-24 08:00:00",
          "2025-07-29 08:00:00", "2025-08-26 08:00:00", "2025-09-30 08:00:00"}},
        {"second Monday",
         monthWeekDays({2}, {2}, day(2024, 1, 1), t(8)),
         at(2025, 1, 1),
         {"2025-01-13 08:00:00", "2025-02-10 08:00:00", "2025-03-10 08:00:00"}},
    });
}

// Listed dates ignore the start date, and an end moment keeps a candidate equal to it but drops
// one a second later. A one-time bell is never moved by its kind, and a holiday on its only day
// leaves it without any moment. A disabled bell lists nothing.
TEST(OccurrenceRules, ListedDatesOneTimeBellsAndEndMoments) {
    expectCases({
        {"listed dates all past",
         listed({day(2024, 1, 1), day(2024, 6, 1)}, t(8)),
         at(2025, 1, 15),
         {}},
        {"listed date today before its time",
         listed({day(2025, 1, 10), day(2025, 1, 15), day(2025, 2, 1)}, t(8)),
         at(2025, 1, 15, 7),
         {"2025-01-15 08:00:00", "2025-02-01 08:00:00"}},
        {"listed dates kept before the start date",
         [] {
             AlRec b = listed({day(2025, 2, 1)}, t(8));
             // The start date moved past the only listed date; the row expects that date to ring
             // anyway.
             b.tm.AlStartDate = day(2025, 6, 1);
             return b;
         }(),
         at(2025, 1, 15),
         {"2025-02-01 08:00:00"}},
        {"end moment equal to a candidate",
         until(daily(1, day(2025, 1, 1), t(8)), day(2025, 1, 17), t(8)),
         at(2025, 1, 15),
         {"2025-01-15 08:00:00", "2025-01-16 08:00:00", "2025-01-17 08:00:00"}},
        {"end a second before a candidate",
         until(daily(1, day(2025, 1, 1), t(8)), day(2025, 1, 17), t(7, 59, 59)),
         at(2025, 1, 15),
         {"2025-01-15 08:00:00", "2025-01-16 08:00:00"}},
        {"end moment of listed dates",
         until(listed({day(2025, 1, 20), day(2025, 1, 21)}, t(8)), day(2025, 1, 20), t(9)),
         at(2025, 1, 15),
         {"2025-01-20 08:00:00"}},
        {"one-time today, passed", oneTime(day(2025, 1, 15), t(8)), at(2025, 1, 15, 8, 0, 1), {}},
        {"one-time today, at NOW",
         oneTime(day(2025, 1, 15), t(8)),
         at(2025, 1, 15, 8),
         {"2025-01-15 08:00:00"}},
        {"one-time in the future, any kind",
         [] {
             AlRec b = oneTime(day(2025, 3, 1), t(20));
             b.tm.AlType = AlTypes::Minute; // not looked at
             return b;
         }(),
         at(2025, 1, 15),
         {"2025-03-01 20:00:00"}},
        {"one-time on a holiday",
         oneTime(day(2025, 12, 25), t(8)),
         at(2025, 1, 15),
         {},
         {wholeDays({day(2025, 12, 25)})}},
        {"disabled",
         [] {
             AlRec b = daily(1, day(2025, 1, 1), t(8));
             b.enabled = false;
             return b;
         }(),
         at(2025, 1, 15),
         {}},
    });
}

// weekdays({1, 7}) refuses Sundays and Saturdays, so after Friday 17 January the next day is
// Monday the 20th. The lunch window refuses 12:00, 12:20, 12:40 and 13:00, so its end is inclusive
// and 13:20 comes next. A daily or weekly bell whose time always falls inside the window is
// refused at every candidate until the try limit, so nothing is listed.
TEST(OccurrenceRules, ExceptionsSkipCandidates) {
    expectCases({
        {"weekend off for a daily bell",
         daily(1, day(2025, 1, 1), t(8)),
         at(2025, 1, 17),
         {"2025-01-17 08:00:00", "2025-01-20 08:00:00", "2025-01-21 08:00:00"},
         {weekdays({1, 7})}},
        {"weekend off for an hourly minute bell",
         minutes(60, day(2025, 1, 17), t(22)),
         at(2025, 1, 17, 21),
         {"2025-01-17 22:00:00", "2025-01-17 23:00:00", "2025-01-20 00:00:00",
          "2025-01-20 01:00:00"},
         {weekdays({1, 7})}},
        {"lunch window hides a minute bell's noon candidates",
         minutes(20, day(2025, 1, 15), t(11)),
         at(2025, 1, 15, 11),
         {"2025-01-15 11:00:00", "2025-01-15 11:20:00", "2025-01-15 11:40:00",
          "2025-01-15 13:20:00"},
         {dailyWindow(t(12), t(13, 0, 0))}},
        {"daily bell inside a daily window never rings",
         daily(1, day(2025, 1, 1), t(12, 30)),
         at(2025, 1, 15),
         {},
         {dailyWindow(t(12), t(13))}},
        {"weekly bell inside a daily window never rings",
         weekly(1, {2}, day(2025, 1, 1), t(12, 30)),
         at(2025, 1, 15),
         {},
         {dailyWindow(t(12), t(13))}},
    });
}

// At most 1999 (Daily, Minute, Hourly) or 999 (Weekly, Monthly, Annually) candidates per search.
TEST(OccurrenceRules, TryLimits) {
    const TDateTime first = day(2025, 1, 1);
    // Marks count consecutive days from first as whole-day holidays.
    const auto holidays = [&](int count) {
        std::vector<TDateTime> days;
        for (int k = 0; k < count; ++k) {
            days.push_back(first + k);
        }
        return wholeDays(days);
    };
    const AlRec everyDay = daily(1, first, t(8));
    // With 1998 holidays the first 1998 daily candidates are refused and the 1999th, at first +
    // 1998, is the last one tried; one more holiday uses up all 1999 tries and nothing is found.
    EXPECT_EQ(firstMoments(everyDay, first, 1, {holidays(1998)}),
              std::vector<std::string>{iso(first + 1998 + t(8))});
    EXPECT_TRUE(firstMoments(everyDay, first, 1, {holidays(1999)}).empty());

    const TDateTime monday = day(2025, 1, 6);
    const AlRec mondays = weekly(1, {2}, monday, t(8));
    std::vector<TDateTime> suppressedMondays;
    // Refusing 998 Mondays leaves the 999th Monday as the last candidate allowed; refusing it as
    // well exhausts the weekly limit of 999.
    for (int k = 0; k < 998; ++k) {
        suppressedMondays.push_back(monday + 7 * k);
    }
    EXPECT_EQ(firstMoments(mondays, first, 1, {wholeDays(suppressedMondays)}),
              std::vector<std::string>{iso(monday + 7 * 998 + t(8))});
    suppressedMondays.push_back(monday + 7 * 998);
    EXPECT_TRUE(firstMoments(mondays, first, 1, {wholeDays(suppressedMondays)}).empty());

    // A minute bell: 1440 candidates on a whole holiday, then 558 or 559 in a morning window.
    const TDateTime d1 = day(2025, 1, 15);
    const AlRec everyMinute = minutes(1, d1, t(0));
    // The holiday refuses 1440 minutes, and a window from 00:00 to 09:17 inclusive refuses 558
    // more, 1998 in all, so 09:18 is the 1999th candidate. Moving the window end to 09:18 refuses
    // 559, which makes 1999 refusals and no result.
    EXPECT_EQ(firstMoments(everyMinute, d1, 1,
                           {wholeDays({d1}), windowOnDates({d1 + 1}, t(0), t(9, 17))}),
              std::vector<std::string>{"2025-01-16 09:18:00"});
    EXPECT_TRUE(
        firstMoments(everyMinute, d1, 1, {wholeDays({d1}), windowOnDates({d1 + 1}, t(0), t(9, 18))})
            .empty());
    // The end moment inside a refused stretch finishes the bell as well.
    EXPECT_TRUE(firstMoments(until(everyMinute, d1 + 1, t(9)), d1, 1,
                             {wholeDays({d1}), windowOnDates({d1 + 1}, t(0), t(9, 17))})
                    .empty());
}

// Past 30 December 9999 00:00 a bell counts as finished: NextOccurrence hands BaseTime back
// without asking the exceptions.
TEST(OccurrenceRules, BaseTimeBeyondTheLastDayIsFinished) {
    const BuildMoment now = BuildMomentOf(at(2025, 1, 15));
    // Refusing all seven weekdays means any moment returned was not checked against the
    // exceptions. At 00:00:01 the moment comes back as it is, while exactly at 00:00 the
    // exceptions still apply and refuse it, leaving NeverMoment.
    const BellTimeFilter all(exList({weekdays({1, 2, 3, 4, 5, 6, 7})}));
    const struct {
        TDateTime moment;
        Moment expected;
    } cases[] = {
        {at(9999, 12, 30, 0, 0, 1), toMillis(at(9999, 12, 30, 0, 0, 1))},
        {at(9999, 12, 30), NeverMoment},
    };
    for (const auto& c : cases) {
        AlRec b = oneTime(dateOf(c.moment), timeOf(c.moment));
        BellCursor cursor;
        // StartCursor must set up the cursor before NextOccurrence fills in NextTime from it.
        StartCursor(b, now, cursor);
        NextOccurrence(b, all, now, cursor);
        EXPECT_EQ(cursor.NextTime, c.expected) << iso(c.moment);
    }
}

// Decision 1: moments are whole milliseconds, so interval sums land exactly on the clock.
TEST(OccurrenceDecisions, Decision1_ExactMilliseconds) {
    EXPECT_EQ(firstMoments(minutes(15, day(2025, 1, 15), t(8)), at(2025, 1, 15, 9), 2),
              (std::vector<std::string>{"2025-01-15 09:00:00", "2025-01-15 09:15:00"}));
    // 1440 one-minute steps from midnight land on the next midnight exactly.
    AlRec b = minutes(1, day(2025, 1, 15), t(0));
    BellCursor cursor;
    const BuildMoment now = BuildMomentOf(at(2025, 1, 15));
    const BellTimeFilter none{ExList{}};
    StartCursor(b, now, cursor);
    // Each pass finds the due moment and then steps the cursor past it: the first pass gives 00:00
    // itself, so after 1440 passes 00:00 to 23:59 are used up. NextTime is whole milliseconds, so
    // the final match with the next midnight is exact.
    for (int k = 0; k < 1440; ++k) {
        NextOccurrence(b, none, now, cursor);
        AdvanceCursor(b, cursor);
    }
    NextOccurrence(b, none, now, cursor);
    EXPECT_EQ(cursor.NextTime, toMillis(day(2025, 1, 16)));
}

// Decision 2: a listed date-time equal to NOW is still due, and later dates stay listed.
TEST(OccurrenceDecisions, Decision2_ListedDateAtNowIsDue) {
    // Asking for 3 moments and getting fewer shows that listed dates end with the last listed
    // date; one second after the only listed moment nothing remains.
    EXPECT_EQ(
        firstMoments(listed({day(2025, 1, 15), day(2025, 1, 20)}, t(8)), at(2025, 1, 15, 8), 3),
        (std::vector<std::string>{"2025-01-15 08:00:00", "2025-01-20 08:00:00"}));
    EXPECT_EQ(firstMoments(listed({day(2025, 1, 15)}, t(8)), at(2025, 1, 15, 8), 3),
              (std::vector<std::string>{"2025-01-15 08:00:00"}));
    EXPECT_TRUE(
        firstMoments(listed({day(2025, 1, 15)}, t(8)), at(2025, 1, 15, 8, 0, 1), 3).empty());
}

// Decision 3: nothing rings before the first moment F (start date at the bell's time).
TEST(OccurrenceDecisions, Decision3_NoBellBeforeItsFirstMoment) {
    // A monthly first-day bell starting on 15 February skips 1 February, which lies before its
    // first moment. Starting on 1 February at 08:00 makes that day the first moment. The Monday
    // rows start on Wednesday 15 January and then on Monday 20 January, the third Monday, which
    // also rings.
    expectCases({
        {"first of the month starting on the 15th",
         monthly(MonthTypes::First, day(2025, 2, 15), t(8)),
         at(2025, 1, 10),
         {"2025-03-01 08:00:00", "2025-04-01 08:00:00"}},
        {"first of the month starting on the 1st",
         monthly(MonthTypes::First, day(2025, 2, 1), t(8)),
         at(2025, 1, 10),
         {"2025-02-01 08:00:00"}},
        {"Mondays by week of the month, starting on a Wednesday",
         monthWeekDays({2}, {1, 2, 3, 4, 5}, day(2025, 1, 15), t(8)),
         at(2025, 1, 10),
         {"2025-01-20 08:00:00", "2025-01-27 08:00:00"}},
        {"Mondays by week of the month, starting on a Monday at its time",
         monthWeekDays({2}, {3}, day(2025, 1, 20), t(8)),
         at(2025, 1, 10),
         {"2025-01-20 08:00:00", "2025-02-17 08:00:00"}},
    });
}

// Decision 4: every N weeks means the Sunday-to-Saturday weeks counted from the start's week.
TEST(OccurrenceDecisions, Decision4_WeeklyActiveWeeks) {
    // From Monday 6 January every 2 weeks, the active weeks run Sunday 5 to 11 January, 19 to 25
    // January and 2 to 8 February. Weekday 5 is Thursday, so 23 January comes first. Starting on
    // Wednesday 8 January, Monday the 6th lies before the start and only Friday the 10th rings in
    // that week. Every 3 weeks from Sunday 1 December 2024 gives the weeks of 1, 22 December and
    // 12 January, and Saturday the 7th at 12:00 equals NOW, so it is due.
    expectCases({
        {"inside an active week after the start weekday",
         weekly(2, {2, 5}, day(2025, 1, 6), t(8)),
         at(2025, 1, 22, 9),
         {"2025-01-23 08:00:00", "2025-02-03 08:00:00", "2025-02-06 08:00:00"}},
        {"days before the start weekday in the next active week",
         weekly(2, {2, 6}, day(2025, 1, 8), t(8)),
         at(2025, 1, 14, 9),
         {"2025-01-20 08:00:00", "2025-01-24 08:00:00", "2025-02-03 08:00:00"}},
        {"the start week only from the start date on",
         weekly(2, {2, 6}, day(2025, 1, 8), t(8)),
         at(2025, 1, 1),
         {"2025-01-10 08:00:00", "2025-01-20 08:00:00"}},
        {"every 3 weeks over the year end",
         weekly(3, {1, 7}, day(2024, 12, 1), t(12)),
         at(2024, 12, 7, 12),
         {"2024-12-07 12:00:00", "2024-12-22 12:00:00", "2024-12-28 12:00:00",
          "2025-01-12 12:00:00"}},
    });
}

// Decision 5: a by-week-of-month bell without listed weeks rings in every week.
TEST(OccurrenceDecisions, Decision5_NoListedWeekMeansEveryWeek) {
    // An empty week list gives every Monday: 27 January, then 3 and 10 February.
    expectCases({{"Mondays, no week listed",
                  monthWeekDays({2}, {}, day(2024, 1, 1), t(8)),
                  at(2025, 1, 25),
                  {"2025-01-27 08:00:00", "2025-02-03 08:00:00", "2025-02-10 08:00:00"}}});
}

// Decision 6: a yearly bell on 29 February rings on 28 February in common years.
TEST(OccurrenceDecisions, Decision6_LeapDayAnniversary) {
    // An interval of 4 from 2024 never meets a common year, so it stays on 29 February.
    expectCases({{"29 February yearly",
                  annually(1, day(2024, 2, 29), t(8)),
                  at(2024, 3, 1),
                  {"2025-02-28 08:00:00", "2026-02-28 08:00:00", "2027-02-28 08:00:00",
                   "2028-02-29 08:00:00"}},
                 {"29 February on the 28th of a common year",
                  annually(1, day(2024, 2, 29), t(8)),
                  at(2025, 2, 28, 7),
                  {"2025-02-28 08:00:00", "2026-02-28 08:00:00"}},
                 {"29 February every 4 years",
                  annually(4, day(2024, 2, 29), t(8)),
                  at(2024, 3, 1),
                  {"2028-02-29 08:00:00", "2032-02-29 08:00:00"}}});
}

// Decision 7: records the wizard never produces are never scheduled, and never hang a build.
TEST(OccurrenceDecisions, Decision7_RecordsTheWizardNeverProduces) {
    const TDateTime s = day(2025, 1, 1);
    // Changes a copy of the bell's time record, so each row starts from a well-formed bell and
    // breaks one field.
    const auto with = [](AlRec b, auto change) {
        change(b.tm);
        return b;
    };
    const struct {
        const char* what;
        AlRec bell;
    } cases[] = {
        {"daily interval 0", daily(0, s, t(8))},
        {"daily interval -1", daily(-1, s, t(8))},
        {"minute interval 0", minutes(0, s, t(8))},
        {"hourly interval -5", hourly(-5, s, t(8))},
        {"yearly interval 0", annually(0, s, t(8))},
        {"weekly interval -1", weekly(-1, {2}, s, t(8))},
        {"weekday 0", weekly(1, {0, 2}, s, t(8))},
        {"weekday 8", weekly(1, {2, 8}, s, t(8))},
        {"no weekday", weekly(1, {}, s, t(8))},
        {"weekdays out of order", weekly(1, {6, 2}, s, t(8))},
        {"weekday count past the list",
         with(weekly(1, {2}, s, t(8)), [](TimeRec& tm) { tm.AlWeekdayNum = 3; })},
        {"month day 0", monthDays({0, 10}, s, t(8))},
        {"month day 32", monthDays({10, 32}, s, t(8))},
        {"no month day", monthDays({}, s, t(8))},
        {"month day repeated", monthDays({10, 10}, s, t(8))},
        {"month weekday 8", monthWeekDays({8}, {1}, s, t(8))},
        {"no month weekday", monthWeekDays({}, {1}, s, t(8))},
        {"week 6", monthWeekDays({2}, {6}, s, t(8))},
        {"week 0", monthWeekDays({2}, {0}, s, t(8))},
        {"kind 7",
         with(daily(1, s, t(8)), [](TimeRec& tm) { tm.AlType = static_cast<AlTypes>(7); })},
        {"month kind 4", with(monthly(MonthTypes::First, s, t(8)),
                              [](TimeRec& tm) { tm.AlMonthType = static_cast<MonthTypes>(4); })},
        {"end kind 4", with(daily(1, s, t(8)),
                            [](TimeRec& tm) { tm.AlEndType = static_cast<AlarmRepTypes>(4); })},
        {"listed date count past the list",
         with(listed({day(2025, 2, 1)}, t(8)), [](TimeRec& tm) { tm.AlDayCount = 5; })},
    };
    for (const auto& c : cases) {
        // The odd bell sits beside a valid daily bell at 09:00. From 15 January to 23 February is
        // 40 days, so 40 lines that begin and end with "#2" mean bell 2 filled the whole schedule;
        // a bad record added nothing, and the build still returned.
        BellTables tables = tablesWith({c.bell, daily(1, s, t(9))});
        const auto lines = scheduleLines(tables, at(2025, 1, 15));
        ASSERT_EQ(lines.size(), 40u) << c.what;
        EXPECT_EQ(lines.front(), "2025-01-15 09:00:00 #2") << c.what;
        EXPECT_EQ(lines.back(), "2025-02-23 09:00:00 #2") << c.what;
    }

    // Unused fields of other kinds do not matter, nor does the kind of a one-time bell.
    AlRec leftovers = daily(1, s, t(8));
    // Fields that only other kinds read are set out of range, yet the daily bell still gives its
    // next moment.
    leftovers.tm.AlMonthType = static_cast<MonthTypes>(9);
    leftovers.tm.AlWeekdayNum = 12;
    EXPECT_EQ(firstMoments(leftovers, at(2025, 1, 15), 1).size(), 1u);
    AlRec oneTimeOddKind = oneTime(day(2025, 2, 1), t(8));
    oneTimeOddKind.tm.AlType = static_cast<AlTypes>(9);
    EXPECT_EQ(firstMoments(oneTimeOddKind, at(2025, 1, 15), 2),
              std::vector<std::string>{"2025-02-01 08:00:00"});
}

} // namespace
} // namespace tintora
