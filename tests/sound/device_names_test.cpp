#include "sound/dialog_placement.h"
#include "sound/sound_devices.h"

#include <gtest/gtest.h>

namespace tintora::sound {
namespace {

std::vector<std::string> displayNames(const std::vector<RawSoundDevice>& raw) {
    std::vector<std::string> names;
    for (const TNewACAudioDevice& d : MakeSoundDeviceList(raw)) {
        names.push_back(d.sounddevicename);
    }
    return names;
}

TEST(SoundDeviceNames, RepeatedNamesGetTheirIdentifierOthersStayPlain) {
    struct Case {
        std::vector<RawSoundDevice> raw;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {{{"Primary Sound Driver", "default"}, {"Bell", "a"}, {"Bell", "b"}, {"Office", "o"}},
         {"Primary Sound Driver", "Bell---a", "Bell---b", "Office"}},
        // three of a kind, not next to each other
        {{{"X", "1"}, {"Y", "2"}, {"X", "3"}, {"X", "4"}}, {"X---1", "Y", "X---3", "X---4"}},
        // names compare exactly: case and spaces count
        {{{"Bell", "a"}, {"bell", "b"}, {"Bell ", "c"}}, {"Bell", "bell", "Bell "}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(displayNames(c.raw), c.expected);
    }
}

TEST(SoundDeviceNames, KeepOriginalNameIdentifierAndNumber) {
    const auto list = MakeSoundDeviceList({{"A", "x"}, {"A", "y"}});
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].origsounddevicename, "A");
    EXPECT_EQ(list[1].sounddeviceguid, "y");
    EXPECT_EQ(list[1].sounddeviceid, 1);
}

TEST(SoundDeviceNames, FindSoundDeviceMatchesExactlyAndLogsAMiss) {
    struct Log final : LogSink {
        void WriteLog(const std::string& text) override { lines.push_back(text); }
        std::vector<std::string> lines;
    } log;
    SoundDevices = MakeSoundDeviceList({{"Primary Sound Driver", "default"}, {"Office", "o"}});
    EXPECT_EQ(FindSoundDevice("Office", false, log), 1);
    EXPECT_EQ(FindSoundDevice("office", false, log), -1);
    EXPECT_EQ(log.lines, std::vector<std::string>{"Unable to find sound device: office"});
    SoundDevices.clear();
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
