// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the player's looping waveform path: repetition time, stop and overlap with media
#include "player_fixture.h"
#include "sink_recorder.h"

namespace tintora::test {
namespace {

using WaveformPath = PlayerTest;

// The repetition time of 5 with a 0.7 s tone should give about five seconds of sound; the 4.0 to
// 6.0 window allows for timer and recorder slack.
TEST_F(WaveformPath, RepeatedWavLoopsForItsTimeThenTheTimerEndsTheBell) {
    const std::string file = files().tone("loop.wav", 0.7);
    SinkRecorder office("office");
    office.start();
    ring(bellSound(file, SndTypes::RepeatM, 5));
    EXPECT_EQ(player.state(), sound::PlayerState::WaveformRepeat);
    EXPECT_TRUE(display.enabled);
    ASSERT_TRUE(waitIdle());
    // The extra half second lets late sound reach the monitor, so sound that outlives the timer
    // would push the total past the upper bound.
    QTest::qWait(500);
    const SinkSound heard = office.finish();
    EXPECT_GE(heard.audibleSeconds(), 4.0);
    EXPECT_LE(heard.audibleSeconds(), 6.0);
    EXPECT_FALSE(display.visible);
    EXPECT_EQ(display.caption, "");
    EXPECT_FALSE(display.enabled);
    // The log holds only the start lines, so ending by the timer writes nothing further.
    EXPECT_EQ(log.lines, startLines(file));
}

// Stopping after 2 s must cut the sound then, which the 1 to 3 s window checks, even though the 5
// s timer is still pending.
TEST_F(WaveformPath, StopSilencesAtOnceAndTheTimerStillCarriesOutItsEndSteps) {
    const std::string file = files().tone("loop.WAV", 0.7);
    SinkRecorder office("office");
    office.start();
    const SndRec sound = bellSound(file, SndTypes::RepeatM, 5);
    ring(sound);
    QTest::qWait(2000);
    stop();
    EXPECT_TRUE(display.ended());
    EXPECT_FALSE(display.enabled);
    EXPECT_TRUE(player.timersActive()); // WavTimer runs on
    // Once the timer's end steps run, the display must still stay disabled.
    ASSERT_TRUE(waitIdle());
    EXPECT_FALSE(display.enabled);
    const SinkSound heard = office.finish();
    EXPECT_GE(heard.audibleSeconds(), 1.0);
    EXPECT_LE(heard.audibleSeconds(), 3.0);
}

// With a repetition time of 0 no timer is started, so only stop() can end the loop; about 2.5 s of
// sound is expected.
TEST_F(WaveformPath, RepetitionTimeZeroNeverEndsByItselfOnlyByStop) {
    const std::string file = files().tone("loop.wav", 0.7);
    SinkRecorder office("office");
    office.start();
    const SndRec sound = bellSound(file, SndTypes::RepeatM, 0);
    ring(sound);
    EXPECT_FALSE(player.timersActive());
    QTest::qWait(2500);
    EXPECT_EQ(player.state(), sound::PlayerState::WaveformRepeat);
    EXPECT_TRUE(display.visible);
    stop();
    EXPECT_TRUE(display.ended());
    // The second after stop must add no sound, which the 3.5 s cap enforces.
    QTest::qWait(1000);
    const SinkSound heard = office.finish();
    EXPECT_GE(heard.audibleSeconds(), 1.8);
    EXPECT_LE(heard.audibleSeconds(), 3.5);
}

// The 3 s loop starts at 0 and a 1.0 s media bell starts at 0.5 s; blocks count once however many
// sounds overlap, so the total stays near 3 s.
TEST_F(WaveformPath, LoopsOnUnderAMediaPlayerBellUntilItsTimerEndsIt) {
    const std::string loop = files().tone("under.wav", 0.7);
    const std::string once = files().tone("over.mp3", 1.0);
    SinkRecorder office("office");
    office.start();
    ring(bellSound(loop, SndTypes::RepeatM, 3));
    QTest::qWait(500);
    ring(bellSound(once));
    ASSERT_TRUE(waitIdle());
    QTest::qWait(500);
    const SinkSound heard = office.finish();
    EXPECT_GE(heard.audibleSeconds(), 2.2); // the loop was not cut by the second bell
    EXPECT_LE(heard.audibleSeconds(), 4.0);
}

} // namespace
} // namespace tintora::test
