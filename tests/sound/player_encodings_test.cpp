// SPDX-License-Identifier: GPL-3.0-or-later
// Every encoding a user may have, through every path of the player: heard at the right sink for
// the right time.
#include "encoded_tones.h"
#include "player_fixture.h"
#include "sink_recorder.h"

namespace tintora::test {
namespace {

using PlayerEncodings = PlayerTest;

TEST_F(PlayerEncodings, EveryEncodingSoundsOnceAndRepeatedOnTheDefaultAndADedicatedDevice) {
    struct Way {
        bool dedicated;
        SndTypes type;
        const char* sink;
        double seconds;
    };
    // A 0.4 s tone: once it lasts 0.4 s, repeated it fills its second without a gap.
    const Way ways[] = {
        {false, SndTypes::Once, "office", 0.4},
        {false, SndTypes::RepeatM, "office", 1.0},
        {true, SndTypes::Once, "bell_a", 0.4},
        {true, SndTypes::RepeatM, "bell_a", 1.0},
    };
    settings.SoundDeviceName = "Bell Speakers---bell_a";
    EncodedTones tones;
    for (const Encoding& encoding : everyEncoding()) {
        const std::string file = tones.make(encoding, 0.4);
        for (const Way& way : ways) {
            SCOPED_TRACE(encoding.name + (way.dedicated ? " dedicated" : " default") +
                         (way.type == SndTypes::Once ? " once" : " repeated"));
            settings.DedicatedSound = way.dedicated;
            log.lines.clear();
            SinkRecorder heardAt(way.sink), bellB("bell_b");
            heardAt.start();
            bellB.start();
            ring(bellSound(file, way.type, 1));
            ASSERT_TRUE(waitIdle());
            const SinkSound heard = heardAt.finish();
            EXPECT_NEAR(heard.audibleSeconds(), way.seconds, 0.15);
            EXPECT_EQ(heard.bursts(), 1);
            EXPECT_TRUE(bellB.finish().silent());
            EXPECT_EQ(log.lines, startLines(file));
        }
    }
}

} // namespace
} // namespace tintora::test
