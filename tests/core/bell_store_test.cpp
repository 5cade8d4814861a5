// SPDX-License-Identifier: GPL-3.0-or-later
// Every bell change writes the bell file once, rebuilds the schedule once and tells listeners once;
// changes of two programs to one file never undo each other.
#include "core/bell_file.h"
#include "core/bell_file_lock.h"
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
#include <thread>

namespace tintora {
namespace {

using test::at;
using test::daily;
using test::exList;
using test::wholeDays;

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Two daily bells at 08:00 and 09:00 from 1 March 2025; the clock stands at 07:00 that day.
struct BellStoreChanges : ::testing::Test {
    // Slot 0 of Alarms is a blank record, so the bells sit at 1 and 2, the numbers every store
    // call below uses. The listener copies the file and SchedCount at the moment it is called, so
    // the tests can check that both were already updated before the notice went out.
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

    // Members are built in declaration order, so the folder, clock and tables exist before book,
    // which takes the tables, a path inside folder and the clock.
    test::TempFolder folder;
    test::FakeClock clock{at(2025, 3, 1, 7)};
    BellTables tables;
    BellStore book{tables, folder / "tnfile.ini", clock};
    test::RecordingMessages messages;
    int notified = 0;
    std::string fileAtNotice;
    // A value of -1 makes the EXPECT_GT on it fail when no notice came.
    std::int32_t schedAtNotice = -1;
};

// With the clock at 07:00 and bells at 08:00 (1) and 09:00 (2), the first schedule entry shows
// which bell comes next. Switching off bell 1 leaves bell 2, and removing bell 1 renumbers
// "second" as 1. The added third at 07:30 becomes bell 3 and comes first, and replacing bell 2
// with it puts bell 2 first. The 07:59-08:01 window hides bell 1's 08:00, leaving bell 2.
TEST_F(BellStoreChanges, EveryChangeWritesRebuildsAndNotifiesOnce) {
    struct Case {
        const char* name;
        std::function<bool(BellStore&)> change;
        std::int32_t bells;
        std::int32_t firstScheduledBell;
    };
    AlRec third = daily(1, at(2025, 3, 1), at(2025, 3, 1, 7, 30));
    third.alname = "third";
    // Exception entries are 1-based like the bells: ExCnt is 1, so slot 1 is filled and slot 0
    // stays unused. Start and end are times of day, kept as the difference from midnight.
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
    // Each case starts from this copy, so no change carries into the next.
    const BellTables original = tables;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tables = original;
        // A SchedCount of 0 and a deleted file mean that a positive schedAtNotice and a matching
        // fileAtNotice can only come from this change itself.
        tables.SchedCount = 0;
        notified = 0;
        std::filesystem::remove(folder / "tnfile.ini");

        EXPECT_TRUE(c.change(book));
        EXPECT_EQ(notified, 1);
        EXPECT_EQ(tables.AlarmCount, c.bells);
        // The file seen by the listener must equal the text of the tables after the change, which
        // shows the write came before the notice.
        EXPECT_EQ(fileAtNotice, BellFileText(tables));
        EXPECT_GT(schedAtNotice, 0);
        EXPECT_EQ(tables.AlarmSched[1].alnumber, c.firstScheduledBell);
        EXPECT_TRUE(messages.warnings.empty());
    }
}

// The path lies in a folder that does not exist, so opening it fails. Each of the four changes
// must then return false, leave the tables and schedule as before, add one warning and still send
// one notice.
TEST_F(BellStoreChanges, AnUnwritableFileChangesNothingAndIsReported) {
    BuildSchedule(tables, clock);
    const std::string before = BellFileText(tables);
    const auto firstEntry = tables.AlarmSched[1].alnumber;
    BellStore blocked{tables, folder.file("missing-folder/tnfile.ini"), clock};
    int blockedNotices = 0;
    blocked.addListener([&] { ++blockedNotices; });

    // These bell numbers are in range, so the only cause of failure is the file.
    EXPECT_FALSE(blocked.setEnabled(1, false, messages));
    EXPECT_FALSE(blocked.remove(2, messages));
    EXPECT_FALSE(blocked.add(daily(1, at(2025, 3, 1), at(2025, 3, 1, 7, 30)), messages));
    EXPECT_FALSE(blocked.replaceExceptions(tables.gExList, ExList{}, messages));

    EXPECT_EQ(BellFileText(tables), before);
    EXPECT_EQ(tables.AlarmSched[1].alnumber, firstEntry);
    ASSERT_EQ(messages.warnings.size(), 4U);
    EXPECT_EQ(messages.warnings[0], "Warning: Unable to open " +
                                        folder.file("missing-folder/tnfile.ini") +
                                        ":No such file or directory");
    // Views are refreshed so they show the unchanged tables again.
    EXPECT_EQ(blockedNotices, 4);
    // The store must not create a missing folder to get its file written.
    EXPECT_FALSE(std::filesystem::exists(folder / "missing-folder"));
}

// With AlarmCount 2, only 1 and 2 are valid. Both 0 and 3 are refused before any work, so no
// notice is sent and no file is created.
TEST_F(BellStoreChanges, ABellNumberOutOfRangeDoesNothing) {
    EXPECT_FALSE(book.setEnabled(0, false, messages));
    EXPECT_FALSE(book.setEnabled(3, false, messages));
    EXPECT_FALSE(book.remove(3, messages));
    EXPECT_FALSE(book.replace(0, AlRec{}, AlRec{}, messages));
    EXPECT_EQ(notified, 0);
    EXPECT_FALSE(std::filesystem::exists(folder / "tnfile.ini"));
}

// Two programs on one bell file: this store holds the bells it read at the start; `other` is a
// second program (the command line, another window) that changes the file meanwhile.
struct TwoWriters : BellStoreChanges {
    // Writing the tables and reading them back gives both stores the bells exactly as the file
    // format holds them, so later comparisons with onDisk are not upset by round-trip differences.
    // Both stores then start from the same state.
    TwoWriters() {
        tables.gExList = exList({wholeDays({at(2025, 4, 18)})});
        writeFile(tables);
        // As programs have them: read from the file.
        tables = onDisk();
        BuildSchedule(tables, clock);
        otherTables = tables;
    }
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the next line reads it.
    void writeFile(const BellTables& written) {
        std::ofstream(folder / "tnfile.ini", std::ios::binary) << BellFileText(written);
    }
    // A list as the file holds it.
    ExList asStored(const ExList& list) {
        // Passing the list through the file text and back gives it the form onDisk would return,
        // so the two can be compared with ==. A nonzero read result fails the test.
        BellTables withList;
        withList.gExList = list;
        BellTables read;
        EXPECT_EQ(ReadBellBytes(BellFileText(withList), read, messages), 0);
        return read.gExList;
    }
    BellTables onDisk() {
        BellTables read;
        EXPECT_EQ(ReadBellFile(folder / "tnfile.ini", read, messages), 0);
        return read;
    }

