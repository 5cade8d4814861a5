#include "sound/dialog_placement.h"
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

TEST(DialogPlacement, CentredAndShiftedWhenItFitsElseAtTheMainWindowsCorner) {
    struct Case {
        WindowBox main;
        int dialogWidth, dialogHeight;
        DialogPosition expected;
    };
    const Case cases[] = {
        // 100 + 301/2 + 151/2 = 325 < 1024: left 100 + 150 - 75 + 10; top 50 + 100 - 50
        {{100, 50, 301, 201}, 151, 101, {185, 100}},
        // does not fit horizontally: main left + 10; vertically: main top
        {{900, 700, 300, 200}, 100, 200, {910, 700}},
        // exactly at the screen's edge counts as not fitting (strictly less)
        {{624, 568, 600, 200}, 200, 400, {634, 568}},
    };
    for (const Case& c : cases) {
        const DialogPosition pos =
            placeOverMainWindow(c.main, c.dialogWidth, c.dialogHeight, 1024, 768);
        EXPECT_EQ(pos.left, c.expected.left);
        EXPECT_EQ(pos.top, c.expected.top);
    }
}

} // namespace
} // namespace tintora::sound
