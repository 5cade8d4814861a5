#include "audio_sandbox.h"
#include "player_fixture.h"
#include "sink_recorder.h"

#include <QAudioDevice>
#include <QMediaDevices>

namespace tintora::test {
namespace {

using Unplugged = PlayerTest;

TEST_F(Unplugged, AMissingDedicatedCardIsLoggedAndTheBellRingsOnTheDefaultDevice) {
    const std::string file = files().tone("unplugged.wav", 0.8);
    ASSERT_NE(AudioSandbox::current(), nullptr);
    ASSERT_TRUE(AudioSandbox::current()->removeSink("bell_b"));
    ASSERT_TRUE(QTest::qWaitFor([] { return QMediaDevices::audioOutputs().size() == 2; }, 10000))
        << "the sound library did not notice the removed card";

    settings.DedicatedSound = true;
    settings.SoundDeviceName = "Bell Speakers---bell_b";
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

} // namespace
} // namespace tintora::test
