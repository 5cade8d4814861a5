// SPDX-License-Identifier: GPL-3.0-or-later
// The bell trigger's decisions on a fake clock with the real schedule builder.
#include "core/bell_trigger.h"
#include "core/schedule_builder.h"
#include "core/schedule_test_support.h"
#include "support/fake_clock.h"
#include "support/recording_log.h"
#include "support/recording_ringer.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <stdexcept>

namespace tintora::test {
namespace {

// Records what the trigger shows its listeners.
class RecordingListener final : public TriggerListener {
public:
    // Keeps every status text in order and counts the rebuild notices.
    void statusLineChanged(const std::string& text) override { status.push_back(text); }
    void scheduleRebuilt() override { ++rebuilds; }

    std::vector<std::string> status;
    int rebuilds = 0;
};

class BellTriggerTest : public ::testing::Test {
protected:
    // Builds through scheduleClock, the same object the trigger is given, so the trigger and these
    // builds share it.
    void setBells(std::initializer_list<AlRec> bells) {
        tables = tablesWith(bells);
        BuildSchedule(tables, scheduleClock);
    }
    // TDateTime counts days, so milliseconds are added as a fraction of the 86'400'000 ms in a
    // day; 400 ms becomes 400 / 86'400'000 of a day.
    void setNow(TDateTime moment, int millis = 0) { clock.set(moment + millis / 86'400'000.0); }
    // Schedule entries are 1-based, so this is the moment due next.
    TDateTime firstEntry() const { return tables.AlarmSched[1].altime; }

