// SPDX-License-Identifier: GPL-3.0-or-later
// The ringer lock: one ringer per bell file, stale locks free, the last fired moment handed on,
// and no ringing at all where the lock cannot be taken safely.
#include "runtime/ringer_lock.h"
#include "shell_fixture.h"

#include <csignal>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tintora {
namespace {

using test::ScopedRuntimeDir;
using test::TempFolder;

// Builds a moment on one fixed day, with optional milliseconds, so the tests can compare times in
// milliseconds.
TDateTime at(int h, int mi, int s, int ms = 0) {
    return encodeDate(2025, 1, 15) + encodeTime(h, mi, s, ms);
}

// Returns only the path of the ringer lock for a bell file and ignores any problem found with its
// place.
std::string ringerLock(const std::string& bellFile) {
    return lockPlace(bellFile, LockKind::Ringer).path;
}

TEST(RingerLockTest, OneRingerAtATimeAndTheNextLearnsWhereTheFirstStopped) {
    TempFolder dir;
    ScopedRuntimeDir runtime;
    const std::string bells = dir / "tnfile.ini";
    // The numbers 100 and 200 are only the pids written into the lock record.
    RingerLock service(bells, RingerRole::Service, 100);
    RingerLock window(bells, RingerRole::Window, 200);

    ASSERT_TRUE(service.tryAcquire());
    EXPECT_FALSE(service.previousLastFired());
    // While the service holds the lock, the window's attempt fails and leaves held() false.
    EXPECT_FALSE(window.tryAcquire());
    EXPECT_FALSE(window.held());
    service.recordFired(at(8, 0, 0));
    // recordFired keeps the latest moment: after 8:00 and then 7:00, the record still says 8:00.
    service.recordFired(at(7, 0, 0)); // never goes back

    // The lock file's text is read back as a record of role, pid and last fired moment, and it
    // holds the bell file path on a line of its own.
    const auto holder = lockHolderContent(ringerLock(bells));
    ASSERT_TRUE(holder);
    const auto record = parseRingerRecord(*holder);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->role, RingerRole::Service);
    EXPECT_EQ(record->pid, 100);
    ASSERT_TRUE(record->lastFired);
    EXPECT_EQ(toMillis(*record->lastFired), toMillis(at(8, 0, 0)));
    EXPECT_NE(holder->find("\n" + bells + "\n"), std::string::npos) << *holder;

    service.release();
    // Releasing the lock empties or frees it, so no holder text is found.
    EXPECT_FALSE(lockHolderContent(ringerLock(bells)));
    ASSERT_TRUE(window.tryAcquire());
    ASSERT_TRUE(window.previousLastFired());
    EXPECT_EQ(toMillis(*window.previousLastFired()), toMillis(at(8, 0, 0)));
    EXPECT_FALSE(service.tryAcquire());
    // The moment is handed on even when the new holder fires nothing.
    window.release();
    ASSERT_TRUE(service.tryAcquire());
    EXPECT_EQ(toMillis(*service.previousLastFired()), toMillis(at(8, 0, 0)));
}

TEST(RingerLockTest, TheLockOfAKilledProcessIsFreeAndItsLastBellIsKnown) {
    TempFolder dir;
    ScopedRuntimeDir runtime;
    const std::string bells = dir / "tnfile.ini";
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    // The child takes the lock, records 9:30 and writes one byte to the pipe, then pauses until it
    // is killed.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        RingerLock ringer(bells, RingerRole::Service, ::getpid());
        ringer.tryAcquire();
        ringer.recordFired(at(9, 30, 0));
        (void)::write(ready[1], "x", 1);
        ::pause();
        ::_exit(0);
    }
    char byte;
    // Reading the byte makes the parent wait until the child holds the lock before it tries.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);

    RingerLock window(bells, RingerRole::Window, ::getpid());
    // While the child lives, the window is refused, and the holder record names the child's pid.
    EXPECT_FALSE(window.tryAcquire());
    const auto holder = lockHolderContent(ringerLock(bells));
    ASSERT_TRUE(holder);
    EXPECT_EQ(parseRingerRecord(*holder)->pid, child);

    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // Once the child is killed and reaped, no holder is reported. The window can then take the
    // lock and still learn the child's last fired moment, 9:30.
    EXPECT_FALSE(lockHolderContent(ringerLock(bells)));
    ASSERT_TRUE(window.tryAcquire());
    EXPECT_EQ(toMillis(*window.previousLastFired()), toMillis(at(9, 30, 0)));
}

