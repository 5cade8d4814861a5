// SPDX-License-Identifier: GPL-3.0-or-later
// The file watcher reports each kind of change another process makes, within a second.
#include "runtime/file_watcher.h"
#include "shell_fixture.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace tintora {
namespace {

using test::TempFolder;
using test::writeFile;

// Pairs a label, used in failure messages, with a function that changes the file at the given
// path.
struct Change {
    const char* name;
    std::function<void(const std::string& path)> make;
};

TEST(FileWatcherTest, EveryKindOfChangeIsReportedOnceWithinASecond) {
    // The in-place rewrite keeps the length at nine characters ("version A" to "version B"), so
    // the file size alone cannot show the change.
    const Change changes[] = {
        {"renamed over",
         [](const std::string& path) {
             writeFile(path + ".tmp", "replaced");
             std::filesystem::rename(path + ".tmp", path);
         }},
        {"rewritten in place, same size",
         [](const std::string& path) { writeFile(path, "version B"); }},
        {"removed", [](const std::string& path) { std::filesystem::remove(path); }},
    };
    for (const Change& change : changes) {
        // Each change gets a new folder, file and watcher, so one case's late events cannot be
        // counted in the next.
        TempFolder dir;
        const std::string path = dir / "tnfile.ini";
        writeFile(path, "version A");
        // The recheck is slow here, so the watch alone must catch each change.
        FileWatcher watcher(path, 60'000);
        QSignalSpy spy(&watcher, &FileWatcher::changed);
        // The event loop runs briefly before the change is made.
        QTest::qWait(50);

        QElapsedTimer elapsed;
        elapsed.start();
        change.make(path);
        EXPECT_TRUE(spy.wait(1000)) << change.name;
        EXPECT_LT(elapsed.elapsed(), 1000) << change.name;
        // After the first signal the test waits 400 ms more, so a duplicate report would raise the
        // count above 1.
        QTest::qWait(400);
        EXPECT_EQ(spy.count(), 1) << change.name;
    }
}

// The watched path's folder does not exist yet. Only the 200 ms recheck can notice the file once
// it is created, and it must do so within a second.
TEST(FileWatcherTest, TheRecheckFindsAChangeTheWatchCannotSee) {
    TempFolder dir;
    const std::string path = dir / "tnfile.ini";
    // No file and no folder yet: nothing can be watched.
    FileWatcher watcher(dir / "later/tnfile.ini", 200);
    QSignalSpy spy(&watcher, &FileWatcher::changed);
    writeFile(dir / "later/tnfile.ini", "created");
    EXPECT_TRUE(spy.wait(1000));
}

// acceptCurrent marks the state after the test's own rename as known. 700 ms spans several 200 ms
// rechecks with no signal, and the later foreign write must still be reported.
TEST(FileWatcherTest, AnAcceptedOwnWriteIsNotReportedButTheNextForeignOneIs) {
    TempFolder dir;
    const std::string path = dir / "tnfile.ini";
    writeFile(path, "version A");
    FileWatcher watcher(path, 200);
    QSignalSpy spy(&watcher, &FileWatcher::changed);

    writeFile(path + ".tmp", "own write");
    std::filesystem::rename(path + ".tmp", path);
    watcher.acceptCurrent();
    QTest::qWait(700);
    EXPECT_EQ(spy.count(), 0);

    writeFile(path, "foreign write");
    EXPECT_TRUE(spy.wait(1000));
}

} // namespace
} // namespace tintora
