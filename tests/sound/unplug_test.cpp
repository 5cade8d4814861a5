// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of an unplugged dedicated card: logged, and the output keeps its device number
#include "audio_sandbox.h"
#include "player_fixture.h"
#include "sink_recorder.h"

namespace tintora::test {
namespace {

using Unplugged = PlayerTest;

// bell_b is removed before the ring, so the dedicated output cannot find "Bell Speakers---bell_b".
// The bell must still sound on the default office sink for about its 0.8 s (within 0.3 s), and
// leave bell_a silent.
TEST_F(Unplugged, AMissingDedicatedCardIsLoggedAndTheBellRingsOnTheDefaultDevice) {
    const std::string file = files().tone("unplugged.wav", 0.8);
    ASSERT_NE(AudioSandbox::current(), nullptr);
    ASSERT_TRUE(AudioSandbox::current()->removeSink("bell_b"));

    settings.DedicatedSound = true;
    settings.SoundDeviceName = "Bell Speakers---bell_b";
    // The recorders start before the ring so they capture the whole play; bell_a is recorded to
    // show the sound does not fall back onto the other card.
    SinkRecorder office("office"), bellA("bell_a");
    office.start();
    bellA.start();
    ring(bellSound(file));
    ASSERT_TRUE(waitIdle());
    // Not silence: the default output.
    EXPECT_NEAR(office.finish().audibleSeconds(), 0.8, 0.3);
    EXPECT_TRUE(bellA.finish().silent());
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{startLines(file)[0],
                                        "Unable to find sound device: Bell Speakers---bell_b; "
                                        "playing on the default sound device"}));
    EXPECT_TRUE(display.ended());
}

// The card is present for a first ring and is removed only after it. Clearing the log means only
// the second ring's lines are compared.
TEST_F(Unplugged, ACardUnpluggedAfterItsLastBellIsLoggedAndTheBellPlaysOnTheDefault) {
    const std::string file = files().tone("unplugged.wav", 0.8);
    settings.DedicatedSound = true;
    settings.SoundDeviceName = "Bell Speakers---bell_b";
    ring(bellSound(file));
    ASSERT_TRUE(waitIdle());
    ASSERT_TRUE(AudioSandbox::current()->removeSink("bell_b"));

    log.lines.clear();
    SinkRecorder office("office");
    office.start();
    ring(bellSound(file, SndTypes::RepeatM, 2));
    ASSERT_TRUE(waitIdle());
    // The name is not found, so the bell plays on the default device, said once.
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{startLines(file)[0],
                                        "Unable to find sound device: Bell Speakers---bell_b; "
                                        "playing on the default sound device"}));
    // About 2 s of sound is expected from this repeated ring, against 0.8 s for one play of the
    // file.
    EXPECT_NEAR(office.finish().audibleSeconds(), 2.0, 0.3);
    EXPECT_TRUE(display.ended());
}

} // namespace
} // namespace tintora::test
