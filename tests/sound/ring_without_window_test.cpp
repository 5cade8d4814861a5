// SPDX-License-Identifier: GPL-3.0-or-later
// A bell goes from the schedule through the trigger to the player with no window at all.
#include "core/bell_trigger.h"
#include "core/schedule_test_support.h"
#include "player_recorders.h"
#include "shell/shell_fixture.h"
#include "sound/bell_player.h"
#include "support/fake_audio_backend.h"
#include "support/recording_log.h"

#include <gtest/gtest.h>

namespace tintora::test {
namespace {

// Keeps every status line the trigger sends and counts schedule rebuilds, so the test can see when
// each one happens.
class RecordingTriggerListener final : public TriggerListener {
public:
    void statusLineChanged(const std::string& text) override { status.push_back(text); }
    void scheduleRebuilt() override { ++rebuilds; }
    std::vector<std::string> status;
    int rebuilds = 0;
};

TEST(RingWithoutAWindow, TheTriggerRingsTheDueBellAndTheStatusLineWaitsForItsEnd) {
    TempFolder dir;
    const std::string path = dir / "bell.wav";
    writeFile(path, "sound");
    // The clock starts two seconds before the bell's 8:00 time of day.
    FakeClock clock{at(2025, 1, 15, 7, 59, 58)};
    ScheduleClock scheduleClock{clock};
    AlRec bell = daily(1, encodeDate(2025, 1, 1), encodeTime(8, 0, 0));
    bell.mu.wavfile = path;
    BellTables tables = tablesWith({bell});
    BuildSchedule(tables, scheduleClock);

    FakeEventLoop loop;
    FakeAudioBackend audio{loop};
    RecordingLog log;
    sound::BellPlayer player{audio, log};
    BellTrigger trigger{tables, clock, scheduleClock, player, log, true};
    RecordingTriggerListener listener;
    trigger.addListener(listener);

    // Two seconds ahead, one tick only prepares the media and posts the first status line.
    trigger.tick(); // two seconds ahead: the sound is loaded
    EXPECT_EQ(audio.calls, std::vector<std::string>{"prepare media " + path});
    EXPECT_EQ(listener.status.size(), 1u);

    clock.set(at(2025, 1, 15, 8));
    // At the bell time the tick opens and plays the prepared media, logs one line and rebuilds the
    // schedule once.
    trigger.tick();
    EXPECT_EQ(audio.calls, (std::vector<std::string>{"prepare media " + path, "media open " + path,
                                                     "media play"}));
    EXPECT_EQ(log.lines, std::vector<std::string>{"Playing scheduled event - Sound File: " + path});
    EXPECT_TRUE(player.bellActive());
    EXPECT_EQ(player.currentBell(), 1);
    EXPECT_EQ(listener.rebuilds, 1);
    trigger.tick();
    EXPECT_EQ(listener.status.size(), 1u); // the stop control shows: the status line waits

    // The first run drains queued events; endMediaPlay then simulates the end of playback, and the
    // second run delivers what that end posted, after which the player is no longer active.
    loop.run();
    audio.endMediaPlay();
    loop.run();
    EXPECT_FALSE(player.bellActive());
    // Only after the bell has ended does a tick add the second status line, which names the next
    // day's bell.
    trigger.tick();
    ASSERT_EQ(listener.status.size(), 2u);
    EXPECT_EQ(listener.status.back(),
              "Next Bell Time: 1/16/2025 8:00:00am    Current Time: 8:00:00am");
}

} // namespace
} // namespace tintora::test
