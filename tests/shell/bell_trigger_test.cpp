// The bell trigger's decisions on a fake clock with the real schedule builder.
#include "core/bell_trigger.h"
#include "core/schedule_builder.h"
#include "core/schedule_test_support.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace tintora::test {
namespace {

// Records what reaches the ringer and what the trigger shows its listeners.
class RecordingRinger final : public BellRinger, public TriggerListener, public LogSink {
public:
    // Records each prepared bell with the moment it was prepared for, so tests can check both.
    void prepare(const RingingBell& bell, TDateTime moment) override {
        prepared.push_back(bell.number);
        preparedMoments.push_back(moment);
    }
    // Records the bell before throwing, so a failing bell still shows in rung and rungFiles.
    void ring(const RingingBell& bell) override {
        rung.push_back(bell.number);
        rungFiles.push_back(bell.sound.wavfile);
        // The default 0 matches no bell here, since these tests number their bells from 1.
        if (bell.number == failingBell) {
            throw std::runtime_error("device busy");
        }
    }
    void stop() override {}
    // Tests set this to stand for a bell that is still sounding, during which the trigger leaves
    // the status line alone.
    bool bellActive() const override { return active; }
    void addListener(RingerListener&) override {}
    void removeListener(RingerListener&) override {}

    void statusLineChanged(const std::string& text) override { status.push_back(text); }
    void scheduleRebuilt() override { ++rebuilds; }
    void WriteLog(const std::string& text) override { log.push_back(text); }

    bool active = false;
    int failingBell = 0;
    std::vector<std::string> status;
    std::vector<std::int32_t> rung;
    std::vector<std::string> rungFiles;
    std::vector<std::string> log;
    std::vector<std::int32_t> prepared;
    std::vector<TDateTime> preparedMoments;
    int rebuilds = 0;
};

class BellTriggerTest : public ::testing::Test {
protected:
    // The schedule is built from the fake clock's current time, so each test calls setNow before
    // setBells.
    void setBells(std::initializer_list<AlRec> bells) {
        tables = tablesWith(bells);
        BuildSchedule(tables, scheduleClock);
    }
    // TDateTime counts days, so milliseconds are turned into a fraction of a day. For example, 400
    // ms adds 400 / 86,400,000, about 4.63e-6 days.
    void setNow(TDateTime moment, int millis = 0) { clock.set(moment + millis / 86'400'000.0); }
    // The tests treat the entry at index 1 of AlarmSched as the next one due.
    TDateTime firstEntry() const { return tables.AlarmSched[1].altime; }

