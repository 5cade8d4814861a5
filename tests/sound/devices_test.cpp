#include "player_fixture.h"
#include "sound/sound_devices.h"

namespace tintora::test {
namespace {

using sound::SoundDevices;

std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const auto& d : SoundDevices) {
        out.push_back(d.sounddevicename);
    }
    return out;
}

TEST(SoundDevicesOnTheServer, PrimaryFirstThenTheServersOutputsWithSharedNamesMadeUnique) {
    sound::ListSoundDevices();
    ASSERT_EQ(SoundDevices.size(), 4u);
    EXPECT_EQ(SoundDevices[0].sounddevicename, "Primary Sound Driver");
    const std::vector<std::string> all = names();
    std::vector<std::string> rest(all.begin() + 1, all.end());
    std::sort(rest.begin(), rest.end());
    EXPECT_EQ(rest, (std::vector<std::string>{"Bell Speakers---bell_a", "Bell Speakers---bell_b",
                                              "Office Speakers"}));
    for (std::size_t i = 0; i < SoundDevices.size(); ++i) {
        EXPECT_EQ(SoundDevices[i].sounddeviceid, static_cast<int>(i));
    }
    const auto first = names();
    sound::ListSoundDevices();
    EXPECT_EQ(names(), first); // stable between enumerations

    RecordingLog log;
    const int found = sound::FindSoundDevice("Bell Speakers---bell_b", true, log);
    ASSERT_GE(found, 1);
    EXPECT_EQ(SoundDevices[static_cast<std::size_t>(found)].sounddeviceguid, "bell_b");
    EXPECT_EQ(sound::FindSoundDevice("Bell Speakers", true, log), -1);
    EXPECT_EQ(log.lines, std::vector<std::string>{"Unable to find sound device: Bell Speakers"});
}

} // namespace
} // namespace tintora::test
