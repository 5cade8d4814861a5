// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of a schedule moment's text as the schedule grid shows it
#include "core/moment_text.h"
#include "schedule_test_support.h"

#include <gtest/gtest.h>

namespace tintora {
namespace {

using test::at;

// Hours below 10 are padded with a space, not a zero, so "8:05" becomes " 8:05" after the date's
// separating space. Midnight still shows its full time as 12:00:00AM.
TEST(MomentText, AsTheScheduleGridShowsIt) {
    const struct {
        TDateTime moment;
        const char* text;
    } cases[] = {
        {at(2025, 1, 15), "1/15/2025 12:00:00AM"},
        {at(2025, 1, 15, 0, 0, 1), "1/15/2025 12:00:01AM"},
        {at(2025, 1, 15, 8, 5), "1/15/2025  8:05:00AM"},
        {at(2025, 1, 15, 10, 30), "1/15/2025 10:30:00AM"},
        {at(2025, 1, 15, 12), "1/15/2025 12:00:00PM"},
        {at(2025, 1, 15, 13, 5), "1/15/2025  1:05:00PM"},
        {at(2025, 12, 31, 23, 59, 59), "12/31/2025 11:59:59PM"},
        {at(2025, 12, 31), "12/31/2025 12:00:00AM"},
        {at(2024, 2, 29, 9, 9, 9), "2/29/2024  9:09:09AM"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MomentText(c.moment), c.text);
    }
}

// The dot separator shows up in ordinary times, but a midnight moment gets "12:00:00AM" with
// colons whatever the separator is.
TEST(MomentText, UsesTheUsersTimeSeparatorButAppendsMidnightAsWritten) {
    FormatSettings dots;
    dots.timeSeparator = '.';
    EXPECT_EQ(MomentText(at(2025, 1, 15, 8, 5), dots), "1/15/2025  8.05.00AM");
    EXPECT_EQ(MomentText(at(2025, 1, 15), dots), "1/15/2025 12:00:00AM");
}

} // namespace
} // namespace tintora
