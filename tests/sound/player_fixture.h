// SPDX-License-Identifier: GPL-3.0-or-later
// Fixture for the player tests: a player on the Qt backend with recorded display and log
#pragma once

#include "player_recorders.h"
#include "sound/bell_player.h"
#include "sound/engine_audio_backend.h"
#include "sound_files.h"
#include "support/recording_log.h"

#include <QTest>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tintora::test {

// A player on the sound engine's backend with a recorded display and log.
class PlayerTest : public ::testing::Test {
protected:
    // Made once per test process: sox takes a moment.
    static SoundFiles& files() {
        static SoundFiles made;
        return made;
    }

    PlayerTest() { player.addListener(display); }

    // A bell due, rung with the settings as the test has set them.
    void ring(const SndRec& sound) {
        player.applySettings(settings);
        player.ring({1, sound});
    }
    // Prepared for a moment long past (no moment to keep), or for `moment`.
    void prepare(const SndRec& sound, TDateTime moment = 0) {
        player.applySettings(settings);
        player.prepare({1, sound}, moment);
    }
    void stop() {
        player.applySettings(settings);
        player.stop();
    }
    // Waits until the bell and every timer of it have ended.
    bool waitIdle(int timeoutMs = 20000) {
        return QTest::qWaitFor(
            [this] { return player.state() == sound::PlayerState::Idle && !player.timersActive(); },
            timeoutMs);
    }
    // After a failed bell the next one plays normally.
    void expectNextBellPlays(const std::string& good) {
        log.lines.clear();
        ring(bellSound(good));
        EXPECT_TRUE(waitIdle());
        EXPECT_TRUE(display.ended());
        EXPECT_EQ(display.caption, "");
        EXPECT_EQ(log.lines.size(), 1u) << (log.lines.size() > 1 ? log.lines[1] : "");
    }
    std::vector<std::string> startLines(const std::string& file) const {
        return {"Playing scheduled event - Sound File: " + file};
    }

    RecordingLog log;
    RecordingDisplay display;
    sound::SoundSettings settings;
    std::unique_ptr<sound::AudioBackend> backend = sound::createEngineAudioBackend();
    sound::BellPlayer player{*backend, log};
};

} // namespace tintora::test
