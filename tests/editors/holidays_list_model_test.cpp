#include "core/bell_file.h"
#include "editors/holidays_list_model.h"
#include "exception_list_fixtures.h"
#include "support/fake_clock.h"
#include "support/recording_messages.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tintora {
namespace {

using test::exceptionListOf;
using test::FakeClock;
using test::namedException;
using test::RecordingMessages;

ExList fiveEntries() {
    return exceptionListOf(
        {namedException(ExTypes::xSelect, "One"), namedException(ExTypes::xDaily, "Two"),
         namedException(ExTypes::xWeekly, "Three"), namedException(ExTypes::xWeekly, ""),
         namedException(ExTypes::xDaily, "Five")});
}

TEST(HolidaysListModel, EmptyListDisablesEditAndDelete) {
    BellTables tables;
    HolidaysListModel model(tables);
    EXPECT_TRUE(model.lines().empty());
    EXPECT_EQ(model.selectedRow(), -1);
    EXPECT_FALSE(model.editEnabled());
    EXPECT_FALSE(model.deleteEnabled());
    EXPECT_FALSE(model.beginEdit());
    EXPECT_EQ(tables.gExWork.ExEntry.size(), 1u);
}

TEST(HolidaysListModel, WorksOnACopyAndShowsKindNamesForEmptyNames) {
    BellTables tables;
    tables.gExList = fiveEntries();
    HolidaysListModel model(tables);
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
    HolidaysListModel model(tables);
    model.selectRow(3);
    EXPECT_EQ(model.CurException, 4);
    ASSERT_TRUE(model.beginEdit());
    EXPECT_FALSE(model.NewException);
    EXPECT_EQ(model.CurException, 4);
    model.beginAdd();
    EXPECT_TRUE(model.NewException);
    model.wizardFinished();
    EXPECT_EQ(model.selectedRow(), 0);
    EXPECT_EQ(model.CurException, 1);
}

TEST(HolidaysListModel, DeleteRenumbersAndKeepsNames) {
    BellTables tables;
    tables.gExList = fiveEntries();
    HolidaysListModel model(tables);
    model.selectRow(1);
    model.deleteSelected();
    EXPECT_EQ(tables.gExWork.ExCnt, 4);
    EXPECT_EQ(model.lines(),
              (std::vector<std::string>{"1: One", "2: Three", "3: Weekly", "4: Five"}));
    EXPECT_EQ(model.selectedRow(), 0);
    EXPECT_EQ(model.CurException, 1);
    EXPECT_TRUE(model.deleteEnabled());
}

TEST(HolidaysListModel, DeletingTheOnlyEntryDisablesEditAndDelete) {
    BellTables tables;
    tables.gExList = exceptionListOf({namedException(ExTypes::xDaily, "Lunch")});
    HolidaysListModel model(tables);
    model.deleteSelected();
    EXPECT_EQ(tables.gExWork.ExCnt, 0);
    EXPECT_TRUE(model.lines().empty());
    EXPECT_FALSE(model.editEnabled());
    EXPECT_FALSE(model.deleteEnabled());
}

} // namespace
} // namespace tintora