    // A second store on the same file plays the other program; as a derived member it is built
    // after book and tables already exist.
    BellTables otherTables;
    BellStore other{otherTables, folder / "tnfile.ini", clock};
};

// Here other adds a holiday to the file while book still holds the one-holiday list. Book's
// switch-off must be applied to the file as it is now, keeping the added holiday, and book's
// tables must end up showing the file.
TEST_F(TwoWriters, AChangeKeepsWhatAnotherProgramWroteMeanwhile) {
    const ExList imported = exList({wholeDays({at(2025, 4, 18)}), wholeDays({at(2025, 5, 1)})});
    ASSERT_TRUE(other.replaceExceptions(otherTables.gExList, imported, messages));

    EXPECT_TRUE(book.setEnabled(2, false, messages));

    const BellTables file = onDisk();
    EXPECT_EQ(file.gExList, asStored(imported));
    EXPECT_FALSE(file.Alarms[2].enabled);
    EXPECT_EQ(BellFileText(tables), BellFileText(file)); // the store shows the file
    EXPECT_EQ(notified, 1);
    EXPECT_TRUE(messages.warnings.empty());
}

// After other removes bell 1, the file's bell 1 is what book still calls bell 2. The store must
// find the bell by its contents, not its number, or it would switch off the wrong bell or none.
TEST_F(TwoWriters, ABellMovedByAnotherProgramIsFoundByItsContents) {
    ASSERT_TRUE(other.remove(1, messages));

    EXPECT_TRUE(book.setEnabled(2, false, messages)); // "second", now bell 1 in the file

    const BellTables file = onDisk();
    ASSERT_EQ(file.AlarmCount, 1);
    EXPECT_EQ(file.Alarms[1].alname, "second");
    EXPECT_FALSE(file.Alarms[1].enabled);
}

// Each case lets other change or delete the bell book last saw as bell 2, then has book try its
// own change. The store must refuse it, write nothing, reload the file into book's tables and send
// one notice, with one warning naming the bell.
TEST_F(TwoWriters, AChangeToABellAnotherProgramDeletedOrChangedIsRefusedAndSaysSo) {
    struct Case {
        const char* name;
        std::function<void()> otherChange;
        std::function<bool()> change;
        std::string says;
    };
    // The copy later moves bell 2 to 10:00, renamed changes only its name, and seen keeps the copy
    // book had read. In the third case book edits from seen while the file holds later, which is
    // reported as a change rather than a deletion.
    AlRec later = tables.Alarms[2];
    later.tm.AlTime = at(2025, 3, 1, 10) - at(2025, 3, 1);
    AlRec renamed = tables.Alarms[2];
    renamed.alname = "Second period";
    const AlRec seen = tables.Alarms[2];
    const Case cases[] = {
        {"switch a deleted bell", [&] { other.remove(2, messages); },
         [&] { return book.setEnabled(2, false, messages); },
         "The bell \"second\" was deleted or renamed by another program meanwhile"},
        {"delete a renamed bell", [&] { other.replace(2, seen, renamed, messages); },
         [&] { return book.remove(2, messages); },
         "The bell \"second\" was deleted or renamed by another program meanwhile"},
        {"edit a bell changed meanwhile", [&] { other.replace(2, seen, later, messages); },
         [&] { return book.replace(2, seen, renamed, messages); },
         "The bell \"second\" was changed by another program meanwhile"},
    };
    const BellTables original = tables;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The disk and both stores are reset to the same state before each case, so one case's
        // changes do not leak into the next.
        writeFile(original);
        tables = original;
        otherTables = original;
        c.otherChange();
        const std::string theirs = BellFileText(onDisk());
        // Warnings and notices are cleared after other's change, so only book's own are counted.
        messages.warnings.clear();
        notified = 0;

        EXPECT_FALSE(c.change());

        EXPECT_EQ(BellFileText(onDisk()), theirs); // nothing written
        EXPECT_EQ(BellFileText(tables), theirs);   // the views show the file as it is
        EXPECT_EQ(notified, 1);
        ASSERT_EQ(messages.warnings.size(), 1U);
        // Since rfind from position 0 only matches at the start, this checks that the warning
        // begins with the expected text.
        EXPECT_EQ(messages.warnings[0].rfind(c.says, 0), 0U) << messages.warnings[0];
        EXPECT_NE(messages.warnings[0].find("your change was not made"), std::string::npos);
    }
}

