#include "core/bell_file.h"
#include "editors/holidays_list_model.h"
#include "support/fake_clock.h"
#include "support/recording_messages.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tintora {
namespace {

using test::FakeClock;
using test::RecordingMessages;

ExRec named(ExTypes kind, std::string name) {
    ExRec e;
    e.ExType = kind;
    e.ExName = std::move(name);
    return e;
}

ExList listOf(std::vector<ExRec> entries) {
    ExList list;
    list.ExCnt = static_cast<std::int32_t>(entries.size());
    list.ExEntry.push_back(ExRec{});
    list.ExEntry.insert(list.ExEntry.end(), entries.begin(), entries.end());
    return list;
}

ExList fiveEntries() {
    return listOf({named(ExTypes::xSelect, "One"), named(ExTypes::xDaily, "Two"),
                   named(ExTypes::xWeekly, "Three"), named(ExTypes::xWeekly, ""),
                   named(ExTypes::xDaily, "Five")});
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
    tables.gExList = listOf({named(ExTypes::xDaily, "Lunch")});
    HolidaysListModel model(tables);
    model.deleteSelected();
    EXPECT_EQ(tables.gExWork.ExCnt, 0);
    EXPECT_TRUE(model.lines().empty());
    EXPECT_FALSE(model.editEnabled());
    EXPECT_FALSE(model.deleteEnabled());
}

} // namespace
} // namespace tintora
