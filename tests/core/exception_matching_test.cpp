// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of exception matching: windows, kinds, bounds, broken counts and the global index
#include "core/bell_time_filter.h"
#include "schedule_test_support.h"

#include <gtest/gtest.h>
#include <random>

namespace tintora {
namespace {

using namespace test;

// Exceptions are tested at millisecond Moments; this converts a day-based TDateTime.
Moment ms(TDateTime value) {
    return toMillis(value);
}

// Window bounds include both ends to the millisecond: 13:00:00 is covered, 1 ms later is not, and
// a start equal to its end covers only that instant. A window whose start lies after its end, as
// 22:00 to 06:00, covers nothing. Whole days run from midnight to their last millisecond. Weekday
// numbers 1 and 7 cover Saturday and Sunday, as the Saturday, Sunday and Monday probes show.
TEST(ExceptionCovers, WindowsKindsAndBounds) {
    const TDateTime xmas = encodeDate(2025, 12, 25); // a Thursday
    struct Case {
        const char* what;
        ExRec ex;
        Moment moment;
        bool covered;
    };
    const ExRec noon = dailyWindow(encodeTime(12, 0, 0), encodeTime(13, 0, 0));
    const ExRec overnight = dailyWindow(encodeTime(22, 0, 0), encodeTime(6, 0, 0));
    const ExRec instant = dailyWindow(encodeTime(9, 0, 0), encodeTime(9, 0, 0));
    // Only the time of day of the window's bounds counts.
    const ExRec datedBounds = dailyWindow(at(2001, 5, 5, 12, 0, 0), at(1950, 1, 1, 13, 0, 0));
    const ExRec holiday = wholeDays({xmas});
    const ExRec morning = windowOnDates({xmas}, encodeTime(10, 0, 0), encodeTime(11, 0, 0));
    const ExRec weekend = weekdays({1, 7});
    const Case cases[] = {
        {"noon start", noon, ms(at(2025, 1, 15, 12, 0, 0)), true},
        {"noon middle", noon, ms(at(2025, 1, 15, 12, 30, 0)), true},
        {"noon end inclusive", noon, ms(at(2025, 1, 15, 13, 0, 0)), true},
        {"noon just after", noon, ms(at(2025, 1, 15, 13, 0, 1)), false},
        {"noon a millisecond after", noon, ms(at(2025, 1, 15, 13, 0, 0)) + 1, false},
        {"noon just before", noon, ms(at(2025, 1, 15, 11, 59, 59)), false},
        {"dated bounds", datedBounds, ms(at(2025, 1, 15, 12, 30, 0)), true},
        {"overnight late", overnight, ms(at(2025, 1, 15, 23, 0, 0)), false},
        {"overnight early", overnight, ms(at(2025, 1, 15, 5, 0, 0)), false},
        {"instant", instant, ms(at(2025, 1, 15, 9, 0, 0)), true},
        {"instant plus 1 ms", instant, ms(at(2025, 1, 15, 9, 0, 0)) + 1, false},
        {"holiday midnight", holiday, ms(xmas), true},
        {"holiday last second", holiday, ms(at(2025, 12, 25, 23, 59, 59)), true},
        {"holiday eve", holiday, ms(at(2025, 12, 24, 23, 59, 59)), false},
        {"holiday after", holiday, ms(at(2025, 12, 26, 0, 0, 0)), false},
        {"holiday other year", holiday, ms(at(2024, 12, 25, 12, 0, 0)), false},
        {"window on date", morning, ms(at(2025, 12, 25, 10, 30, 0)), true},
        {"window next day", morning, ms(at(2025, 12, 26, 10, 30, 0)), false},
        {"window on date, after", morning, ms(at(2025, 12, 25, 11, 0, 1)), false},
        {"saturday midnight", weekend, ms(at(2025, 12, 27, 0, 0, 0)), true},
        {"sunday last ms", weekend, ms(at(2025, 12, 29, 0, 0, 0)) - 1, true},
        {"monday midnight", weekend, ms(at(2025, 12, 29, 0, 0, 0)), false},
        {"friday last ms", weekend, ms(at(2025, 12, 27, 0, 0, 0)) - 1, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExceptionCovers(c.ex, c.moment), c.covered) << c.what;
    }
}

// Type and extent values outside the known enumerators make an exception cover nothing.
TEST(ExceptionCovers, UnknownKindsAndBrokenCountsCoverNothing) {
    const Moment moment = ms(at(2025, 12, 25, 10, 30, 0));
    ExRec unknownKind = wholeDays({encodeDate(2025, 12, 25)});
    unknownKind.ExType = static_cast<ExTypes>(3);
    EXPECT_FALSE(ExceptionCovers(unknownKind, moment));

    ExRec unknownExtent = wholeDays({encodeDate(2025, 12, 25)});
    unknownExtent.ExSelType = static_cast<ExSelTypes>(2);
    EXPECT_FALSE(ExceptionCovers(unknownExtent, moment));

    // Counts larger than the stored lists read only what is stored.
    ExRec longCount = weekdays({5});
    longCount.ExWeekdayNum = 40;
    EXPECT_TRUE(ExceptionCovers(longCount, moment)); // a Thursday
    ExRec negative = wholeDays({encodeDate(2025, 12, 25)});
    negative.ExDayCnt = -3;
    EXPECT_FALSE(ExceptionCovers(negative, moment));
}

// An empty filter allows every moment. The daily 08:00-09:00 window suppresses 08:00 as a time of
// day on any date but not 09:00:01. Two weekday entries that together name all seven days suppress
// everything.
TEST(BellTimeFilter, EveryEntrySuppressesAndAnEmptyListAllowsAll) {
    const BellTimeFilter empty{ExList{}};
    EXPECT_TRUE(empty.IsBellTimeAllowed(ms(at(2025, 12, 25, 10, 0, 0))));
    EXPECT_FALSE(empty.SuppressesEverything());

    const BellTimeFilter both(exList({wholeDays({encodeDate(2025, 12, 25)}),
                                      dailyWindow(encodeTime(8, 0, 0), encodeTime(9, 0, 0))}));
    EXPECT_FALSE(both.IsBellTimeAllowed(ms(at(2025, 12, 25, 15, 0, 0))));
    EXPECT_FALSE(both.IsBellTimeAllowed(ms(at(2025, 12, 26, 8, 30, 0))));
    EXPECT_TRUE(both.IsBellTimeAllowed(ms(at(2025, 12, 26, 15, 0, 0))));
    EXPECT_TRUE(both.SuppressesTimeOfDay(ms(encodeTime(8, 0, 0))));
    EXPECT_FALSE(both.SuppressesTimeOfDay(ms(encodeTime(9, 0, 1))));

    const BellTimeFilter allWeek(exList({weekdays({1, 2, 3}), weekdays({4, 5, 6, 7})}));
    EXPECT_TRUE(allWeek.SuppressesEverything());
}

// The index must answer exactly as asking every exception, and a suppressed stretch must hold
// no allowed moment.
TEST(BellTimeFilter, AgreesWithEveryExceptionOnRandomMoments) {
    // A fixed seed keeps the random cases the same on every run.
    std::mt19937 random(20251225);
    const auto pick = [&random](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(random);
    };
    const TDateTime firstDay = encodeDate(2024, 2, 20);
    const auto someTime = [&] { return encodeTime(pick(0, 23), pick(0, 59), pick(0, 59)); };
    for (int round = 0; round < 20; ++round) {
        std::vector<ExRec> entries;
        // Each round mixes six exceptions of the four kinds over 21 days; random windows may start
        // after they end and so cover nothing.
        for (int k = 0; k < 6; ++k) {
            switch (pick(0, 3)) {
            case 0:
                entries.push_back(dailyWindow(someTime(), someTime()));
                break;
            case 1:
                entries.push_back(weekdays({pick(1, 7), pick(1, 7)}));
                break;
            case 2:
                entries.push_back(wholeDays({firstDay + pick(0, 20), firstDay + pick(0, 20)}));
                break;
            default:
                entries.push_back(windowOnDates({firstDay + pick(0, 20)}, someTime(), someTime()));
                break;
            }
        }
        const BellTimeFilter filter(exList({entries.begin(), entries.end()}));
        for (int probe = 0; probe < 400; ++probe) {
            // Probes fall on whole seconds over 22 days, so some land after every dated exception.
            const Moment m = ms(firstDay + pick(0, 21)) + pick(0, 86'399) * 1000LL;
            bool covered = false;
            for (const ExRec& ex : entries) {
                covered = covered || ExceptionCovers(ex, m);
            }
            // The reference answer is whether any single exception covers the moment, and the
            // filter must agree with it.
            ASSERT_EQ(filter.IsBellTimeAllowed(m), !covered);
            const Moment through = filter.SuppressedThrough(m);
            ASSERT_GE(through, m);
            if (covered) {
                // Up to eight evenly spaced points from m to through, plus through itself, must
                // all be suppressed. The + 1 keeps the step positive when through equals m.
                for (Moment inside = m; inside <= through; inside += (through - m) / 7 + 1) {
                    ASSERT_FALSE(filter.IsBellTimeAllowed(inside));
                }
                ASSERT_FALSE(filter.IsBellTimeAllowed(through));
            }
        }
    }
}

} // namespace
} // namespace tintora
