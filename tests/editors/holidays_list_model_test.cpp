// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the Holidays/Exceptions list model: working copy, selection, delete and enabling
#include "editors/holidays_list_model.h"
#include "exception_list_fixtures.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tintora {
namespace {

using test::exceptionListOf;
using test::namedException;

// Five entries of three kinds, where the fourth has an empty name. The test at 39 shows lines()
// then prints its kind name, "Weekly", instead.
ExList fiveEntries() {
    return exceptionListOf(
        {namedException(ExTypes::xSelect, "One"), namedException(ExTypes::xDaily, "Two"),
         namedException(ExTypes::xWeekly, "Three"), namedException(ExTypes::xWeekly, ""),
         namedException(ExTypes::xDaily, "Five")});
}

// A default BellTables has no exceptions, so nothing is selected (row -1) and beginEdit refuses.
TEST(HolidaysListModel, EmptyListDisablesEditAndDelete) {
    BellTables tables;
    HolidaysListModel model(tables.gExList);
    EXPECT_TRUE(model.lines().empty());
    EXPECT_EQ(model.selectedRow(), -1);
    EXPECT_FALSE(model.editEnabled());
    EXPECT_FALSE(model.deleteEnabled());
    EXPECT_FALSE(model.beginEdit());
    EXPECT_EQ(model.work().ExEntry.size(), 1u);
}

TEST(HolidaysListModel, WorksOnACopyAndShowsKindNamesForEmptyNames) {
    BellTables tables;
    tables.gExList = fiveEntries();
    HolidaysListModel model(tables.gExList);
    EXPECT_EQ(model.lines(),
              (std::vector<std::string>{"1: One", "2: Two", "3: Three", "4: Weekly", "5: Five"}));
    EXPECT_EQ(model.selectedRow(), 0);
    EXPECT_TRUE(model.editEnabled());
    EXPECT_TRUE(model.deleteEnabled());

    model.work().ExEntry[1].ExName = "Changed";
    model.deleteSelected();
    EXPECT_EQ(tables.gExList.ExCnt, 5);
    EXPECT_EQ(tables.gExList.ExEntry[1].ExName, "One");
}

TEST(HolidaysListModel, SelectionFeedsTheWizardHandOver) {
    BellTables tables;
    tables.gExList = fiveEntries();
    HolidaysListModel model(tables.gExList);
    // selectRow takes a 0-based row, while CurException counts from 1: row 3 gives CurException 4.
    model.selectRow(3);
    EXPECT_EQ(model.CurException, 4);
    ASSERT_TRUE(model.beginEdit());
    EXPECT_FALSE(model.NewException);
    EXPECT_EQ(model.CurException, 4);
    model.beginAdd();
    EXPECT_TRUE(model.NewException);
    // After an add, wizardFinished puts the selection back on the first row (row 0, CurException
    // 1).
    model.wizardFinished();
    EXPECT_EQ(model.selectedRow(), 0);
    EXPECT_EQ(model.CurException, 1);
}

TEST(HolidaysListModel, DeleteRenumbersAndKeepsNames) {
    BellTables tables;
    tables.gExList = fiveEntries();
    HolidaysListModel model(tables.gExList);
    // Row 1 is "Two". Deleting it shifts the later entries down and renumbers the lines, and the
    // selection goes back to row 0.
    model.selectRow(1);
    model.deleteSelected();
    EXPECT_EQ(model.work().ExCnt, 4);
    EXPECT_EQ(model.lines(),
              (std::vector<std::string>{"1: One", "2: Three", "3: Weekly", "4: Five"}));
    EXPECT_EQ(model.selectedRow(), 0);
    EXPECT_EQ(model.CurException, 1);
    EXPECT_TRUE(model.deleteEnabled());
}

TEST(HolidaysListModel, DeletingTheOnlyEntryDisablesEditAndDelete) {
    BellTables tables;
    tables.gExList = exceptionListOf({namedException(ExTypes::xDaily, "Lunch")});
    HolidaysListModel model(tables.gExList);
    // A one-entry list starts with row 0 selected, so deleteSelected removes that entry without a
    // selectRow call.
    model.deleteSelected();
    EXPECT_EQ(model.work().ExCnt, 0);
    EXPECT_TRUE(model.lines().empty());
    EXPECT_FALSE(model.editEnabled());
    EXPECT_FALSE(model.deleteEnabled());
}

} // namespace
} // namespace tintora