// Every path to the bell file finds one lock, also after a new file was renamed over it (as
// every writer replaces it), and the lock lives in a 0700 folder of the runtime folder.
TEST(RingerLockTest, OneLockForABellFileHoweverItIsReachedOrReplaced) {
    TempFolder dir;
    ScopedRuntimeDir runtime;
    std::filesystem::create_directories(dir / "bells");
    std::filesystem::create_directory_symlink(dir / "bells", dir / "link");
    test::writeFile(dir / "bells/tnfile.ini", "");
    const LockPlace place = lockPlace(dir / "bells/tnfile.ini", LockKind::Ringer);
    ASSERT_EQ(place.problem, "");
    // The lock lives under the runtime folder's tintora folder, with a name that starts with
    // "ringer-".
    EXPECT_EQ(place.path.rfind(runtime.folder / "tintora/ringer-", 0), 0u) << place.path;
    struct stat ours {};
    ASSERT_EQ(::stat((runtime.folder / "tintora").c_str(), &ours), 0);
    // 07777 keeps the permission and special bits, which must be exactly 0700.
    EXPECT_EQ(ours.st_mode & 07777, 0700u);

    test::writeFile(dir / "bells/new.ini", "");
    std::filesystem::rename(dir / "bells/new.ini", dir / "bells/tnfile.ini");
    // After a new file was renamed over the bell file, the path through the symlinked folder still
    // gives the same lock. Another file, or the Service kind of lock, gives a different place.
    EXPECT_EQ(lockPlace(dir / "link/tnfile.ini", LockKind::Ringer).path, place.path);
    EXPECT_NE(lockPlace(dir / "bells/other.ini", LockKind::Ringer).path, place.path);
    EXPECT_NE(lockPlace(dir / "bells/tnfile.ini", LockKind::Service).path, place.path);
}