// Book's edit removes Good Friday and adds Whit Monday relative to seen. Applied to the file's
// Good Friday and May Day, that leaves May Day and Whit Monday, keeping other's addition.
TEST_F(TwoWriters, AnEditedExceptionListIsMergedWithOneChangedMeanwhile) {
    const ExList seen = tables.gExList; // Good Friday
    const ExRec mayDay = wholeDays({at(2025, 5, 1)});
    const ExRec whitMonday = wholeDays({at(2025, 6, 9)});
    ASSERT_TRUE(
        other.replaceExceptions(otherTables.gExList, exList({seen.ExEntry[1], mayDay}), messages));

    // This dialog removed Good Friday and added Whit Monday.
    EXPECT_TRUE(book.replaceExceptions(seen, exList({whitMonday}), messages));

    EXPECT_EQ(onDisk().gExList, asStored(exList({mayDay, whitMonday})));
}

// Two stores in two threads each add 100 bells to the same file, each starting from empty tables.
// The count of 202 (the fixture's two plus 200) only holds if no add overwrites another's, and no
// add may produce a warning.
TEST_F(TwoWriters, WritersInTwoThreadsNeverLoseAChange) {
    constexpr int Each = 100;
    const auto addBells = [this](const std::string& prefix) {
        BellTables own;
        BellStore store(own, folder / "tnfile.ini", clock);
        test::RecordingMessages quiet;
        for (int i = 0; i < Each; ++i) {
            AlRec bell = daily(1, at(2025, 3, 1), at(2025, 3, 1, 12));
            bell.alname = prefix + std::to_string(i);
            store.add(bell, quiet);
        }
        return quiet.warnings;
    };
    std::vector<std::string> leftWarnings;
    // The left writer runs on its own thread while the right one runs on this thread at the same
    // time.
    std::thread left([&] { leftWarnings = addBells("left "); });
    const std::vector<std::string> rightWarnings = addBells("right ");
    left.join();

    EXPECT_TRUE(leftWarnings.empty());
    EXPECT_TRUE(rightWarnings.empty());
    EXPECT_EQ(onDisk().AlarmCount, 2 + 2 * Each);
}

// Another object holds the lock for 300 ms. setEnabled must succeed once the lock is released
// rather than fail while it is held, and the file must then show bell 1 off.
TEST_F(TwoWriters, AChangeWaitsWhileAnotherWriterHoldsTheLock) {
    auto held = std::make_unique<BellFileLock>(folder / "tnfile.ini");
    std::thread release([&held] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        held.reset();
    });
    EXPECT_TRUE(book.setEnabled(1, false, messages));
    release.join();
    EXPECT_FALSE(onDisk().Alarms[1].enabled);
}

} // namespace
} // namespace tintora
