// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the bell tables' edits: deleting bells and growing for a new one
#include "core/records.h"

#include <gtest/gtest.h>

namespace tintora {
namespace {

// Alarms is one-based: element 0 is unused and one spare element follows the last bell, so the
// size is the name count plus 2. Each bell is given a weekly type and a non-empty weekday list, so
// a reset element can be told apart from a used one.
BellTables tablesWith(std::initializer_list<const char*> names) {
    BellTables t;
    t.AlarmCount = static_cast<std::int32_t>(names.size());
    t.Alarms.resize(names.size() + 2);
    std::size_t n = 1;
    for (const char* name : names) {
        t.Alarms[n].alname = name;
        t.Alarms[n].tm.AlType = AlTypes::Weekly;
        t.Alarms[n].tm.AlWeekdayNum = 1;
        t.Alarms[n].tm.AlWeekDays = {0, 2};
        ++n;
    }
    return t;
}

TEST(BellTables, DeletingShiftsLaterBellsAndEmptiesTheFreedElement) {
    BellTables t = tablesWith({"One", "Two", "Three"});
    // Deleting bell 2 of 3 moves "Three" down into element 2.
    t.deleteBell(2);
    EXPECT_EQ(t.AlarmCount, 2);
    EXPECT_EQ(t.Alarms[1].alname, "One");
    EXPECT_EQ(t.Alarms[2].alname, "Three");
    // The freed element 3 is back to defaults: empty name, no weekdays and the Daily type.
    EXPECT_EQ(t.Alarms[3].alname, "");
    EXPECT_TRUE(t.Alarms[3].tm.AlWeekDays.empty());
    EXPECT_EQ(t.Alarms[3].tm.AlType, AlTypes::Daily);
}

TEST(BellTables, DeletingTheOnlyBellLeavesAnEmptySlotForTheNext) {
    BellTables t = tablesWith({"Only"});
    t.deleteBell(1);
    EXPECT_EQ(t.AlarmCount, 0);
    // Whether the table held three elements (here) or none (the last test), growing leaves exactly
    // element 0 and a blank element 1.
    t.growForNewBell();
    ASSERT_EQ(t.Alarms.size(), 2U);
    EXPECT_EQ(t.Alarms[1].alname, "");
    EXPECT_EQ(t.Alarms[1].tm.AlWeekdayNum, 0);
}

TEST(BellTables, DeletingOutsideTheBellsChangesNothing) {
    BellTables t = tablesWith({"One"});
    // Index 0 is the unused element and 2 is past AlarmCount; both calls are ignored.
    t.deleteBell(0);
    t.deleteBell(2);
    EXPECT_EQ(t.AlarmCount, 1);
    EXPECT_EQ(t.Alarms[1].alname, "One");
}

TEST(BellTables, GrowingAnEmptyTableGivesElementOne) {
    BellTables t;
    t.growForNewBell();
    EXPECT_EQ(t.Alarms.size(), 2U);
}

} // namespace
} // namespace tintora
