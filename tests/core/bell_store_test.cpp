// SPDX-License-Identifier: GPL-3.0-or-later
// Every bell change writes the bell file once, rebuilds the schedule once and tells listeners once.
#include "core/bell_file.h"
#include "core/bell_store.h"
#include "schedule_test_support.h"
#include "support/recording_messages.h"
#include "support/temp_folder.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/stat.h>

namespace tintora {
namespace {

using test::at;
using test::daily;

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Two daily bells at 08:00 and 09:00 from 1 March 2025; the clock stands at 07:00 that day.
struct BellStoreChanges : ::testing::Test {
    BellStoreChanges() {
        tables.Alarms = {AlRec{}, daily(1, at(2025, 3, 1), at(2025, 3, 1, 8)),
                         daily(1, at(2025, 3, 1), at(2025, 3, 1, 9))};
        tables.Alarms[1].alname = "first";
        tables.Alarms[2].alname = "second";
        tables.AlarmCount = 2;
        book.addListener([this] {
            ++notified;
            // A listener sees the file and the schedule of the change already done.
            fileAtNotice = fileText(folder / "tnfile.ini");
            schedAtNotice = tables.SchedCount;
        });
    }

    test::TempFolder folder;
    test::FakeClock clock{at(2025, 3, 1, 7)};
    BellTables tables;
    BellStore book{tables, folder / "tnfile.ini", clock};
    test::RecordingMessages messages;
    int notified = 0;
    std::string fileAtNotice;
    std::int32_t schedAtNotice = -1;
};

TEST_F(BellStoreChanges, EveryChangeWritesRebuildsAndNotifiesOnce) {
    struct Case {
        const char* name;
        std::function<bool(BellStore&)> change;
        std::int32_t bells;
        std::int32_t firstScheduledBell;
    };
    AlRec third = daily(1, at(2025, 3, 1), at(2025, 3, 1, 7, 30));
    third.alname = "third";
    ExList lateMorning;
    lateMorning.ExCnt = 1;
    lateMorning.ExEntry.resize(2);
    lateMorning.ExEntry[1].ExType = ExTypes::xDaily;
    lateMorning.ExEntry[1].ExTStart = at(2025, 3, 1, 7, 59) - at(2025, 3, 1);
    lateMorning.ExEntry[1].ExTEnd = at(2025, 3, 1, 8, 1) - at(2025, 3, 1);
    const Case cases[] = {
        {"switch off", [&](BellStore& b) { return b.setEnabled(1, false, messages); }, 2, 2},
        {"remove", [&](BellStore& b) { return b.remove(1, messages); }, 1, 1},
        {"add", [&](BellStore& b) { return b.add(third, messages); }, 3, 3},
        {"replace", [&](BellStore& b) { return b.replace(2, tables.Alarms[2], third, messages); },
         2, 2},
        {"exceptions",
         [&](BellStore& b) { return b.replaceExceptions(tables.gExList, lateMorning, messages); },
         2, 2},
    };
    const BellTables original = tables;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tables = original;
        tables.SchedCount = 0;
        notified = 0;
        std::filesystem::remove(folder / "tnfile.ini");

        EXPECT_TRUE(c.change(book));
        EXPECT_EQ(notified, 1);
        EXPECT_EQ(tables.AlarmCount, c.bells);
        EXPECT_EQ(fileAtNotice, BellFileText(tables));
        EXPECT_GT(schedAtNotice, 0);
        EXPECT_EQ(tables.AlarmSched[1].alnumber, c.firstScheduledBell);
        EXPECT_TRUE(messages.warnings.empty());
    }
}

TEST_F(BellStoreChanges, AnUnwritableFileChangesNothingAndIsReported) {
    BuildSchedule(tables, clock);
    const std::string before = BellFileText(tables);
    const auto firstEntry = tables.AlarmSched[1].alnumber;
    BellStore blocked{tables, folder.file("missing-folder/tnfile.ini"), clock};
    int blockedNotices = 0;
    blocked.addListener([&] { ++blockedNotices; });

    EXPECT_FALSE(blocked.setEnabled(1, false, messages));
    EXPECT_FALSE(blocked.remove(2, messages));
    EXPECT_FALSE(blocked.add(daily(1, at(2025, 3, 1), at(2025, 3, 1, 7, 30)), messages));
    EXPECT_FALSE(blocked.replaceExceptions(tables.gExList, ExList{}, messages));

    EXPECT_EQ(BellFileText(tables), before);
    EXPECT_EQ(tables.AlarmSched[1].alnumber, firstEntry);
    ASSERT_EQ(messages.warnings.size(), 4U);
    EXPECT_EQ(messages.warnings[0],
              "Warning: Unable to open tnconfig.ini:No such file or directory");
    // Views are refreshed so they show the unchanged tables again.
    EXPECT_EQ(blockedNotices, 4);
    EXPECT_FALSE(std::filesystem::exists(folder / "missing-folder"));
}

TEST_F(BellStoreChanges, ABellNumberOutOfRangeDoesNothing) {
    EXPECT_FALSE(book.setEnabled(0, false, messages));
    EXPECT_FALSE(book.setEnabled(3, false, messages));
    EXPECT_FALSE(book.remove(3, messages));
    EXPECT_FALSE(book.replace(0, AlRec{}, AlRec{}, messages));
    EXPECT_EQ(notified, 0);
    EXPECT_FALSE(std::filesystem::exists(folder / "tnfile.ini"));
}

} // namespace
} // namespace tintora
