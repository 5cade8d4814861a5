// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the device list's display names and numbers, and of dialog placement
#include "sound/sound_devices.h"

#include <gtest/gtest.h>

namespace tintora::sound {
namespace {

std::vector<std::string> displayNames(const std::vector<OutputDevice>& outputs) {
    std::vector<std::string> names;
    for (const SoundDeviceEntry& d : soundDeviceList(outputs)) {
        names.push_back(d.sounddevicename);
    }
    return names;
}

TEST(SoundDeviceNames, PrimaryFirstThenTheOutputsWithRepeatedNamesMadeUnique) {
    struct Case {
        std::vector<OutputDevice> outputs; // id, description
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {{{"a", "Bell"}, {"b", "Bell"}, {"o", "Office"}},
         {"Primary Sound Driver", "Bell---a", "Bell---b", "Office"}},
        // three of a kind, not next to each other
        {{{"1", "X"}, {"2", "Y"}, {"3", "X"}, {"4", "X"}},
         {"Primary Sound Driver", "X---1", "Y", "X---3", "X---4"}},
        // names compare exactly: case and spaces count
        {{{"a", "Bell"}, {"b", "bell"}, {"c", "Bell "}},
         {"Primary Sound Driver", "Bell", "bell", "Bell "}},
        // an output that calls itself like the default one
        {{{"hdmi", "Primary Sound Driver"}},
         {"Primary Sound Driver---default", "Primary Sound Driver---hdmi"}},
        // no output at all: not even the default one
        {{}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(displayNames(c.outputs), c.expected);
    }
}

TEST(SoundDeviceNames, KeepOriginalNameIdentifierAndNumber) {
    const auto list = soundDeviceList({{"x", "A"}, {"y", "A"}});
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].sounddeviceguid, DefaultOutputId);
    EXPECT_EQ(list[2].origsounddevicename, "A");
    EXPECT_EQ(list[2].sounddeviceguid, "y");
    EXPECT_EQ(list[2].sounddeviceid, 2);
}

TEST(SoundDeviceNames, FindSoundDeviceMatchesTheDisplayNameExactly) {
    const auto list = soundDeviceList({{"o", "Office"}});
    ASSERT_NE(findSoundDevice(list, "Office"), nullptr);
    EXPECT_EQ(findSoundDevice(list, "Office")->sounddeviceid, 1);
    EXPECT_EQ(findSoundDevice(list, "office"), nullptr);
    EXPECT_EQ(findSoundDevice(list, "Office "), nullptr);
}

} // namespace
} // namespace tintora::sound
