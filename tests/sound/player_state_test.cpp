// SPDX-License-Identifier: GPL-3.0-or-later
// The player's state machine on the fake backend: every path, its end steps and its failures.
#include "core/clock.h"
#include "player_recorders.h"
#include "shell/shell_fixture.h"
#include "sound/bell_player.h"
#include "support/fake_audio_backend.h"
#include "support/recording_log.h"

#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace tintora::test {
namespace {

using sound::PlayerState;
using Calls = std::vector<std::string>;

// The caption shown while a bell can be stopped. Several tests expect it to remain after a
// failure.
const std::string StopCaption = "Press button to stop active bell";

// One player on the fake backend, with three outputs (two of them with the same name).
struct Rig {
    // Three outputs: office, and two that share the name "Bell Speakers". A name alone cannot tell
    // those two apart, so the guid after "---" decides between them.
    Rig() {
        audio.outputs = {{"office", "Office Speakers"},
                         {"bell_a", "Bell Speakers"},
                         {"bell_b", "Bell Speakers"}};
        player.addListener(display);
    }
    // Pushes settings built from the dedicated flag, the device name and the device number, in
    // that order.
    void settings(bool dedicated, const std::string& name = "", int number = 0) {
        player.applySettings({dedicated, name, number});
    }
    // Every bell here is number 7 with the label "Seven", which reappears in the "Missed scheduled
    // event" lines.
    void ring(const SndRec& sound) { player.ring({7, sound, "Seven"}); }
    // A bell is over only when the state is Idle and no timer remains; a stop can reach Idle while
    // a timer still runs.
    bool idle() const { return player.state() == PlayerState::Idle && !player.timersActive(); }

    // The backend is built on this loop. Its reports reach the player only when a test calls run
    // or advance, so a test can check the state between a call and its report.
    FakeEventLoop loop;
    FakeAudioBackend audio{loop};
    RecordingLog log;
    RecordingDisplay display;
    // Declared after audio and log, so both exist when the player is built with references to
    // them.
    sound::BellPlayer player{audio, log};
};

// Each test gets a temporary folder and one shared Rig. Cases that need a fresh player build their
// own Rig.
class PlayerStates : public ::testing::Test {
protected:
    // A sound file that exists (the fake backend never reads it).
    std::string file(const std::string& name) {
        // Only the file's existence matters, so its content is a short placeholder.
        writeFile(dir / name, "sound");
        return dir / name;
    }
    static Calls started(const std::string& path) {
        return {"Playing scheduled event - Sound File: " + path};
    }

