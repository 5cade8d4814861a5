// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the player's faults: missing, unplayable and truncated files, absent devices
#include "player_fixture.h"
#include "sink_recorder.h"

namespace tintora::test {
namespace {

using PlayerFaults = PlayerTest;

// Every mix of once or repeated with default or dedicated is tried on a file that does not exist.
// Each must log and show the same text, leave no timer running and still let the next bell play.
TEST_F(PlayerFaults, MissingFileIsLoggedShownInTheStatusBarAndNothingPlays) {
    const std::string missing = files().path("gone.wav");
    const std::string good = files().tone("good.wav", 0.3);
    for (SndTypes type : {SndTypes::Once, SndTypes::RepeatM}) {
        for (bool dedicated : {false, true}) {
            settings.DedicatedSound = dedicated;
            log.lines.clear();
            ring(bellSound(missing, type, 3));
            const std::string text = "Unable to find sound file: " + missing;
            // Only the start line and the reason are logged. The status bar shows the same reason
            // text.
            EXPECT_EQ(log.lines, (std::vector<std::string>{startLines(missing)[0], text}));
            EXPECT_EQ(display.status, text);
            EXPECT_FALSE(display.visible);
            // The caption keeps the stop text, while the control itself is hidden and disabled.
            EXPECT_EQ(display.caption, "Press button to stop active bell");
            EXPECT_FALSE(display.enabled);
            EXPECT_FALSE(player.timersActive());
            expectNextBellPlays(good);
        }
    }
}

// Text files named as sounds reach the media layer, whose error arrives later. The test therefore
// waits up to 15 s for the second log line before checking it.
TEST_F(PlayerFaults, FilesTheMediaLayerCannotPlayAreLoggedWithItsMessage) {
    struct Case {
        std::string file;
        SndTypes type;
        std::string prefix;
    };
    const std::string good = files().tone("good.wav", 0.3);
    // text.mp3 is written twice with the same content. Only the repeated case expects the "sound
    // file" prefix.
    const Case cases[] = {
        {files().text("text.mp3", "not a sound\n"), SndTypes::Once, "Error playing sound: "},
        {files().text("text.mp3", "not a sound\n"), SndTypes::RepeatM,
         "Error playing sound file: "},
        {files().text("notes.ogg", "not a sound\n"), SndTypes::Once, "Error playing sound: "},
        {files().text("noextension", "not a sound\n"), SndTypes::Once, "Error playing sound: "},
    };
    for (const Case& c : cases) {
        log.lines.clear();
        ring(bellSound(c.file, c.type, 3));
        ASSERT_TRUE(QTest::qWaitFor([&] { return log.lines.size() >= 2; }, 15000)) << c.file;
        EXPECT_EQ(log.lines[0], startLines(c.file)[0]);
        EXPECT_EQ(log.lines[1].rfind(c.prefix, 0), 0u) << log.lines[1];
        // A longer line shows that the media layer's own message follows the prefix.
        EXPECT_GT(log.lines[1].size(), c.prefix.size()); // with the error's message
        EXPECT_FALSE(display.visible);
        ASSERT_TRUE(waitIdle());
        expectNextBellPlays(good);
    }
    // expectNextBellPlays clears the log first, so after the last case only the good bell's start
    // line remains.
    EXPECT_EQ(log.lines.size(), 1u);
}

// A truncated WAV may stop at its data's end or raise an error. Either is accepted, provided the
// bell ends on both paths.
TEST_F(PlayerFaults, TruncatedWavPlaysWhatItHasAndTheBellEnds) {
    const std::string file = files().truncatedWav("cut.wav", 4.0);
    const std::string good = files().tone("good.wav", 0.3);
    for (bool dedicated : {false, true}) {
        settings.DedicatedSound = dedicated;
        log.lines.clear();
        ring(bellSound(file));
        ASSERT_TRUE(waitIdle());
        EXPECT_TRUE(display.ended());
        // Either the media layer stops at the data's end or it reports an error; both end.
        for (std::size_t i = 1; i < log.lines.size(); ++i) {
            // Index 0 is the start line; every later line must be a plain playing error.
            EXPECT_EQ(log.lines[i].rfind("Error playing sound: ", 0), 0u) << log.lines[i];
        }
        expectNextBellPlays(good);
    }
}

// Number 99 is not among the devices, so the sound must be heard on office, the default output,
// and the fallback logged.
TEST_F(PlayerFaults, DedicatedDeviceNumberThatIsNotPresentRingsOnTheDefaultDevice) {
    const std::string file = files().tone("good.wav", 0.3);
    settings.DedicatedSound = true;
    settings.SoundDevice = 99;
    SinkRecorder office("office");
    office.start();
    ring(bellSound(file));
    ASSERT_TRUE(waitIdle());
    EXPECT_GT(office.finish().audibleSeconds(), 0.1);
    EXPECT_EQ(log.lines, (std::vector<std::string>{startLines(file)[0],
                                                   "Error playing sound: No sound output device "
                                                   "number 99; playing on the default sound "
                                                   "device"}));
    EXPECT_TRUE(display.ended());
    // The same missing number again adds only a start line, so the log reaches 3 lines.
    ring(bellSound(file)); // still missing: not logged again
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(log.lines.size(), 3u);
}

} // namespace
} // namespace tintora::test
