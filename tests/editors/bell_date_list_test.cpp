// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the bell wizard's date list: order, past days, removal and double picks
#include "bell_wizard_fixtures.h"
#include "editors/bell_date_list.h"
#include "support/fake_clock.h"
#include "support/recording_messages.h"

#include <gtest/gtest.h>

namespace tintora {
namespace {

using test::wizardNow;
using Texts = std::vector<std::string>;

struct DateListFixture : ::testing::Test {
    test::FakeClock clock{wizardNow()};
    test::RecordingMessages messages;
    BellDateList list{clock, messages};
};

TEST_F(DateListFixture, KeepsDatesAscendingWithoutRepeats) {
    EXPECT_TRUE(list.addDay(encodeDate(2026, 5, 5)));
    EXPECT_TRUE(list.addDay(encodeDate(2026, 5, 1) + 0.9)); // today, any time of day
    EXPECT_FALSE(list.addDay(encodeDate(2026, 5, 5)));
    EXPECT_TRUE(list.addDay(encodeDate(2026, 5, 3)));
    // Order by date, not by text: "12/1/2026" sorts after "2/..." as text.
    EXPECT_TRUE(list.addDay(encodeDate(2027, 2, 1)));
    EXPECT_TRUE(list.addDay(encodeDate(2026, 12, 1)));
    EXPECT_EQ(list.texts(), (Texts{"5/1/2026", "5/3/2026", "5/5/2026", "12/1/2026", "2/1/2027"}));
    EXPECT_TRUE(messages.warnings.empty());
}

TEST_F(DateListFixture, RefusesADayBeforeToday) {
    EXPECT_FALSE(list.addDay(encodeDate(2026, 4, 30)));
    EXPECT_EQ(messages.warnings, Texts{"Warning: Selected date is before the present date"});
    EXPECT_TRUE(list.texts().empty());
}

TEST_F(DateListFixture, RemovesOnlyASelectedEntry) {
    list.assign({"5/1/2026", "5/3/2026"});
    list.remove(-1);
    list.remove(2);
    EXPECT_EQ(list.texts().size(), 2U);
    list.remove(0);
    EXPECT_EQ(list.texts(), Texts{"5/3/2026"});
}

TEST_F(DateListFixture, ADoublePickOfTheSameDayAddsIt) {
    const TDateTime day = encodeDate(2026, 5, 8);
    const TDateTime quarterSecond = 0.25 / 86400.0;
    EXPECT_FALSE(list.pickDay(day)); // first pick only remembers
    clock.setLocal(wizardNow() + quarterSecond);
    EXPECT_TRUE(list.pickDay(day));
    EXPECT_EQ(list.texts(), Texts{"5/8/2026"});

    // Too slow: half a second between the picks.
    const TDateTime other = encodeDate(2026, 5, 9);
    list.pickDay(other);
    clock.setLocal(clock.now() + 0.5 / 86400.0);
    EXPECT_FALSE(list.pickDay(other));
    // Quick, but a different day than the last pick.
    clock.setLocal(clock.now() + quarterSecond);
    EXPECT_FALSE(list.pickDay(day));
    EXPECT_EQ(list.texts(), Texts{"5/8/2026"});
}

TEST_F(DateListFixture, ADoublePickOfAPastDayIsRefusedLikeAddDate) {
    const TDateTime yesterday = encodeDate(2026, 4, 30);
    list.pickDay(yesterday);
    EXPECT_FALSE(list.pickDay(yesterday));
    EXPECT_EQ(messages.warnings, Texts{"Warning: Selected date is before the present date"});
}

} // namespace
} // namespace tintora
