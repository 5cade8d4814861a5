// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the player's dedicated-card path: chosen card, prepared sounds, stop, restarts
#include "player_fixture.h"
#include "sink_recorder.h"
#include "sound/sound_devices.h"

#include <QDir>
#include <QFile>

namespace tintora::test {
namespace {

// Turns the dedicated setting on before any ring, so every test here starts on the dedicated path.
class DedicatedPath : public PlayerTest {
protected:
    DedicatedPath() { settings.DedicatedSound = true; }
};

TEST_F(DedicatedPath, PlaysOnTheChosenCardOnlyAndARepeatedBellFillsItsTime) {
    const std::string file = files().tone("dedicated.mp3", 1.0);
    // Only bell_b should hear the bell. bell_a and office are recorded as well, to prove that they
    // stay silent.
    settings.SoundDeviceName = "Bell Speakers---bell_b";
    SinkRecorder bellA("bell_a"), bellB("bell_b"), office("office");
    bellA.start();
    bellB.start();
    office.start();
    // A 1 s file repeated for 3 s should give about 3 s of sound on bell_b in one unbroken burst,
    // so the repetitions must join without a silent gap.
    ring(bellSound(file, SndTypes::RepeatM, 3));
    // Checked straight after ring, before the event loop runs, so the state and the enabled
    // control are set synchronously.
    EXPECT_EQ(player.state(), sound::PlayerState::Dedicated);
    EXPECT_TRUE(display.enabled);
    ASSERT_TRUE(waitIdle());
    const SinkSound heard = bellB.finish();
    EXPECT_NEAR(heard.audibleSeconds(), 3.0, 0.3);
    EXPECT_EQ(heard.bursts(), 1); // no gap between the repetitions
    EXPECT_TRUE(bellA.finish().silent());
    EXPECT_TRUE(office.finish().silent());
    EXPECT_TRUE(display.ended());
    EXPECT_EQ(display.caption, "");
    EXPECT_EQ(log.lines, startLines(file));
}

TEST_F(DedicatedPath, APreparedSoundPlaysWholeOnTheChosenCardOnly) {
    settings.SoundDeviceName = "Bell Speakers---bell_a";
    for (const char* name : {"ahead.wav", "ahead.mp3"}) {
        const std::string file = files().tone(name, 1.0);
        SinkRecorder bellA("bell_a"), office("office");
        bellA.start();
        office.start();
        // Prepared with no moment, then rung after 1.5 s. For both WAV and MP3 the whole 1 s must
        // then play once on bell_a.
        prepare(bellSound(file));
        QTest::qWait(1500);
        ring(bellSound(file));
        ASSERT_TRUE(waitIdle());
        const SinkSound heard = bellA.finish();
        EXPECT_NEAR(heard.audibleSeconds(), 1.0, 0.3) << name;
        EXPECT_EQ(heard.bursts(), 1) << name;
        EXPECT_TRUE(office.finish().silent()) << name;
    }
}

// With no name set, the stored number is used. It is taken from the listed device whose guid is
// bell_a, so the test follows whatever numbering the system gives.
TEST_F(DedicatedPath, WithoutANameTheStoredDeviceNumberIsUsed) {
    const std::string file = files().tone("number.wav", 0.8);
    const auto devices = player.soundDevices();
    const auto bellA = std::find_if(devices.begin(), devices.end(),
                                    [](const auto& d) { return d.sounddeviceguid == "bell_a"; });
    ASSERT_NE(bellA, devices.end());
    settings.SoundDevice = bellA->sounddeviceid;
    SinkRecorder recorder("bell_a");
    recorder.start();
    ring(bellSound(file));
    ASSERT_TRUE(waitIdle());
    EXPECT_NEAR(recorder.finish().audibleSeconds(), 0.8, 0.3);
}

// Stop comes 1.5 s into a 6 s file. The display stays visible right after stop and must end within
// 5 s.
TEST_F(DedicatedPath, StopEndsTheSoundAndChantimerEndsTheDisplay) {
    const std::string file = files().tone("long.wav", 6.0);
    settings.SoundDeviceName = "Office Speakers";
    SinkRecorder office("office");
    office.start();
    const SndRec sound = bellSound(file);
    ring(sound);
    QTest::qWait(1500);
    stop();
    EXPECT_TRUE(display.visible); // until the poll finds the output silent
    ASSERT_TRUE(waitIdle(5000));
    EXPECT_TRUE(display.ended());
    // The extra second lets any sound after the stop reach the recorder. Under 3 s means the file
    // did not play out.
    QTest::qWait(1000);
    EXPECT_LT(office.finish().audibleSeconds(), 3.0);
}

// A second bell comes 1 s into a 6 s first bell. Total sound under 3.5 s shows that the first bell
// was cut.
TEST_F(DedicatedPath, ABellWhileTheOutputPlaysRestartsItWithTheNewBell) {
    const std::string first = files().tone("busy1.wav", 6.0);
    const std::string second = files().tone("busy2.wav", 1.0);
    settings.SoundDeviceName = "Office Speakers";
    SinkRecorder office("office");
    office.start();
    ring(bellSound(first));
    QTest::qWait(1000);
    ring(bellSound(second));
    ASSERT_TRUE(waitIdle());
    EXPECT_LT(office.finish().audibleSeconds(), 3.5);
    // The third log line, after the two start lines, must be the restart notice naming the second
    // file.
    ASSERT_EQ(log.lines.size(), 3u);
    EXPECT_EQ(log.lines[2], "Sound device busy, restarting with: " + second);
}

TEST_F(DedicatedPath, UnusableFileNamesAreLoggedAndNothingPlays) {
    struct Case {
        std::string file;
        std::string message;
    };
    // The .ogg file holds only a text marker. It must be refused by its extension, which is
    // reported in capitals.
    const std::string ogg = files().text("tune.ogg", "OggS");
    // A name of 4 characters, relative to the current folder, of a file that exists (or the
    // missing-file check would speak first).
    const std::string shortName = "t.wv";
    // t.wv is a copy of a real WAV. The current folder is switched to the files' folder so that
    // the relative name resolves to an existing file.
    files().tone("t.wav", 0.2);
    QFile::copy(QString::fromStdString(files().path("t.wav")),
                QString::fromStdString(files().path(shortName)));
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(files().path(""))));
    const Case cases[] = {
        {ogg, "Unknown file extension: OGG"},
        {shortName, "Invalid file name: " + shortName},
    };
    for (const Case& c : cases) {
        log.lines.clear();
        ring(bellSound(c.file));
        // Each case logs only the start line and the reason. Nothing plays and the state is Idle,
        // while the caption keeps the stop text.
        EXPECT_EQ(log.lines, (std::vector<std::string>{startLines(c.file)[0], c.message}));
        EXPECT_FALSE(display.visible);
        EXPECT_EQ(display.caption, "Press button to stop active bell"); // left for the trigger
        EXPECT_FALSE(display.enabled);
        EXPECT_EQ(player.state(), sound::PlayerState::Idle);
    }
    // Puts the working folder back, so later tests resolve relative names as before.
    QDir::setCurrent(before);
}

} // namespace
} // namespace tintora::test
