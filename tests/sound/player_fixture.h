#pragma once

#include "core/log_sink.h"
#include "core/records.h"
#include "sound/bell_player.h"
#include "sound/qt_audio_backend.h"
#include "sound_files.h"

#include <QTest>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tintora::test {

class RecordingLog final : public LogSink {
public:
    void WriteLog(const std::string& text) override { lines.push_back(text); }
    std::vector<std::string> lines;
};

// The main window's side of the bell display, as plain values.
class RecordingDisplay final : public sound::BellDisplay {
public:
    void setMediaPlayer1Buttons(sound::PlayerButtons b) override { buttons = b; }
    void setMediaPlayer1Visible(bool v) override { visible = v; }
    void setLabel12Left(int l) override { left = l; }
    void setLabel12Caption(const std::string& c) override { caption = c; }
    void setStatusPanel2(const std::string& t) override { status = t; }

    // What the bell trigger does before a start request.
    void showBell() {
        left = 42;
        caption = "Press button to stop active bell";
        visible = true;
    }
    bool ended() const { return !visible && left == 8; }

    sound::PlayerButtons buttons = sound::PlayerButtons::None;
    bool visible = false;
    int left = 8;
    std::string caption;
    std::string status;
};

inline SndRec bellSound(const std::string& file, SndTypes type = SndTypes::Once, int reptimes = 0) {
    SndRec sound;
    sound.wavfile = file;
    sound.wavtype = type;
    sound.reptimes = reptimes;
    return sound;
}

// A player on the Qt Multimedia backend with a recorded display and log.
class PlayerTest : public ::testing::Test {
protected:
    // Made once per test process: sox takes a moment.
    static SoundFiles& files() {
        static SoundFiles made;
        return made;
    }

    // A bell due: the trigger shows the display and clicks Play.
    void ring(const SndRec& sound) {
        display.showBell();
        click(sound::MediaButton::btPlay, sound);
    }
    bool click(sound::MediaButton button, const SndRec& sound) {
        bool doDefault = true;
        player.MediaPlayer1Click(button, sound, doDefault);
        return doDefault;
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
    std::unique_ptr<sound::AudioBackend> backend = sound::createQtAudioBackend();
    sound::BellPlayer player{*backend, display, log, [this] { return settings; }};
};

} // namespace tintora::test
