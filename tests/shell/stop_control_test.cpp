// SPDX-License-Identifier: GPL-3.0-or-later
// What the main window shows of a ringing bell: the stop control, its caption and the status line.
#include "main_window_fixture.h"
#include "support/fake_audio_backend.h"

#include <QCheckBox>
#include <QPushButton>

namespace tintora::test {
namespace {

// Checks the stop button, its caption in Label12 and the status line while a bell rings, and that
// the sound card choice reaches the player. SetUp writes a small sound file and one daily bell
// that uses it. It sets createPlayer, before start() is called, so the window's BellPlayer runs on
// FakeAudioBackend, whose calls list records each audio request in order. The tests move the test
// clock to the bell's time and call checkBells themselves instead of waiting for the timer.
class StopControlTest : public MainWindowTest {
protected:
    void SetUp() override {
        sound = dir / "sounds/ding.wav";
        writeFile(sound, "sound");
        createPlayer = [this](LogSink& log) {
            return std::make_unique<sound::BellPlayer>(audio, log);
        };
        AlRec bell = daily(1, encodeDate(2025, 1, 1), encodeTime(8, 0, 0));
        bell.alname = "Morning";
        bell.mu.wavfile = sound;
        writeBells({bell});
        start();
    }
    MainWindow& window() { return program->mainWindow(); }

    std::string sound;
    FakeEventLoop loop;
    FakeAudioBackend audio{loop};
};

TEST_F(StopControlTest, ARungBellShowsTheStopControlAndItsCaptionUntilStopIsClicked) {
    auto* stop = find<QToolButton>("MediaPlayer1");
    auto* caption = find<QLabel>("Label12");
    EXPECT_TRUE(stop->isHidden());
    clock.set(at(2025, 1, 15, 8));
    window().checkBells();
    EXPECT_EQ(audio.calls, (std::vector<std::string>{"media open " + sound, "media play"}));
    EXPECT_FALSE(stop->isHidden());
    EXPECT_TRUE(stop->isEnabled());
    EXPECT_EQ(caption->text(), "Press button to stop active bell");
    // The caption shifts right to x 42 while the stop control shows beside it, and returns to x 8
    // once the bell is stopped.
    EXPECT_EQ(caption->x(), 42);

    clock.set(at(2025, 1, 15, 8, 0, 1));
    window().checkBells(); // the status line waits while the bell sounds
    EXPECT_EQ(caption->text(), "Press button to stop active bell");

    QTest::mouseClick(stop, Qt::LeftButton);
    EXPECT_EQ(audio.calls.back(), "media stop");
    EXPECT_TRUE(stop->isHidden());
    EXPECT_EQ(caption->x(), 8);
    window().checkBells();
    // Only after the stop does the status line come back, now pointing at the next day's bell.
    EXPECT_EQ(caption->text(), "Next Bell Time: 1/16/2025 8:00:00am    Current Time: 8:00:01am");
}

TEST_F(StopControlTest, TheSoundCardChoiceReachesThePlayerAtOnce) {
    ModalAnswerer dialog([](QWidget* modal) {
        // Ticking chkDedicated and clicking BitBtn2 must make the next bell use the dedicated
        // device calls instead of media open and play.
        modal->findChild<QCheckBox*>(QStringLiteral("chkDedicated"))->setChecked(true);
        modal->findChild<QPushButton*>(QStringLiteral("BitBtn2"))->click();
    });
    window().chooseSoundCard();
    ASSERT_EQ(dialog.seen, "frmSoundCard");
    clock.set(at(2025, 1, 15, 8));
    window().checkBells();
    EXPECT_EQ(audio.calls, (std::vector<std::string>{"dedicated input WAV " + sound,
                                                     "dedicated device default", "dedicated run"}));
}

} // namespace
} // namespace tintora::test
