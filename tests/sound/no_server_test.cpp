#include "player_fixture.h"
#include "sound/sound_card_dialog.h"
#include "sound/sound_devices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QProcess>
#include <QPushButton>

namespace tintora::test {
namespace {

using NoSoundServer = PlayerTest;

TEST_F(NoSoundServer, EveryPathEndsTheBellAndLogsThatThereIsNoOutput) {
    struct Case {
        bool dedicated;
        SndTypes type;
        std::string file;
        std::string failure; // empty: the waveform sound fails silently
    };
    const std::string wav = files().tone("bell.wav", 0.5);
    const std::string mp3 = files().tone("bell.mp3", 0.5);
    const Case cases[] = {
        {false, SndTypes::Once, wav, "Error playing sound: No sound output device"},
        {false, SndTypes::RepeatM, mp3, "Error playing sound file: No sound output device"},
        {true, SndTypes::Once, wav, "Error playing sound: No sound output device"},
        {false, SndTypes::RepeatM, wav, ""},
    };
    for (const Case& c : cases) {
        settings.DedicatedSound = c.dedicated;
        log.lines.clear();
        ring(bellSound(c.file, c.type, 2));
        ASSERT_TRUE(waitIdle()) << c.file;
        std::vector<std::string> expected = startLines(c.file);
        if (!c.failure.empty()) {
            expected.push_back(c.failure);
        }
        EXPECT_EQ(log.lines, expected);
        EXPECT_FALSE(display.visible);
    }
}

TEST_F(NoSoundServer, NoDevicesAreListedAndTheDialogStoresNumberZero) {
    EXPECT_TRUE(player.soundDevices().empty());

    std::optional<sound::SoundSettings> saved;
    sound::SoundCardDialog dialog(nullptr, player.soundDevices(), {true, "Office Speakers", 1},
                                  [&](const sound::SoundSettings& s) { saved = s; });
    EXPECT_EQ(dialog.findChild<QComboBox*>("cbDevices")->count(), 0);
    QTest::mouseClick(dialog.findChild<QPushButton*>("BitBtn2"), Qt::LeftButton);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->SoundDevice, 0);
    EXPECT_EQ(saved->SoundDeviceName, "");

    QProcess cli;
    cli.start(TINTORA_CLI, {"devices"});
    ASSERT_TRUE(cli.waitForFinished(30000));
    EXPECT_EQ(cli.exitCode(), 1);
    EXPECT_EQ(cli.readAllStandardOutput().toStdString(), "");
}

} // namespace
} // namespace tintora::test
