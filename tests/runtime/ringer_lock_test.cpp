// SPDX-License-Identifier: GPL-3.0-or-later
// The ringer lock: one ringer per bell file, stale locks free, the last fired moment handed on.
#include "runtime/ringer_lock.h"
#include "shell_fixture.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tintora {
namespace {

using test::TempFolder;

TDateTime at(int h, int mi, int s, int ms = 0) {
    return encodeDate(2025, 1, 15) + encodeTime(h, mi, s, ms);
}

TEST(RingerLockTest, OneRingerAtATimeAndTheNextLearnsWhereTheFirstStopped) {
    TempFolder dir;
    const std::string bells = dir / "tnfile.ini";
    RingerLock service(bells, RingerRole::Service, 100);
    RingerLock window(bells, RingerRole::Window, 200);

    ASSERT_TRUE(service.tryAcquire());
    EXPECT_FALSE(service.previousLastFired());
    EXPECT_FALSE(window.tryAcquire());
    EXPECT_FALSE(window.held());
    service.recordFired(at(8, 0, 0));
    service.recordFired(at(7, 0, 0)); // never goes back

    const auto holder = lockHolderContent(ringerLockPath(bells));
    ASSERT_TRUE(holder);
    const auto record = parseRingerRecord(*holder);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->role, RingerRole::Service);
    EXPECT_EQ(record->pid, 100);
    ASSERT_TRUE(record->lastFired);
    EXPECT_EQ(toMillis(*record->lastFired), toMillis(at(8, 0, 0)));

    service.release();
    EXPECT_FALSE(lockHolderContent(ringerLockPath(bells)));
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
    const std::string bells = dir / "tnfile.ini";
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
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
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);

    RingerLock window(bells, RingerRole::Window, ::getpid());
    EXPECT_FALSE(window.tryAcquire());
    const auto holder = lockHolderContent(ringerLockPath(bells));
    ASSERT_TRUE(holder);
    EXPECT_EQ(parseRingerRecord(*holder)->pid, child);

    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_FALSE(lockHolderContent(ringerLockPath(bells)));
    ASSERT_TRUE(window.tryAcquire());
    EXPECT_EQ(toMillis(*window.previousLastFired()), toMillis(at(9, 30, 0)));
}

TEST(RingerLockTest, ALockFileThatCannotBeCreatedLeavesTheProcessRingingUnguarded) {
    TempFolder dir;
    RingerLock ringer(dir / "missing-folder/tnfile.ini", RingerRole::Window, 1);
    EXPECT_TRUE(ringer.tryAcquire());
    EXPECT_TRUE(ringer.unguarded());
    EXPECT_NE(ringer.problem().find("missing-folder/tnfile.ini.ringer"), std::string::npos);
}

TEST(RingerLockTest, RecordsAreReadBackAndDamagedOnesRefused) {
    const RingerRecord service{RingerRole::Service, 42, at(8, 0, 0, 250)};
    const auto back = parseRingerRecord(formatRingerRecord(service));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->role, RingerRole::Service);
    EXPECT_EQ(back->pid, 42);
    EXPECT_EQ(toMillis(*back->lastFired), toMillis(at(8, 0, 0, 250)));
    EXPECT_EQ(formatRingerRecord({RingerRole::Window, 7, std::nullopt}), "window 7 -\n");
    // A longer old text left behind a shorter new one is ignored after the first line.
    EXPECT_TRUE(parseRingerRecord("window 7 -\n 123456789\n"));

    for (const char* damaged : {"", "service", "service 12", "daemon 12 -", "service x -",
                                "service 0 -", "service 12 soon", "service 12 - extra"}) {
        EXPECT_FALSE(parseRingerRecord(damaged)) << damaged;
    }
}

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
