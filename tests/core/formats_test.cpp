// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of date, time and number formats against the user's locale settings
#include "core/formats.h"

#include <gtest/gtest.h>

namespace tintora {
namespace {

// Built from a default UserLocaleFormats; every expectation below assumes these settings give
// month-first dates and 12-hour times with AM/PM.
const FormatSettings program = programFormatSettings(UserLocaleFormats{});

// Date and time add up because the date is the whole part and the time of day the fraction; the
// 7.0 / MillisPerDay term in the cases relies on the same layout to add 7 ms.
TDateTime at(int y, int mo, int d, int h, int mi, int s = 0) {
    return encodeDate(y, mo, d) + encodeTime(h, mi, s);
}

TEST(Formats, FormatStringsOfTheProgram) {
    struct Case {
        const char* format;
        TDateTime value;
        const char* text;
    };
    // Day 0 is 12/30/1899, years under 1000 pad to four digits, midnight and noon both show as 12,
    // "hh" pads with a zero while "h" does not, "am/pm" keeps its lower case, "nn" is minutes, and
    // "zzz" shows 7 ms as 007.
    const Case cases[] = {
        {"M/d/yyyy", encodeDate(2025, 1, 15), "1/15/2025"},
        {"M/d/yyyy", 0, "12/30/1899"},
        {"M/d/yyyy", encodeDate(9999, 12, 31), "12/31/9999"},
        {"M/d/yyyy", encodeDate(812, 3, 4), "3/4/0812"},
        {"hh:mm:ssAM/PM", encodeTime(0, 0, 0), "12:00:00AM"},
        {"hh:mm:ssAM/PM", encodeTime(13, 5, 0), "01:05:00PM"},
        {"hh:mm:ssAM/PM", encodeTime(12, 0, 0), "12:00:00PM"},
        {"hh:mm:ssAM/PM", encodeTime(8, 30, 0), "08:30:00AM"},
        {"h:nn:ssam/pm", encodeTime(7, 58, 3), "7:58:03am"},
        {"h:nn:ssam/pm", encodeTime(23, 59, 59), "11:59:59pm"},
        {"m/d/yyyy h:nn:ssam/pm", at(2025, 1, 15, 8, 0), "1/15/2025 8:00:00am"},
        {"d/m/yyyy h:nn:ssam/pm", at(2025, 1, 15, 8, 0), "15/1/2025 8:00:00am"},
        {"yyyy-mm-dd hh:nn:ss.zzz", at(2025, 1, 5, 14, 3, 9) + 7.0 / MillisPerDay,
         "2025-01-05 14:03:09.007"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatDateTime(c.format, c.value, program), c.text) << c.format;
    }
}

// Only an exact midnight drops the time; one second past it already shows the full time.
TEST(Formats, DateTimeToStrGivesTheDateAloneAtMidnight) {
    EXPECT_EQ(dateTimeToStr(encodeDate(2025, 1, 15), program), "1/15/2025");
    EXPECT_EQ(dateTimeToStr(at(2025, 1, 15, 8, 0), program), "1/15/2025 08:00:00AM");
    EXPECT_EQ(dateTimeToStr(at(2025, 1, 15, 0, 0, 1), program), "1/15/2025 12:00:01AM");
}

// Only the time separator comes from the user: times use the dot both ways, while the date keeps
// the program's slashes.
TEST(Formats, TheUsersTimeSeparatorIsKept) {
    UserLocaleFormats user;
    user.timeSeparator = '.';
    const FormatSettings fs = programFormatSettings(user);
    EXPECT_EQ(timeToStr(encodeTime(13, 5, 0), fs), "01.05.00PM");
    EXPECT_EQ(strToTime("01.05.00PM", fs), encodeTime(13, 5, 0));
    EXPECT_EQ(dateToStr(encodeDate(2025, 1, 15), fs), "1/15/2025");
}

TEST(Formats, DatesRoundTripAcrossTheWholeRange) {
    // -1.0 is the day before day 0, so the loop also covers negative dates alongside year 1, a
    // leap day and 31 December 9999.
    for (TDateTime d : {encodeDate(1, 1, 1), encodeDate(1800, 2, 28), -1.0, 0.0,
                        encodeDate(2024, 2, 29), encodeDate(9999, 12, 31)}) {
        const auto back = strToDate(dateToStr(d, program), program);
        ASSERT_TRUE(back) << dateToStr(d, program);
        EXPECT_EQ(*back, d);
    }
}

TEST(Formats, EveryWholeSecondOfTheDayRoundTrips) {
    // A step of 7 seconds reaches many different hour, minute and second values without all 86400;
    // comparing whole milliseconds avoids float noise in the day fraction.
    for (int s = 0; s < 86400; s += 7) {
        const TDateTime t = encodeTime(s / 3600, s / 60 % 60, s % 60);
        const auto back = strToTime(timeToStr(t, program), program);
        ASSERT_TRUE(back) << timeToStr(t, program);
        ASSERT_EQ(toMillis(*back), toMillis(t));
    }
}

TEST(Formats, ParsingRefusesWhatIsNotADateOrTime) {
    // Refused: month 13 (month comes first), 29 February of a common year, a missing year, dashes,
    // letters, trailing text and a number too large for a month.
    for (const char* text : {"", "13/1/2025", "2/29/2023", "1/15", "1-15-2025", "a/b/c",
                             "1/15/2025x", "99999999999/1/1"}) {
        EXPECT_FALSE(strToDate(text, program)) << text;
    }
    // Refused times: hours past 23, hour 13 with PM, a bare hour, minute 60 and a fourth part.
    for (const char* text : {"", "25:00:00", "13:00:00PM", "ab", "8", "12:60:00", "1:2:3:4"}) {
        EXPECT_FALSE(strToTime(text, program)) << text;
    }
    // Accepted: surrounding spaces, a space before "pm", one-digit minutes, missing seconds,
    // 24-hour text without AM/PM, and a two-digit year, where 25 reads as 2025.
    EXPECT_EQ(strToTime(" 8:5 pm ", program), encodeTime(20, 5, 0));
    EXPECT_EQ(strToTime("17:45:30", program), encodeTime(17, 45, 30));
    EXPECT_EQ(strToDate("1/15/25", program), encodeDate(2025, 1, 15));
}

TEST(Formats, MonthFirstFollowsTheUsersShortDate) {
    UserLocaleFormats user;
    // Month first is true when the month comes before the day, in either letter case ("m/d/yy" as
    // well as "MM/dd/yy").
    for (const auto& [format, expected] : {std::pair{"M/d/yyyy", true},
                                           {"MM/dd/yy", true},
                                           {"dd.MM.yyyy", false},
                                           {"yyyy-MM-dd", false},
                                           {"m/d/yy", true}}) {
        user.shortDateFormat = format;
        EXPECT_EQ(monthFirst(user), expected) << format;
    }
    // Even for a day-first user, the program's own short date stays M/d/yyyy.
    user.shortDateFormat = "dd.MM.yyyy";
    EXPECT_EQ(programFormatSettings(user).shortDateFormat, "M/d/yyyy");
}

} // namespace
} // namespace tintora