// A runtime folder, or our folder in it, that others could have prepared refuses the lock: the
// process then never rings, and nobody is said to ring.
TEST(RingerLockTest, WhereTheLockCannotBeTakenSafelyTheProcessDoesNotRing) {
    // Each prepare builds a runtime folder under the temporary root and returns the path that
    // becomes XDG_RUNTIME_DIR. problem is a part of the expected refusal text.
    const struct {
        const char* name;
        std::function<std::string(const std::string& root)> prepare; // the runtime folder
        const char* problem;
    } cases[] = {
        {"no runtime folder", [](const std::string& root) { return root + "/none"; },
         "does not exist"},
        {"a relative runtime folder", [](const std::string&) { return std::string("run"); },
         "not an absolute path"},
        {"a link as the runtime folder",
         [](const std::string& root) {
             std::filesystem::create_directory(root + "/real");
             std::filesystem::create_directory_symlink(root + "/real", root + "/run");
             return root + "/run";
         },
         "is a link"},
        {"a runtime folder others can write to",
         [](const std::string& root) {
             std::filesystem::create_directory(root + "/run");
             ::chmod((root + "/run").c_str(), 01777);
             return root + "/run";
         },
         "others can write to the folder"},
        {"another user's runtime folder",
         [](const std::string& root) {
             // When not running as root, "/" is used, because it belongs to root and so to another
             // user. As root, a new folder is handed to uid and gid 65534 instead.
             if (::geteuid() != 0) {
                 return std::string("/");
             }
             std::filesystem::create_directory(root + "/run");
             (void)::chown((root + "/run").c_str(), 65534, 65534);
             return root + "/run";
         },
         "belongs to another user"},
        {"a link as our folder",
         [](const std::string& root) {
             std::filesystem::create_directory(root + "/run");
             std::filesystem::create_directory(root + "/elsewhere");
             std::filesystem::create_directory_symlink(root + "/elsewhere", root + "/run/tintora");
             return root + "/run";
         },
         "is a link"},
        {"a link as the lock file",
         [](const std::string& root) {
             ::setenv("XDG_RUNTIME_DIR", (root + "/run").c_str(), 1);
             std::filesystem::create_directory(root + "/run");
             const std::string lock = ringerLock(root + "/tnfile.ini");
             test::writeFile(root + "/target", "");
             std::filesystem::create_symlink(root + "/target", lock);
             return root + "/run";
         },
         "is not a regular file of ours"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        ScopedRuntimeDir restored;
        ::setenv("XDG_RUNTIME_DIR", c.prepare(dir.path()).c_str(), 1);
        RingerLock ringer(dir / "tnfile.ini", RingerRole::Service, 1);
        // Every unsafe place must refuse the lock, leave it not held, and give a problem text that
        // names the reason.
        EXPECT_FALSE(ringer.tryAcquire());
        EXPECT_FALSE(ringer.held());
        EXPECT_NE(ringer.problem().find(c.problem), std::string::npos) << ringer.problem();
        // currentRinger also reports no one, so no process is said to ring the bell file.
        EXPECT_FALSE(currentRinger(dir / "tnfile.ini"));
    }
}

TEST(RingerLockTest, RecordsAreReadBackAndDamagedOnesRefused) {
    const RingerRecord service{RingerRole::Service, 42, at(8, 0, 0, 250)};
    const auto back = parseRingerRecord(formatRingerRecord(service));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->role, RingerRole::Service);
    EXPECT_EQ(back->pid, 42);
    EXPECT_EQ(toMillis(*back->lastFired), toMillis(at(8, 0, 0, 250)));
    // A missing last fired moment is written as "-", and the record ends with a newline.
    EXPECT_EQ(formatRingerRecord({RingerRole::Window, 7, std::nullopt}), "window 7 -\n");
    // A longer old text left behind a shorter new one is ignored after the first line.
    EXPECT_TRUE(parseRingerRecord("window 7 -\n 123456789\n"));

    // Each damaged text is refused: empty text, missing fields, an unknown role, a pid that is not
    // a number, pid 0, a moment that is not a number or "-", and an extra field.
    for (const char* damaged : {"", "service", "service 12", "daemon 12 -", "service x -",
                                "service 0 -", "service 12 soon", "service 12 - extra"}) {
        EXPECT_FALSE(parseRingerRecord(damaged)) << damaged;
    }
}

// For a take-over, the result depends on how recent the last fired bell is. With now at 8:00:01
// and the last bell at 8:00:00, ringing resumes 1 ms after that bell. An hour-old bell, or none,
// gives now minus HandOverGraceMillis.
TEST(RingerLockTest, ATakeOverLooksBackBrieflyAStartUpToTheLastFiredBell) {
    const TDateTime now = at(8, 0, 1);
    EXPECT_EQ(toMillis(takeOverFrom(now, at(8, 0, 0))), toMillis(at(8, 0, 0, 1)));
    EXPECT_EQ(toMillis(takeOverFrom(now, at(7, 0, 0))), toMillis(now) - HandOverGraceMillis);
    EXPECT_EQ(toMillis(takeOverFrom(now, std::nullopt)), toMillis(now) - HandOverGraceMillis);
    // Nobody rang while no ringer ran: the trigger decides what of that still rings.
    EXPECT_EQ(toMillis(startFrom(now, at(7, 0, 0))), toMillis(at(7, 0, 0, 1)));
    // A last bell ahead of a clock set back holds nothing back.
    EXPECT_EQ(toMillis(startFrom(now, at(9, 0, 0))), toMillis(now));
}

} // namespace
} // namespace tintora
