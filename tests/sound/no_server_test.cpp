// SPDX-License-Identifier: GPL-3.0-or-later
// Tests with no sound server: every path ends the bell and logs it; no devices listed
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

// Each case rings a 2 s bell with no sound server and expects exactly two log lines: the start
// line, then an error made of the path's own prefix followed by the server message. The stop
// control must be hidden afterwards.
TEST_F(NoSoundServer, EveryPathEndsTheBellAndLogsThatTheServerCannotBeReached) {
    struct Case {
        bool dedicated;
        SndTypes type;
        std::string file;
        std::string prefix;
    };
    const std::string wav = files().tone("bell.wav", 0.5);
    const std::string mp3 = files().tone("bell.mp3", 0.5);
    const std::string noServer = "Cannot connect to the sound server: ";
    // Only the second case, a repeated MP3 on the default output, expects the "sound file" prefix.
    // The repeated WAV in the fourth case shares the plain prefix with the once and dedicated
    // cases.
    const Case cases[] = {
        {false, SndTypes::Once, wav, "Error playing sound: "},
        {false, SndTypes::RepeatM, mp3, "Error playing sound file: "},
        {true, SndTypes::Once, wav, "Error playing sound: "},
        {false, SndTypes::RepeatM, wav, "Error playing sound: "},
    };
    for (const Case& c : cases) {
        settings.DedicatedSound = c.dedicated;
        log.lines.clear();
        ring(bellSound(c.file, c.type, 2));
        ASSERT_TRUE(waitIdle()) << c.file;
        ASSERT_EQ(log.lines.size(), 2u) << c.file;
        EXPECT_EQ(log.lines[0], startLines(c.file)[0]);
        // rfind(x, 0) == 0 holds only when the line starts with x; any text after it is allowed.
        EXPECT_EQ(log.lines[1].rfind(c.prefix + noServer, 0), 0u) << log.lines[1];
        EXPECT_FALSE(display.visible);
    }

    // The command-line tool runs as its own process on the same file. It must exit with status 1
    // and print the error after some earlier output, hence the leading newline in the searched
    // text.
    QProcess cli;
    cli.start(TINTORA_CLI, {"play", QString::fromStdString(wav)});
    ASSERT_TRUE(cli.waitForFinished(30000));
    EXPECT_EQ(cli.exitCode(), 1);
    const std::string err = cli.readAllStandardError().toStdString();
    EXPECT_NE(err.find("\nError playing sound: " + noServer), std::string::npos) << err;
}

// The dialog opens with "Office Speakers" and number 1, yet with an empty device list pressing
// BitBtn2 must still call the save callback, with number 0 and an empty name.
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
    // With no devices the tool must fail with status 1 and print nothing on standard output.
    cli.start(TINTORA_CLI, {"devices"});
    ASSERT_TRUE(cli.waitForFinished(30000));
    EXPECT_EQ(cli.exitCode(), 1);
    EXPECT_EQ(cli.readAllStandardOutput().toStdString(), "");
}

} // namespace
} // namespace tintora::test