    FakeClock clock;
    ScheduleClock scheduleClock{clock};
    BellTables tables;
    RecordingRinger view;
    // Declared after the clock, the schedule clock, the tables and the recorder, so all exist when
    // the trigger is built. The recorder serves as both its ringer and its log sink.
    BellTrigger trigger{tables, clock, scheduleClock, view, view, true};
    BellTriggerTest() { trigger.addListener(view); }
};

TEST_F(BellTriggerTest, FiresAtTheMomentNeverBefore) {
    const TDateTime eight = at(2025, 1, 15, 8);
    setNow(at(2025, 1, 15, 7, 59, 59));
    setBells({daily(1, encodeDate(2025, 1, 1), encodeTime(8, 0, 0))});

    clock.set(fromMillis(toMillis(eight) - 1));
    trigger.tick();
    EXPECT_TRUE(view.rung.empty());
    // One millisecond before eight, nothing rings and the first entry is 1 ms away.
    EXPECT_EQ(*trigger.millisUntilFirstDue(), 1);

    clock.set(eight);
    trigger.tick();
    EXPECT_EQ(view.rung, std::vector<std::int32_t>{1});
    EXPECT_EQ(view.rebuilds, 1);
    // Fired on its exact millisecond: the rebuild starts after it, so it does not come back.
    EXPECT_EQ(iso(firstEntry()), "2025-01-16 08:00:00");
    trigger.tick();
    EXPECT_EQ(view.rung.size(), 1u);
}

// After a firing, even a rebuild with the clock set back 30 s does not bring the fired 8:00 back.
// The first entry stays on the next day.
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

// Bell 1 is due at 9:00, and bells 2 and 3 both at 8:00. At 8:00:00.400 one tick rings both 8:00
// bells in bell order, each with its own file, and 9:00 becomes the next entry.
TEST_F(BellTriggerTest, EqualMomentsFireInBellOrderInOneTick) {
    setNow(at(2025, 1, 15, 7));
    AlRec second = daily(1, encodeDate(2025, 1, 1), encodeTime(8, 0, 0));
    second.mu.wavfile = "/sounds/second.wav";
    AlRec third = second;
    third.mu.wavfile = "/sounds/third.mp3";
    setBells({daily(1, encodeDate(2025, 1, 1), encodeTime(9, 0, 0)), second, third});
    setNow(at(2025, 1, 15, 8), 400);
    trigger.tick();
    EXPECT_EQ(view.rung, (std::vector<std::int32_t>{2, 3}));
    EXPECT_EQ(view.rungFiles,
              (std::vector<std::string>{"/sounds/second.wav", "/sounds/third.mp3"}));
    EXPECT_EQ(iso(firstEntry()), "2025-01-15 09:00:00");
}

// Seven entries, from 8:00 to 8:06, are all overdue at 9:00. Bells 1 to 6 ring, the seventh is
// dropped, and the schedule moves to the next day. A second tick rings nothing more.
TEST_F(BellTriggerTest, AtMostSixOverdueEntriesFireAndTheRestAreDropped) {
    setNow(at(2025, 1, 15, 7));
    std::initializer_list<AlRec> seven = {daily(1, encodeDate(2025, 1, 1), encodeTime(8, 0, 0)),
                                          daily(1, encodeDate(2025, 1, 1), encodeTime(8, 1, 0)),
                                          daily(1, encodeDate(2025, 1, 1), encodeTime(8, 2, 0)),
                                          daily(1, encodeDate(2025, 1, 1), encodeTime(8, 3, 0)),
                                          daily(1, encodeDate(2025, 1, 1), encodeTime(8, 4, 0)),
                                          daily(1, encodeDate(2025, 1, 1), encodeTime(8, 5, 0)),
                                          daily(1, encodeDate(2025, 1, 1), encodeTime(8, 6, 0))};
    setBells(seven);
    setNow(at(2025, 1, 15, 9)); // back from stand-by
    trigger.tick();
    EXPECT_EQ(view.rung, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(iso(firstEntry()), "2025-01-16 08:00:00");
    trigger.tick();
    EXPECT_EQ(view.rung.size(), 6u);
}

// Bell 1 throws when rung. The error is logged as "Error playing sound: " followed by its message,
// bell 2 still rings, and the schedule is rebuilt once.
TEST_F(BellTriggerTest, AFailingHandOverDoesNotStopTheOthers) {
    setNow(at(2025, 1, 15, 7));
    setBells({daily(1, encodeDate(2025, 1, 1), encodeTime(8, 0, 0)),
              daily(1, encodeDate(2025, 1, 1), encodeTime(8, 0, 0))});
    view.failingBell = 1;
    setNow(at(2025, 1, 15, 8));
    trigger.tick();
    EXPECT_EQ(view.rung, (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(view.log, std::vector<std::string>{"Error playing sound: device busy"});
    EXPECT_EQ(view.rebuilds, 1);
}

TEST_F(BellTriggerTest, StatusLineShowsTimeAndNextBellUnlessABellSounds) {
    setNow(at(2025, 1, 15, 7));
    setBells({daily(1, encodeDate(2025, 1, 1), encodeTime(8, 0, 0))});
    setNow(at(2025, 1, 15, 7, 58, 3));
    trigger.tick();
    ASSERT_EQ(view.status.size(), 1u);
    EXPECT_EQ(view.status.back(), "Current Time: 7:58:03am    Next Bell Time: 1/15/2025 8:00:00am");

    view.active = true;
    trigger.tick();
    // While a bell is active, the tick adds no status line.
    EXPECT_EQ(view.status.size(), 1u);
}

// Hours are on a 12-hour clock without a leading zero, so 13:05:09 shows as 1:05:09pm. With false,
// the date reads day first (15/1/2025), whereas the fixture's trigger shows 1/15/2025.
TEST(TriggerStatusLine, Formats) {
    const TDateTime next = at(2025, 1, 15, 8);
    EXPECT_EQ(triggerStatusLine(encodeTime(7, 58, 3), next, false),
              "Current Time: 7:58:03am    Next Bell Time: 15/1/2025 8:00:00am");
    EXPECT_EQ(triggerStatusLine(encodeTime(13, 5, 9), std::nullopt, true),
              "Current Time: 1:05:09pm    Next Bell Time: No events scheduled");
}

// With an empty schedule, millisUntilFirstDue is empty and nothing is rebuilt.
TEST_F(BellTriggerTest, WithoutEntriesOnlyTheStatusLineChanges) {
    setNow(at(2025, 1, 15, 7));
    setBells({});
    trigger.tick();
    EXPECT_EQ(view.status, std::vector<std::string>{
                               "Current Time: 7:00:00am    Next Bell Time: No events scheduled"});
    EXPECT_FALSE(trigger.millisUntilFirstDue());
    EXPECT_EQ(view.rebuilds, 0);
}

// Six seconds ahead nothing is prepared, and four seconds ahead bell 1 is prepared. The repeated
// tick does not prepare it again, and its moment is the entry's own time. When bell 1 fires, bell
// 2 is 4 s ahead and is prepared in that same tick.
TEST_F(BellTriggerTest, TheNextSoundIsPreparedOnceAFewSecondsAhead) {
    setNow(at(2025, 1, 15, 7));
    setBells({daily(1, encodeDate(2025, 1, 1), encodeTime(8, 0, 0)),
              daily(1, encodeDate(2025, 1, 1), encodeTime(8, 0, 4))});
    setNow(at(2025, 1, 15, 7, 59, 54));
    trigger.tick();
    EXPECT_TRUE(view.prepared.empty());
    setNow(at(2025, 1, 15, 7, 59, 56));
    trigger.tick();
    trigger.tick();
    EXPECT_EQ(view.prepared, std::vector<std::int32_t>{1});
    EXPECT_EQ(view.preparedMoments, std::vector<TDateTime>{firstEntry()});
    setNow(at(2025, 1, 15, 8));
    trigger.tick(); // fires bell 1; bell 2 is 4 s ahead
    EXPECT_EQ(view.prepared, (std::vector<std::int32_t>{1, 2}));
}

} // namespace
} // namespace tintora::test