    TempFolder dir;
    Rig rig;
};

// With dedicated off, once sounds go to the media player, a repeated WAV to the waveform loop and
// a repeated MP3 to the media loop. With dedicated on, both kinds go to the card, and only
// repeated sounds get a length (5 → 5000 ms). Extensions match in any case.
TEST_F(PlayerStates, ThePathFollowsTheDedicatedSettingTheKindAndTheExtension) {
    struct Case {
        bool dedicated;
        SndTypes type;
        std::string name;
        Calls calls; // PATH stands for the file's path
        PlayerState state;
    };
    const Case cases[] = {
        {false, SndTypes::Once, "a.wav", {"media open PATH", "media play"}, PlayerState::MediaOnce},
        {false, SndTypes::Once, "a.mp3", {"media open PATH", "media play"}, PlayerState::MediaOnce},
        {false, SndTypes::RepeatM, "a.wav", {"waveform loop PATH"}, PlayerState::WaveformRepeat},
        {false,
         SndTypes::RepeatM,
         "a.Mp3",
         {"media open PATH", "media loop"},
         PlayerState::Mp3Repeat},
        // the dedicated card repeats for the bell's time too
        {true,
         SndTypes::RepeatM,
         "a.mP3",
         {"dedicated input MP3 PATH", "dedicated length repeated 5000 ms",
          "dedicated device default", "dedicated run"},
         PlayerState::Dedicated},
        {true,
         SndTypes::Once,
         "a.WAV",
         {"dedicated input WAV PATH", "dedicated device default", "dedicated run"},
         PlayerState::Dedicated},
    };
    // A fresh Rig per case keeps one case's calls and state out of the next.
    for (const Case& c : cases) {
        Rig r;
        const std::string path = file(c.name);
        r.settings(c.dedicated);
        r.ring(bellSound(path, c.type, 5));
        Calls expected = c.calls;
        for (std::string& call : expected) {
            // Replaces the PATH token in each expected call with the real path.
            if (const auto at = call.find("PATH"); at != std::string::npos) {
                call.replace(at, 4, path);
            }
        }
        EXPECT_EQ(r.audio.calls, expected) << c.name;
        EXPECT_EQ(r.player.state(), c.state) << c.name;
        // Every route shows the enabled stop control with its caption, logs one start line and
        // reports bell 7 as current.
        EXPECT_TRUE(r.display.visible && r.display.enabled) << c.name;
        EXPECT_EQ(r.display.caption, StopCaption);
        EXPECT_EQ(r.log.lines, started(path));
        EXPECT_EQ(r.player.currentBell(), 7);
    }
}

// A once bell cut off by the next one. The display stays up through the second opening and ends
// only at the report that the media finished; the log keeps the two start lines.
TEST_F(PlayerStates, APlayedOnceBellEndsAtTheReportAfterItsOpeningEvenWhenCutOffByTheNext) {
    const std::string first = file("first.wav");
    const std::string second = file("second.mp3");
    rig.ring(bellSound(first));
    rig.loop.run(); // the opening's report passes the latch
    EXPECT_TRUE(rig.display.visible);
    rig.ring(bellSound(second)); // opens the next file; the first one's sound ends
    rig.loop.run();
    EXPECT_TRUE(rig.display.visible);
    EXPECT_EQ(rig.player.state(), PlayerState::MediaOnce);
    // Simulates the file reaching its end; the display ends only once the loop delivers that
    // report.
    rig.audio.endMediaPlay();
    rig.loop.run();
    EXPECT_TRUE(rig.display.ended());
    EXPECT_EQ(rig.display.caption, "");
    EXPECT_TRUE(rig.idle());
    EXPECT_EQ(rig.log.lines.size(), 2u);
}

// testBell takes the media path but leaves the display alone. The control stays hidden, the
// caption set beforehand survives and bellActive stays false, while currentBell still reports 3.
TEST_F(PlayerStates, TestBellPlaysWithoutShowingTheStopControl) {
    const std::string path = file("test.wav");
    rig.display.caption = "status line";
    rig.player.testBell({3, bellSound(path)});
    EXPECT_EQ(rig.audio.calls, (Calls{"media open " + path, "media play"}));
    EXPECT_FALSE(rig.display.visible);
    EXPECT_EQ(rig.display.caption, "status line");
    EXPECT_FALSE(rig.player.bellActive());
    EXPECT_EQ(rig.player.currentBell(), 3);
}

// A repeated WAV with a 5 s time. At 4999 ms the display still shows, and the next millisecond
// stops the waveform and ends everything.
TEST_F(PlayerStates, ARepeatedWavEndsAfterItsTimeAndStopSilencesAtOnceWhileItsTimerRunsOn) {
    const std::string path = file("loop.wav");
    rig.ring(bellSound(path, SndTypes::RepeatM, 5));
    rig.loop.advance(4999);
    EXPECT_TRUE(rig.display.visible);
    rig.loop.advance(1);
    EXPECT_EQ(rig.audio.calls, (Calls{"waveform loop " + path, "waveform stop"}));
    EXPECT_TRUE(rig.display.ended());
    EXPECT_EQ(rig.display.caption, "");
    EXPECT_TRUE(rig.idle());

    // Second round: stop at 2 s silences at once and reaches Idle, while the end timer keeps
    // running.
    rig.audio.calls.clear();
    rig.ring(bellSound(path, SndTypes::RepeatM, 5));
    rig.loop.advance(2000);
    rig.player.stop();
    EXPECT_EQ(rig.audio.calls, (Calls{"waveform loop " + path, "waveform stop"}));
    EXPECT_TRUE(rig.display.ended());
    EXPECT_EQ(rig.player.state(), PlayerState::Idle);
    EXPECT_TRUE(rig.player.timersActive());
    // When the timer fires at 5 s it sends a second waveform stop, making three calls in all.
    rig.loop.advance(3000); // the timer still carries out its end steps
    EXPECT_EQ(rig.audio.calls.back(), "waveform stop");
    EXPECT_EQ(rig.audio.calls.size(), 3u);
    EXPECT_TRUE(rig.idle());
}

// A repeat time of 0 starts no timer, so even an hour of advance leaves the bell sounding until
// stop.
TEST_F(PlayerStates, ARepetitionTimeOfZeroSoundsUntilStopped) {
    const std::string path = file("loop.wav");
    rig.ring(bellSound(path, SndTypes::RepeatM, 0));
    EXPECT_FALSE(rig.player.timersActive());
    rig.loop.advance(3'600'000);
    EXPECT_TRUE(rig.display.visible);
    rig.player.stop();
    EXPECT_TRUE(rig.display.ended());
    EXPECT_TRUE(rig.idle());
}

// A repeated MP3 loops on the media player under a 4 s end timer. At 3999 ms no call has been
// added.
TEST_F(PlayerStates, ARepeatedMp3LoopsUntilItsTimeRunsOut) {
    const std::string path = file("short.mp3");
    const Calls play{"media open " + path, "media loop"};
    rig.ring(bellSound(path, SndTypes::RepeatM, 4));
    rig.loop.run(); // the opening's report passes the latch
    EXPECT_EQ(rig.audio.calls, play);
    EXPECT_TRUE(rig.display.visible && rig.display.enabled);
    EXPECT_EQ(rig.display.caption, StopCaption);
    rig.loop.advance(3999);
    EXPECT_TRUE(rig.display.visible);
    EXPECT_EQ(rig.audio.calls, play);
    rig.loop.advance(1); // the end timer stops the file; the stop's report empties the caption
    EXPECT_EQ(rig.audio.calls.back(), "media stop");
    EXPECT_TRUE(rig.display.ended());
    EXPECT_EQ(rig.display.caption, "");
    // Three calls in all: open, loop and the timer's stop.
    EXPECT_EQ(rig.player.state(), PlayerState::Idle);
    EXPECT_EQ(rig.audio.calls.size(), 3u);
}

// Without a time no timer starts, and after an hour the bell still loops. Stop then makes one stop
// call, and the delivered report ends the display.
TEST_F(PlayerStates, ARepeatedMp3WithoutATimeLoopsUntilStopped) {
    const std::string path = file("short.mp3");
    rig.ring(bellSound(path, SndTypes::RepeatM, 0));
    rig.loop.run();
    EXPECT_FALSE(rig.player.timersActive());
    rig.loop.advance(3'600'000);
    EXPECT_TRUE(rig.display.visible && rig.display.enabled);
    EXPECT_EQ(rig.player.state(), PlayerState::Mp3Repeat);
    rig.player.stop();
    rig.loop.run();
    EXPECT_EQ(rig.audio.calls, (Calls{"media open " + path, "media loop", "media stop"}));
    EXPECT_TRUE(rig.display.ended());
    EXPECT_EQ(rig.display.caption, "");
    EXPECT_TRUE(rig.idle());
}

// For both kinds, stop makes exactly one media stop call and hides the control at once. Advancing
// past the 10 s time adds no call, so the end timer is gone too.
TEST_F(PlayerStates, StopOnTheMediaPlayerStopsItOnceAndEndsTheBell) {
    const std::string path = file("long.mp3");
    for (SndTypes type : {SndTypes::Once, SndTypes::RepeatM}) {
        Rig r;
        r.ring(bellSound(path, type, 10));
        r.loop.run();
        r.player.stop();
        EXPECT_EQ(r.audio.calls,
                  (Calls{"media open " + path, type == SndTypes::Once ? "media play" : "media loop",
                         "media stop"}));
        EXPECT_FALSE(r.display.visible);
        EXPECT_EQ(r.display.caption, "");
        r.loop.advance(20000);
        EXPECT_TRUE(r.idle());
        EXPECT_EQ(r.audio.calls.size(), 3u);
    }
}

// All steps run on one rig, so whether a missing device is logged depends on the step before. Here
// "Bell Speakers---bell_b" beats number 1. A repeated "Gone Card" is not logged again. A bare
// "Bell Speakers" counts as not found. Number 4 logs a playing error. Number 3 then gives bell_b
// and a notice that the device is back.
TEST_F(PlayerStates, TheDedicatedDeviceIsChosenByNameElseByNumberAndAMissingOneGivesTheDefault) {
    struct Step {
        std::string name;
        int number;
        std::optional<std::string> device; // none: nothing plays
        Calls extraLog;
    };
    const Step steps[] = {
        {"", 0, "default", {}},
        {"", 2, "bell_a", {}}, // 0 the primary, 1 Office, 2 and 3 the two Bell Speakers
        {"Bell Speakers---bell_b", 1, "bell_b", {}},
        // Not present: the default device, logged once each time that changes.
        {"Gone Card",
         1,
         "default",
         {"Unable to find sound device: Gone Card; playing on the default sound device"}},
        {"Gone Card", 1, "default", {}},
        {"Bell Speakers",
         0,
         "default",
         {"Unable to find sound device: Bell Speakers; playing on the default sound device"}},
        {"",
         4,
         "default",
         {"Error playing sound: No sound output device number 4; playing on the default sound "
          "device"}},
        {"", 3, "bell_b", {"The dedicated sound device is present again"}},
    };
    const std::string path = file("bell.wav");
    for (const Step& s : steps) {
        rig.audio.calls.clear();
        rig.log.lines.clear();
        rig.settings(true, s.name, s.number);
        rig.ring(bellSound(path));
        Calls log = started(path);
        // Expected log: the start line followed by this step's extra lines, if any.
        log.insert(log.end(), s.extraLog.begin(), s.extraLog.end());
        EXPECT_EQ(rig.log.lines, log) << s.name << s.number;
        if (s.device) {
            EXPECT_EQ(rig.audio.calls, (Calls{"dedicated input WAV " + path,
                                              "dedicated device " + *s.device, "dedicated run"}));
        } else {
            EXPECT_TRUE(rig.audio.calls.empty());
            EXPECT_TRUE(rig.display.ended());
        }
        // Ends the output; 100 ms of advance lets the poll notice, so each step starts idle.
        rig.audio.endDedicated();
        rig.loop.advance(100);
        EXPECT_TRUE(rig.idle());
    }
}

// Stop sends the dedicated stop call but leaves the display up. 100 ms later the poll finds the
// output silent and ends the bell without logging more.
TEST_F(PlayerStates, TheDedicatedBellEndsWhenThePollFindsTheOutputSilent) {
    const std::string path = file("bell.mp3");
    rig.settings(true);
    rig.ring(bellSound(path));
    rig.loop.advance(1000);
    EXPECT_TRUE(rig.display.visible);
    rig.player.stop(); // the poll, not the stop, ends the display
    EXPECT_EQ(rig.audio.calls.back(), "dedicated stop");
    EXPECT_TRUE(rig.display.visible);
    rig.loop.advance(100);
    EXPECT_TRUE(rig.display.ended());
    EXPECT_EQ(rig.display.caption, "");
    EXPECT_TRUE(rig.idle());
    EXPECT_EQ(rig.log.lines, started(path));
}

// A stop refused by the device is logged, and the next ring finds the output busy and restarts. A
// stream failure is then logged twice: as a playing error and as a missed event of bell Seven.
TEST_F(PlayerStates, DedicatedFailuresAreLoggedAndTheBellStillEnds) {
    const std::string first = file("first.wav");
    const std::string second = file("second.wav");
    rig.settings(true);

    rig.ring(bellSound(first));
    // The refusal applies to this stop only and is cleared before the next ring.
    rig.audio.dedicatedStopRefusal = "device busy";
    rig.player.stop();
    rig.audio.dedicatedStopRefusal.reset();
    rig.ring(bellSound(second)); // while the output plays
    rig.audio.failDedicated("stream lost");
    rig.loop.advance(100);
    EXPECT_EQ(
        rig.log.lines,
        (Calls{started(first)[0], "Error stopping audio: device busy", started(second)[0],
               "Sound device busy, restarting with: " + second, "Error playing sound: stream lost",
               "Missed scheduled event - Seven: sound failure: Error playing sound: stream "
               "lost"}));
    EXPECT_TRUE(rig.display.ended());
    EXPECT_TRUE(rig.idle());

    // A device gone by the time the output opens it: logged, and the bell plays on.
    rig.log.lines.clear();
    rig.ring(bellSound(first));
    // The device goes missing after the output has started. The guid is logged and the display
    // stays visible.
    rig.audio.dedicatedDeviceMissing("bell_a");
    rig.loop.advance(100);
    EXPECT_EQ(rig.log.lines, (Calls{started(first)[0], "Unable to find sound device: bell_a"}));
    EXPECT_TRUE(rig.display.visible);
}

// Failures found before anything plays: a missing file on every path, an .ogg on the card and a
// 4-character relative name. Only missing files also reach the status bar. All of them keep the
// stop caption, make no backend call and end idle.
TEST_F(PlayerStates, UnplayableBellsAreLoggedNothingPlaysAndTheCaptionIsLeftForTheStatusLine) {
    struct Case {
        bool dedicated;
        SndTypes type;
        std::string path;
        std::string failure;
        bool shown; // the status bar shows the failure too
    };
    const std::string missing = dir / "gone.wav";
    const std::string ogg = file("tune.ogg");
    file("t.wv");
    const auto before = std::filesystem::current_path();
    // Switches into the temporary folder so that "t.wv" resolves; the old folder is restored after
    // the cases.
    std::filesystem::current_path(dir.path()); // a name of 4 characters that exists
    const Case cases[] = {
        {false, SndTypes::Once, missing, "Unable to find sound file: " + missing, true},
        {false, SndTypes::RepeatM, missing, "Unable to find sound file: " + missing, true},
        {true, SndTypes::Once, missing, "Unable to find sound file: " + missing, true},
        {true, SndTypes::RepeatM, missing, "Unable to find sound file: " + missing, true},
        {true, SndTypes::Once, ogg, "Unknown file extension: OGG", false},
        {true, SndTypes::Once, "t.wv", "Invalid file name: t.wv", false},
    };
    for (const Case& c : cases) {
        Rig r;
        r.settings(c.dedicated);
        r.ring(bellSound(c.path, c.type, 3));
        EXPECT_EQ(r.log.lines,
                  (Calls{started(c.path)[0], c.failure,
                         "Missed scheduled event - Seven: sound failure: " + c.failure}));
        EXPECT_EQ(r.display.status, c.shown ? c.failure : "");
        EXPECT_TRUE(r.display.ended());
        EXPECT_EQ(r.display.caption, StopCaption);
        EXPECT_TRUE(r.audio.calls.empty());
        EXPECT_TRUE(r.idle());
    }
    std::filesystem::current_path(before);
}

// A media failure after a ring. The logged prefix depends on the kind, with "sound file" for a
// repeated MP3, and a repeated bell's end timer must stop too.
TEST_F(PlayerStates, FailuresAreLoggedByPathAndEndTheBell) {
    const std::string path = file("bad.mp3");
    struct Case {
        SndTypes type;
        std::string logged;
    };
    for (const Case& c : {Case{SndTypes::Once, "Error playing sound: cannot decode"},
                          Case{SndTypes::RepeatM, "Error playing sound file: cannot decode"}}) {
        Rig r;
        r.ring(bellSound(path, c.type, 3));
        // The failure reaches the player through the loop, hence run.
        r.audio.failMedia("cannot decode");
        r.loop.run();
        EXPECT_EQ(r.log.lines,
                  (Calls{started(path)[0], c.logged,
                         "Missed scheduled event - Seven: sound failure: " + c.logged}));
        EXPECT_TRUE(r.display.ended());
        EXPECT_EQ(r.display.caption, StopCaption);
        EXPECT_TRUE(r.idle()); // a repeated MP3's end timer is stopped too
    }

    // The looping waveform sound says why it cannot play; the bell ends with its timer stopped.
    const std::string wav = file("bad.wav");
    // A repeated WAV whose waveform loop fails: logged with the plain prefix and as a missed
    // event.
    rig.ring(bellSound(wav, SndTypes::RepeatM, 5));
    rig.audio.failWaveform("not a sound");
    rig.loop.run();
    EXPECT_EQ(rig.log.lines,
              (Calls{started(wav)[0], "Error playing sound: not a sound",
                     "Missed scheduled event - Seven: sound failure: Error playing sound: not a "
                     "sound"}));
    EXPECT_TRUE(rig.display.ended());
    EXPECT_TRUE(rig.idle());

    // A loop that fails under a bell of the media player leaves that bell's display alone.
    rig.ring(bellSound(wav, SndTypes::RepeatM, 5));
    // A once MP3 rung over the running repeated WAV moves the bell to the media player. The later
    // waveform failure is logged, but the display and state belong to the new bell.
    rig.ring(bellSound(path, SndTypes::Once, 0));
    rig.audio.failWaveform("not a sound");
    rig.loop.run();
    EXPECT_EQ(rig.log.lines.back(), "Error playing sound: not a sound");
    EXPECT_TRUE(rig.display.visible);
    EXPECT_EQ(rig.player.state(), PlayerState::MediaOnce);
}

// The dedicated setting arrives while a repeated WAV plays. When the 2 s timer fires it makes no
// waveform stop, yet the display still ends, and the next ring goes to the card.
TEST_F(PlayerStates, SettingsCountFromWhenTheyArePushed) {
    const std::string path = file("loop.wav");
    rig.ring(bellSound(path, SndTypes::RepeatM, 2));
    rig.settings(true);
    rig.loop.advance(2000); // the dedicated card is on by now: the waveform is left alone
    EXPECT_EQ(rig.audio.calls, Calls{"waveform loop " + path});
    EXPECT_TRUE(rig.display.ended());
    rig.ring(bellSound(path, SndTypes::RepeatM, 2));
    EXPECT_EQ(rig.player.state(), PlayerState::Dedicated);
}

TEST_F(PlayerStates, PreparingLoadsOnTheWayARingWouldTakeAndShowsNothing) {
    struct Case {
        bool dedicated;
        std::string name;
        SndTypes type;
        std::string file;
        Calls calls;
    };
    const std::string wav = file("a.wav");
    const std::string mp3 = file("a.MP3");
    const std::string ogg = file("a.ogg");
    const Case cases[] = {
        {false, "", SndTypes::Once, wav, {"prepare media " + wav}},
        {false, "", SndTypes::RepeatM, mp3, {"prepare media " + mp3 + " repeated 0 ms"}},
        {false, "", SndTypes::RepeatM, wav, {"prepare waveform " + wav}},
        {true,
         "Office Speakers",
         SndTypes::RepeatM,
         mp3,
         {"prepare dedicated MP3 " + mp3 + " on office repeated 5000 ms"}},
        {true, "Gone Card", SndTypes::Once, wav, {"prepare dedicated WAV " + wav + " on default"}},
        {true, "", SndTypes::Once, ogg, {}},
        {false, "", SndTypes::Once, dir / "gone.wav", {}},
    };
    for (const Case& c : cases) {
        Rig r;
        r.settings(c.dedicated, c.name);
        // 45000.5 is far from now, so no moment is kept for these preparations.
        r.player.prepare({1, bellSound(c.file, c.type, 5)}, 45000.5);
        EXPECT_EQ(r.audio.calls, c.calls) << c.file;
        EXPECT_TRUE(r.log.lines.empty());
        EXPECT_FALSE(r.display.visible);
        EXPECT_TRUE(r.idle());
    }
}

// A moment 3 s ahead is placed on the backend's steady clock, within 50 ms of 3000 ms after the
// reading taken beforehand.
TEST_F(PlayerStates, APreparedBellIsPlacedOnItsMomentOnTheStreamsClock) {
    const std::string wav = file("a.wav");
    const auto before = std::chrono::steady_clock::now();
    const TDateTime moment = fromMillis(toMillis(SystemClock().now()) + 3000);
    rig.player.prepare({1, bellSound(wav)}, moment);
    ASSERT_TRUE(rig.audio.preparedMoment);
    const auto ahead =
        std::chrono::duration_cast<std::chrono::milliseconds>(*rig.audio.preparedMoment - before);
    EXPECT_NEAR(static_cast<double>(ahead.count()), 3000.0, 50.0);
    // A moment far from now (a test's clock, a stale call) is started as soon as asked.
    rig.player.prepare({1, bellSound(wav)}, 45000.5);
    // A far moment leaves no moment at the backend.
    EXPECT_FALSE(rig.audio.preparedMoment);
}

} // namespace
} // namespace tintora::test
