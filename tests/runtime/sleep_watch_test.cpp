// SPDX-License-Identifier: GPL-3.0-or-later
// Resume and clock steps, from logind's signal on a private bus and from the clocks alone.
#include "runtime/sleep_watch.h"
#include "support/logind_stand_in.h"

#include <QDBusConnection>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace tintora {
namespace {

// Clocks that move only when the test says.
struct ScriptedClocks {
    // All three clocks start equal in step, so any later gap between them comes from `sleep` or a
    // direct edit of `now`.
    ClockReadings now{1000, 1000, 1'700'000'000'000};
    void pass(std::int64_t ms) { now = {now.monotonic + ms, now.boottime + ms, now.realtime + ms}; }
    // Only boottime and realtime move here, as across a suspend; monotonic stands still, so
    // boottime gains on it by exactly `ms`.
    void sleep(std::int64_t ms) {
        now.boottime += ms;
        now.realtime += ms;
    }
    // The lambda captures `this`, so the fixture's clocks must outlive any `SleepWatch` given this
    // reader.
    std::function<ClockReadings()> reader() {
        return [this] { return now; };
    }
};

class SleepWatchTest : public ::testing::Test {
protected:
    // Drops the named connection so the next test can connect under the same name to its own fresh
    // bus.
    void TearDown() override { QDBusConnection::disconnectFromBus(QStringLiteral("watcher")); }

    void startBus() { ASSERT_EQ(logind.start(), ""); }
    void announce(bool start) { ASSERT_TRUE(logind.announce(start)); }
    QDBusConnection watcherBus() {
        return QDBusConnection::connectToBus(logind.address(), QStringLiteral("watcher"));
    }

    test::LogindStandIn logind;
    ScriptedClocks clocks;
};

TEST_F(SleepWatchTest, LogindsSignalReportsTheResumeOnce) {
    startBus();
    SleepWatch watch(watcherBus(), clocks.reader());
    ASSERT_TRUE(watch.listensToLogind());
    QSignalSpy suspending(&watch, &SleepWatch::suspending);
    QSignalSpy resumed(&watch, &SleepWatch::resumed);

    announce(true);
    ASSERT_TRUE(suspending.wait(5000));
    clocks.sleep(600'000);
    clocks.pass(50);
    announce(false);
    ASSERT_TRUE(resumed.wait(5000));
    // `pass(50)` moves every clock alike, so the reported length stays the slept 600000 ms.
    EXPECT_EQ(resumed.takeFirst().at(0).toLongLong(), 600'000);

    clocks.pass(1000);
    watch.check(); // the clocks show the same sleep: not reported twice
    EXPECT_EQ(resumed.count(), 0);
}

TEST_F(SleepWatchTest, WithoutLogindTheClocksTellSleepsAndSteps) {
    // A connection under a name never connected, so the watch cannot reach logind and has only the
    // clocks to go on.
    SleepWatch watch(QDBusConnection(QStringLiteral("none")), clocks.reader());
    EXPECT_FALSE(watch.listensToLogind());
    QSignalSpy resumed(&watch, &SleepWatch::resumed);
    QSignalSpy stepped(&watch, &SleepWatch::clockStepped);

    clocks.pass(1000);
    watch.check();
    clocks.sleep(3'600'000);
    clocks.pass(1000);
    // Boottime gained 3601000 ms against monotonic's 1000 ms: one sleep of 3600000 ms.
    watch.check();
    clocks.pass(1000);
    // Monotonic and realtime both gain 1000 ms, then realtime alone drops 3600000 ms, a step of
    // -3600000 with no sleep.
    clocks.now.realtime -= 3'600'000;
    watch.check();

    ASSERT_EQ(resumed.count(), 1);
    EXPECT_EQ(resumed.at(0).at(0).toLongLong(), 3'600'000);
    ASSERT_EQ(stepped.count(), 1);
    EXPECT_EQ(stepped.at(0).at(0).toLongLong(), -3'600'000);
}

} // namespace
} // namespace tintora
