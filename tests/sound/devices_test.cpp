// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the output device list read from the private sound server
#include "player_fixture.h"
#include "sound/sound_devices.h"

namespace tintora::test {
namespace {

// Only the display names, in list order.
std::vector<std::string> names(const std::vector<sound::SoundDeviceEntry>& devices) {
    std::vector<std::string> out;
    for (const auto& d : devices) {
        out.push_back(d.sounddevicename);
    }
    return out;
}

// The list is expected to hold the default entry and the sandbox's three sinks. The server's order
// is not fixed, so the sinks are sorted before comparing. Each sounddeviceid must equal its index.
// A second listing must give the same order.
TEST(SoundDevicesOnTheServer, PrimaryFirstThenTheServersOutputsWithSharedNamesMadeUnique) {
    const auto backend = sound::createEngineAudioBackend();
    const auto devices = sound::listSoundDevices(*backend);
    ASSERT_EQ(devices.size(), 4u);
    EXPECT_EQ(devices[0].sounddevicename, "Primary Sound Driver");
    EXPECT_EQ(devices[0].sounddeviceguid, sound::DefaultOutputId);
    const std::vector<std::string> all = names(devices);
    std::vector<std::string> rest(all.begin() + 1, all.end());
    std::sort(rest.begin(), rest.end());
    EXPECT_EQ(rest, (std::vector<std::string>{"Bell Speakers---bell_a", "Bell Speakers---bell_b",
                                              "Office Speakers"}));
    for (std::size_t i = 0; i < devices.size(); ++i) {
        EXPECT_EQ(devices[i].sounddeviceid, static_cast<int>(i));
    }
    EXPECT_EQ(names(sound::listSoundDevices(*backend)), all); // stable between listings

    // Lookup needs the full display name. The shared description alone, "Bell Speakers", matches
    // neither sink.
    const sound::SoundDeviceEntry* found =
        sound::findSoundDevice(devices, "Bell Speakers---bell_b");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->sounddeviceguid, "bell_b");
    EXPECT_EQ(sound::findSoundDevice(devices, "Bell Speakers"), nullptr);
}

} // namespace
} // namespace tintora::test
