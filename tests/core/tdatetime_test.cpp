// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of TDateTime: day counts, invalid dates, moments before day zero, date and time parts
#include "core/tdatetime.h"

#include <gtest/gtest.h>

namespace tintora {
namespace {

// Each case is checked both ways: encodeDate gives the day count, and decodeDate turns that count
// back into the same date. Day zero is 1899-12-30, so 1900-01-01 is day 2 and the day before day
// zero is -1.
TEST(TDateTime, KnownDayCounts) {
    struct Case {
        int y, m, d;
        double days;
    };
    const Case cases[] = {
        {1899, 12, 30, 0},    {1899, 12, 31, 1},     {1900, 1, 1, 2},         {1899, 12, 29, -1},
        {1800, 1, 1, -36522}, {2019, 12, 25, 43824}, {9999, 12, 31, 2958465}, {1, 1, 1, -693593},
    };
    for (const auto& c : cases) {
        // The trace packs the date as one number, so 2019-12-25 shows as 2019*10000 + 12*100 + 25
        // = 20191225.
        SCOPED_TRACE(c.y * 10000 + c.m * 100 + c.d);
        EXPECT_EQ(encodeDate(c.y, c.m, c.d), c.days);
        EXPECT_EQ(decodeDate(c.days), (DateParts{c.y, c.m, c.d}));
    }
}

TEST(TDateTime, RefusesDatesThatDoNotExist) {
    EXPECT_FALSE(tryEncodeDate(2023, 2, 29));
    EXPECT_TRUE(tryEncodeDate(2024, 2, 29));
    EXPECT_FALSE(tryEncodeDate(1900, 2, 29));
    EXPECT_TRUE(tryEncodeDate(2000, 2, 29));
    EXPECT_FALSE(tryEncodeDate(2023, 4, 31));
    EXPECT_FALSE(tryEncodeDate(0, 1, 1));
    EXPECT_FALSE(tryEncodeDate(10000, 1, 1));
    EXPECT_FALSE(tryEncodeTime(24, 0, 0, 0));
}

// Day -1 at 06:00 is stored as -1.25, so the fraction counts away from day zero. toMillis still
// counts 18 hours before day zero: -86,400,000 + 21,600,000 = -64,800,000. It does not count the
// 30 hours that -1.25 days would be as a plain number.
TEST(TDateTime, MomentsBeforeDayZeroKeepTheirTimeOfDay) {
    const TDateTime t = combineDateTime(encodeDate(1899, 12, 29), encodeTime(6, 0, 0));
    EXPECT_DOUBLE_EQ(t, -1.25);
    EXPECT_EQ(decodeDate(t), (DateParts{1899, 12, 29}));
    EXPECT_EQ(decodeTime(t), (TimeParts{6, 0, 0, 0}));
    EXPECT_EQ(toMillis(t), -MillisPerDay + 6 * 3600 * 1000);
    EXPECT_DOUBLE_EQ(fromMillis(toMillis(t)), t);
}

TEST(TDateTime, MillisecondsRoundTrip) {
    // The values are midnight of day zero, one millisecond, 08:30, 12:34:56.789 on day 43824, one
    // second into day -36522, and midnight of the last day, 9999-12-31.
    for (std::int64_t ms : {0LL, 1LL, 30'600'000LL, 43'824LL * MillisPerDay + 45'296'789LL,
                            -36'522LL * MillisPerDay + 1'000LL, 2'958'465LL * MillisPerDay}) {
        EXPECT_EQ(toMillis(fromMillis(ms)), ms);
    }
}

TEST(TDateTime, DateAndTimeParts) {
    const TDateTime t = encodeDate(2025, 1, 15) + encodeTime(23, 59, 59, 999);
    EXPECT_EQ(dateOf(t), encodeDate(2025, 1, 15));
    EXPECT_EQ(decodeTime(timeOf(t)), (TimeParts{23, 59, 59, 999}));
    // combineDateTime takes only the time of day from its second argument. The 2025 date part of t
    // is dropped, and the 2020-02-29 date is kept.
    EXPECT_EQ(toMillis(combineDateTime(encodeDate(2020, 2, 29), t)),
              toMillis(encodeDate(2020, 2, 29)) + toMillis(timeOf(t)));
}

} // namespace
} // namespace tintora