    FakeClock clock;
    ScheduleClock scheduleClock{clock};
    BellTables tables;
    RecordingRinger ringer{clock};
    RecordingLog log;
    RecordingListener view;
    // Declared last so every member it takes a reference to is already built; the constructor body
    // then adds view as a listener.
    BellTrigger trigger{tables, clock, scheduleClock, ringer, log, true};
    BellTriggerTest() { trigger.addListener(view); }
};

// Daily bells named "B1".. at the given times of day.
std::vector<AlRec> namedBells(std::initializer_list<TDateTime> times) {
    // Names follow the count after each push_back, so the first bell is B1 and the seventh B7. All
    // are daily from the same start date.
    std::vector<AlRec> bells;
    for (const TDateTime time : times) {
        bells.push_back(daily(1, encodeDate(2025, 1, 1), time));
        bells.back().alname = "B" + std::to_string(bells.size());
    }
    return bells;
}

TEST_F(BellTriggerTest, FiresAtTheMomentNeverBefore) {
    const TDateTime eight = at(2025, 1, 15, 8);
    setNow(at(2025, 1, 15, 7, 59, 59));
    setBells({daily(1, encodeDate(2025, 1, 1), encodeTime(8, 0, 0))});

    // One millisecond early nothing rings, and millisUntilFirstDue reports the 1 ms left.
    clock.set(fromMillis(toMillis(eight) - 1));
    trigger.tick();
    EXPECT_TRUE(ringer.rung.empty());
    EXPECT_EQ(*trigger.millisUntilFirstDue(), 1);

    // At the exact millisecond, bell 1 rings and the trigger tells its listener of exactly one
    // rebuild.
    clock.set(eight);
    trigger.tick();
    EXPECT_EQ(ringer.rungNumbers(), std::vector<std::int32_t>{1});
    EXPECT_EQ(view.rebuilds, 1);
    // Fired on its exact millisecond: the rebuild starts after it, so it does not come back.
    EXPECT_EQ(iso(firstEntry()), "2025-01-16 08:00:00");
    trigger.tick();
    EXPECT_EQ(ringer.rung.size(), 1u);
}

// After 08:00 fires, the clock goes back to 07:59:30 and a separate build runs through the shared
// scheduleClock. Its first entry must still be the next day, or 08:00 would ring a second time.
TEST_F(BellTriggerTest, EveryScheduleBuildAfterAFiringStartsAfterTheFiredMoment) {
    setNow(at(2025, 1, 15, 7, 59));
    setBells({daily(1, encodeDate(2025, 1, 1), encodeTime(8, 0, 0))});
    setNow(at(2025, 1, 15, 8));
    trigger.tick();
    // A change in the same millisecond (or after the clock was set back) rebuilds too.
    setNow(at(2025, 1, 15, 7, 59, 30));
    BuildSchedule(tables, scheduleClock);
    EXPECT_EQ(iso(firstEntry()), "2025-01-16 08:00:00");
}

// Bell 1 is at 09:00 while bells 2 and 3 share 08:00. One tick at 08:00:00.400 must ring 2 then 3,
// each with its own sound file, leaving bell 1 at 09:00 as the next entry.
TEST_F(BellTriggerTest, EqualMomentsFireInBellOrderInOneTick) {
    setNow(at(2025, 1, 15, 7));
    AlRec second = daily(1, encodeDate(2025, 1, 1), encodeTime(8, 0, 0));
    second.mu.wavfile = "/sounds/second.wav";
    AlRec third = second;
    third.mu.wavfile = "/sounds/third.mp3";
    setBells({daily(1, encodeDate(2025, 1, 1), encodeTime(9, 0, 0)), second, third});
    setNow(at(2025, 1, 15, 8), 400);
    trigger.tick();
    EXPECT_EQ(ringer.rungNumbers(), (std::vector<std::int32_t>{2, 3}));
    std::vector<std::string> rungFiles;
    for (const auto& r : ringer.rung) {
        rungFiles.push_back(r.bell.sound.wavfile);
    }
    EXPECT_EQ(rungFiles, (std::vector<std::string>{"/sounds/second.wav", "/sounds/third.mp3"}));
    EXPECT_EQ(iso(firstEntry()), "2025-01-15 09:00:00");
}

// At 08:06 the seven bells are overdue by 360, 340, 320, 310, 301, 300 and 60 s. With no limit the
// first six ring and B7 is logged. With a 300 s limit B1-B5 exceed it and are logged, while B6 at
// exactly 300 s and B7 still ring.
TEST_F(BellTriggerTest, OverdueBellsBeyondSixOrBeyondTheLimitAreLoggedAsMissed) {
    const struct {
        const char* what;
        std::int64_t limitSeconds;
        std::vector<std::int32_t> rung;
        std::vector<std::string> logged;
    } cases[] = {
        {"no limit: six ring at once",
         0,
         {1, 2, 3, 4, 5, 6},
         {"Missed scheduled event - B7: more than 6 bells were overdue at once"}},
        {"limit 300 s: the two within it ring",
         300,
         {6, 7},
         {"Missed scheduled event - B1: overdue by 360 s, beyond the limit of 300 s",
          "Missed scheduled event - B2: overdue by 340 s, beyond the limit of 300 s",
          "Missed scheduled event - B3: overdue by 320 s, beyond the limit of 300 s",
          "Missed scheduled event - B4: overdue by 310 s, beyond the limit of 300 s",
          "Missed scheduled event - B5: overdue by 301 s, beyond the limit of 300 s"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ringer.rung.clear();
        log.lines.clear();
        setNow(at(2025, 1, 15, 7));
        tables = tablesWith(namedBells(
            {encodeTime(8, 0, 0), encodeTime(8, 0, 20), encodeTime(8, 0, 40), encodeTime(8, 0, 50),
             encodeTime(8, 0, 59), encodeTime(8, 1, 0), encodeTime(8, 5, 0)}));
        // A fresh ScheduleClock and trigger for each case keep the previous case's firings from
        // affecting this case's schedule.
        ScheduleClock fresh(clock);
        BuildSchedule(tables, fresh);
        BellTrigger t(tables, clock, fresh, ringer, log, true);
        t.setMissedBellLimit(c.limitSeconds);
        setNow(at(2025, 1, 15, 8, 6)); // back from stand-by
        t.tick();
        EXPECT_EQ(ringer.rungNumbers(), c.rung);
        EXPECT_EQ(log.lines, c.logged);
        EXPECT_EQ(iso(firstEntry()), "2025-01-16 08:00:00");
        // A second tick rings nothing more, so the missed bells are not merely postponed.
        t.tick();
        EXPECT_EQ(ringer.rungNumbers(), c.rung);
    }
}

// A hand-over that takes 1.5 s: the bells due meanwhile ring at the next check, late but not
// lost, and nothing rings twice.
TEST_F(BellTriggerTest, BellsDueDuringASlowHandOverRingAtTheNextCheck) {
    setNow(at(2025, 1, 15, 7, 59));
    std::vector<AlRec> bells;
    for (int s = 0; s < 5; ++s) {
        bells.push_back(daily(1, encodeDate(2025, 1, 1), encodeTime(8, 0, s)));
    }
    tables = tablesWith(bells);
    BuildSchedule(tables, scheduleClock);
    std::vector<std::int64_t> lateness;
    // Lateness is measured against each bell's due moment, n - 1 seconds after 08:00 for bell n.
    // Ringing bell 1 moves the clock on 1.5 s to act as the stall.
    ringer.onRing = [&](const RingingBell& bell) {
        lateness.push_back(toMillis(clock.now()) -
                           toMillis(at(2025, 1, 15, 8, 0, bell.number - 1)));
        if (bell.number == 1) {
            clock.set(fromMillis(toMillis(clock.now()) + 1500)); // the stall
        }
    };
    setNow(at(2025, 1, 15, 8));
    // After the stall the clock reads 08:00:01.5, and the loop adds a second before the next
    // check. All five bells must ring once with nothing logged as missed, and the worst lateness
    // must stay within 2500 ms.
    for (int i = 0; i < 8; ++i) { // the timer counts its second from the end of each check
        trigger.tick();
        clock.set(fromMillis(toMillis(clock.now()) + 1000));
    }
    EXPECT_EQ(ringer.rungNumbers(), (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(log.lines.empty());
    const std::int64_t worst = *std::max_element(lateness.begin(), lateness.end());
    // The worst lateness goes into the test report as a property and is printed to the console.
    RecordProperty("worst_lateness_ms", static_cast<int>(worst));
    std::printf("worst lateness after a 1.5 s hand-over: %lld ms\n", static_cast<long long>(worst));
    EXPECT_LE(worst, 2500);
}

// The tick at 07:59:59.500 finds nothing due. Bell 1 then falls due at 08:00, and a rebuild at
// 08:00:00.300 runs before the next check. The tick at .500 must still ring bell 1, so that
// rebuild may not drop the unfired entry.
TEST_F(BellTriggerTest, AChangeBetweenChecksKeepsABellThatFellDueMeanwhile) {
    setNow(at(2025, 1, 15, 7, 59, 59), 500);
    setBells({daily(1, encodeDate(2025, 1, 1), encodeTime(8, 0, 0))});
    trigger.tick();
    setNow(at(2025, 1, 15, 8), 300);
    BuildSchedule(tables, scheduleClock); // a bell switched on or edited
    setNow(at(2025, 1, 15, 8), 500);
    trigger.tick();
    EXPECT_EQ(ringer.rungNumbers(), std::vector<std::int32_t>{1});
}

// Bell 1's hand-over throws. The trigger must log the error and a missed event, go on to ring bell
// 2 in the same tick and still rebuild once.
TEST_F(BellTriggerTest, AFailingHandOverDoesNotStopTheOthers) {
    setNow(at(2025, 1, 15, 7));
    setBells({daily(1, encodeDate(2025, 1, 1), encodeTime(8, 0, 0)),
              daily(1, encodeDate(2025, 1, 1), encodeTime(8, 0, 0))});
    ringer.onRing = [](const RingingBell& bell) {
        if (bell.number == 1) {
            throw std::runtime_error("device busy");
        }
    };
    setNow(at(2025, 1, 15, 8));
    trigger.tick();
    EXPECT_EQ(ringer.rungNumbers(), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "Error playing sound: device busy",
                             "Missed scheduled event - bell: sound failure: device busy"}));
    EXPECT_EQ(view.rebuilds, 1);
}

// A tick with nothing due posts one status line. Once the ringer reports a bell sounding, a tick
// posts no new line.
TEST_F(BellTriggerTest, StatusLineShowsTimeAndNextBellUnlessABellSounds) {
    setNow(at(2025, 1, 15, 7));
    setBells({daily(1, encodeDate(2025, 1, 1), encodeTime(8, 0, 0))});
    setNow(at(2025, 1, 15, 7, 58, 3));
    trigger.tick();
    ASSERT_EQ(view.status.size(), 1u);
    EXPECT_EQ(view.status.back(), "Next Bell Time: 1/15/2025 8:00:00am    Current Time: 7:58:03am");

    ringer.active = true;
    trigger.tick();
    EXPECT_EQ(view.status.size(), 1u);
}

// The last argument picks the date order: false here puts the day before the month, unlike the
// fixture's trigger output. With no next bell the line says that no events are scheduled, and
// times use a 12-hour clock with am or pm.
TEST(TriggerStatusLine, Formats) {
    const TDateTime next = at(2025, 1, 15, 8);
    EXPECT_EQ(triggerStatusLine(encodeTime(7, 58, 3), next, false),
              "Next Bell Time: 15/1/2025 8:00:00am    Current Time: 7:58:03am");
    EXPECT_EQ(triggerStatusLine(encodeTime(13, 5, 9), std::nullopt, true),
              "Next Bell Time: No events scheduled    Current Time: 1:05:09pm");
}

// With no entries a tick only posts the status line: millisUntilFirstDue gives an empty optional
// and nothing is rebuilt.
TEST_F(BellTriggerTest, WithoutEntriesOnlyTheStatusLineChanges) {
    setNow(at(2025, 1, 15, 7));
    setBells({});
    trigger.tick();
    EXPECT_EQ(view.status, std::vector<std::string>{
                               "Next Bell Time: No events scheduled    Current Time: 7:00:00am"});
    EXPECT_FALSE(trigger.millisUntilFirstDue());
    EXPECT_EQ(view.rebuilds, 0);
}

// The bells are at 08:00:00 and 08:00:04. At 6 s ahead nothing is prepared; at 4 s ahead bell 1 is
// prepared for its scheduled moment, once even over two ticks. Firing bell 1 at 08:00 brings bell
// 2 within 4 s, so it is prepared then.
TEST_F(BellTriggerTest, TheNextSoundIsPreparedOnceAFewSecondsAhead) {
    setNow(at(2025, 1, 15, 7));
    setBells({daily(1, encodeDate(2025, 1, 1), encodeTime(8, 0, 0)),
              daily(1, encodeDate(2025, 1, 1), encodeTime(8, 0, 4))});
    setNow(at(2025, 1, 15, 7, 59, 54));
    trigger.tick();
    EXPECT_TRUE(ringer.prepared.empty());
    setNow(at(2025, 1, 15, 7, 59, 56));
    trigger.tick();
    trigger.tick();
    ASSERT_EQ(ringer.preparedNumbers(), std::vector<std::int32_t>{1});
    EXPECT_EQ(ringer.prepared[0].moment, firstEntry());
    setNow(at(2025, 1, 15, 8));
    trigger.tick(); // fires bell 1; bell 2 is 4 s ahead
    EXPECT_EQ(ringer.preparedNumbers(), (std::vector<std::int32_t>{1, 2}));
}

} // namespace
} // namespace tintora::test
