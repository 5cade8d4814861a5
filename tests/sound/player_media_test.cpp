// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the player's media path: once, stop, cut-off by a new bell, repeated MP3, prepared
#include "core/clock.h"
#include "player_fixture.h"
#include "sink_recorder.h"

#include <QElapsedTimer>
#include <algorithm>

namespace tintora::test {
namespace {

using MediaPlayerPath = PlayerTest;

// A 1 s WAV on the default output must be heard on office in one burst of about 1 s, with nothing
// on bell_a. At the end the control is hidden, disabled and without a caption.
TEST_F(MediaPlayerPath, PlaysOnceOnTheDefaultOutputAndEndsTheDisplayAtTheEnd) {
    const std::string file = files().tone("once.wav", 1.0);
    SinkRecorder office("office");
    SinkRecorder bellA("bell_a");
    office.start();
    bellA.start();
    ring(bellSound(file));
    // Checked right after ring, before events are processed, so the control is enabled
    // synchronously.
    EXPECT_TRUE(display.enabled);
    ASSERT_TRUE(waitIdle());
    const SinkSound heard = office.finish();
    EXPECT_NEAR(heard.audibleSeconds(), 1.0, 0.3);
    EXPECT_EQ(heard.bursts(), 1);
    EXPECT_TRUE(bellA.finish().silent());
    EXPECT_TRUE(display.ended());
    EXPECT_EQ(display.caption, "");
    EXPECT_FALSE(display.enabled);
    EXPECT_EQ(log.lines, startLines(file));
}

// On the media path stop ends the display at once, before waitIdle; the dedicated path waits for
// its poll instead.
TEST_F(MediaPlayerPath, StopSilencesTheBellAndEndsTheDisplay) {
    const std::string file = files().tone("long.mp3", 6.0);
    SinkRecorder office("office");
    office.start();
    const SndRec sound = bellSound(file);
    ring(sound);
    QTest::qWait(1500);
    stop();
    EXPECT_TRUE(display.ended());
    EXPECT_EQ(display.caption, "");
    ASSERT_TRUE(waitIdle());
    // Waiting another 1.5 s lets any sound after the stop be recorded. Under 3 s shows that the 6
    // s file was cut.
    QTest::qWait(1500);
    EXPECT_LT(office.finish().audibleSeconds(), 3.0);
}

// The second bell comes 1 s into a 6 s first bell. 300 ms later the display must still be shown,
// because it now belongs to the new bell until that file ends.
TEST_F(MediaPlayerPath, ANewBellCutsOffTheOneThatPlaysAndTheDisplayEndsWithTheNewOne) {
    const std::string first = files().tone("first.wav", 6.0);
    const std::string second = files().tone("second.mp3", 1.0);
    SinkRecorder office("office");
    office.start();
    ring(bellSound(first));
    QTest::qWait(1000);
    ring(bellSound(second));
    // The open report of the new file passes the latch; the display stays until its end.
    QTest::qWait(300);
    EXPECT_TRUE(display.visible);
    ASSERT_TRUE(waitIdle());
    EXPECT_TRUE(display.ended());
    EXPECT_LT(office.finish().audibleSeconds(), 3.5);
    // Two lines, one start line per bell, with no restart notice on this path.
    EXPECT_EQ(log.lines.size(), 2u);
}

// A 1 s MP3 repeated for 4 s must loop in the Mp3Repeat state. Between 2.2 and 4.6 s of sound with
// at least two bursts means it restarted, leaving gaps unlike the dedicated path.
TEST_F(MediaPlayerPath, RepeatedMp3ShorterThanItsTimeStartsAgainUntilTheTimerEndsIt) {
    const std::string file = files().tone("short.Mp3", 1.0);
    SinkRecorder office("office");
    office.start();
    ring(bellSound(file, SndTypes::RepeatM, 4));
    EXPECT_EQ(player.state(), sound::PlayerState::Mp3Repeat);
    // The stop control stays while the file plays again and again.
    QTest::qWait(2500);
    EXPECT_TRUE(display.visible);
    EXPECT_TRUE(display.enabled);
    ASSERT_TRUE(waitIdle());
    const SinkSound heard = office.finish();
    EXPECT_GE(heard.audibleSeconds(), 2.2);
    EXPECT_LE(heard.audibleSeconds(), 4.6);
    EXPECT_GE(heard.bursts(0.02), 2);
    // mp3timer enables Play only; the report of its stop then ends the display.
    EXPECT_TRUE(display.ended());
    EXPECT_EQ(display.caption, "");
    EXPECT_FALSE(display.enabled);
    EXPECT_EQ(log.lines, startLines(file));
}

// An 8 s MP3 with a 2 s repeat time must be cut by the timer, giving between 1.0 and 3.5 s of
// sound.
TEST_F(MediaPlayerPath, RepeatedMp3LongerThanItsTimeIsCutOff) {
    const std::string file = files().tone("long.mp3", 8.0);
    SinkRecorder office("office");
    office.start();
    ring(bellSound(file, SndTypes::RepeatM, 2));
    ASSERT_TRUE(waitIdle());
    QTest::qWait(500);
    const SinkSound heard = office.finish();
    EXPECT_GE(heard.audibleSeconds(), 1.0);
    EXPECT_LE(heard.audibleSeconds(), 3.5);
}

// A WAV and an MP3 are each prepared with no moment. During the 1.5 s wait the state stays Idle
// and nothing is logged; the ring then plays the whole second in one burst.
TEST_F(MediaPlayerPath, APreparedSoundIsSilentUntilItsStartThenPlaysWholeAndStops) {
    for (const char* name : {"prepared.wav", "prepared.mp3"}) {
        const std::string file = files().tone(name, 1.0);
        log.lines.clear();
        SinkRecorder office("office");
        office.start();
        prepare(bellSound(file));
        QTest::qWait(1500);
        EXPECT_EQ(player.state(), sound::PlayerState::Idle);
        EXPECT_TRUE(log.lines.empty());
        ring(bellSound(file));
        ASSERT_TRUE(waitIdle());
        const SinkSound heard = office.finish();
        EXPECT_NEAR(heard.audibleSeconds(), 1.0, 0.3) << name;
        EXPECT_EQ(heard.bursts(), 1) << name;
        EXPECT_TRUE(display.ended());
    }
    // Stop works on a prepared sound too.
    const std::string longer = files().tone("prepared-long.wav", 6.0);
    SinkRecorder office("office");
    office.start();
    // A prepared 6 s file is rung and stopped after 1 s. Under 2.5 s heard shows that stop reaches
    // a prepared sound.
    prepare(bellSound(longer));
    QTest::qWait(1500);
    ring(bellSound(longer));
    QTest::qWait(1000);
    stop();
    ASSERT_TRUE(waitIdle());
    QTest::qWait(1000);
    EXPECT_LT(office.finish().audibleSeconds(), 2.5);
}

// Each sound is prepared for a moment 1.5 s ahead and rung 30 ms after it. The first audible block
// must sit within 40 ms of the moment, not at the later ring.
TEST_F(MediaPlayerPath, APreparedBellStartsOnItsMomentEvenWhenRungALittleLate) {
    for (const SndRec& sound : {bellSound(files().tone("moment.wav", 0.5)),
                                bellSound(files().tone("moment.mp3", 0.5), SndTypes::RepeatM, 1)}) {
        SinkRecorder office("office");
        office.start();
        QElapsedTimer sinceRecording;
        sinceRecording.start();
        const std::int64_t momentMs = 1500;
        // The moment on the recorder's own time base, counted from when recording started.
        const qint64 momentInRecordingMs = sinceRecording.elapsed() + momentMs;
        prepare(sound, fromMillis(toMillis(SystemClock().now()) + momentMs));
        QTest::qWait(static_cast<int>(momentMs) + 30); // the trigger's timer is never early
        ring(sound);
        ASSERT_TRUE(waitIdle());
        const SinkSound heard = office.finish();
        const auto first = std::find(heard.audibleBlocks.begin(), heard.audibleBlocks.end(), true);
        ASSERT_NE(first, heard.audibleBlocks.end());
        // Each block counts as 10 ms. For example, a first audible block at index 152 gives 1520
        // ms, against a moment near 1500 ms: inside the 40 ms margin.
        EXPECT_NEAR((first - heard.audibleBlocks.begin()) * 10, momentInRecordingMs, 40)
            << sound.wavfile;
        EXPECT_EQ(heard.bursts(), 1);
    }
}

} // namespace
} // namespace tintora::test
