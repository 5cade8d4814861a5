#pragma once

#include "core/log_sink.h"
#include "core/records.h"
#include "sound/audio_interfaces.h"
#include "sound/sound_settings.h"

#include <functional>
#include <memory>
#include <string>

namespace tintora::sound {

// Buttons of the stop control `MediaPlayer1` that can be enabled at a time.
enum class PlayerButtons { None, StopOnly, PlayOnly };

// The bell display on the main window, which implements it: the stop control `MediaPlayer1`, the
// label `Label12` beside it, and the second panel of the status bar.
class BellDisplay {
public:
    virtual ~BellDisplay() = default;
    virtual void setMediaPlayer1Buttons(PlayerButtons buttons) = 0;
    virtual void setMediaPlayer1Visible(bool visible) = 0;
    virtual void setLabel12Left(int left) = 0;
    virtual void setLabel12Caption(const std::string& caption) = 0;
    virtual void setStatusPanel2(const std::string& text) = 0;
};

// A display nobody sees, for playing without a window (tintora-cli, benchmarks).
class NoBellDisplay final : public BellDisplay {
public:
    void setMediaPlayer1Buttons(PlayerButtons) override {}
    void setMediaPlayer1Visible(bool) override {}
    void setLabel12Left(int) override {}
    void setLabel12Caption(const std::string&) override {}
    void setStatusPanel2(const std::string&) override {}
};

// The button kind a click on `MediaPlayer1` carries.
enum class MediaButton { btPlay, btStop, btOther };

// What the player is doing (for callers that wait for a bell to end, such as tintora-cli).
enum class PlayerState { Idle, MediaOnce, WaveformRepeat, Mp3Repeat, Dedicated };

// Rings one bell at a time on one of three paths: the media player (default output, once or
// repeated MP3), the looping waveform sound (repeated WAV) or the dedicated output.
// Single-threaded: call it from the user-interface thread only.
class BellPlayer {
public:
    using SettingsSource = std::function<SoundSettings()>;

    // `settings` is asked at every start and stop request; all references must outlive the player.
    BellPlayer(AudioBackend& audio, BellDisplay& display, LogSink& log, SettingsSource settings);
    ~BellPlayer();
    BellPlayer(const BellPlayer&) = delete;
    BellPlayer& operator=(const BellPlayer&) = delete;

    // The stop control's click handler. `sound` is the `SndRec` of bell `scalarm`: btPlay starts
    // it, btStop stops the active bell (reading its `wavtype`), btOther does nothing. `DoDefault`
    // is set false where the control must not carry out its own command.
    // The bell trigger shows the display (Label12 at 42 with its caption, MediaPlayer1 visible)
    // before calling with btPlay; "Test Bell" calls without showing it.
    void MediaPlayer1Click(MediaButton Button, const SndRec& sound, bool& DoDefault);

    // Loads the sound of a bell that is due soon, on the path the current settings would choose,
    // so that the btPlay for it starts within milliseconds. Changes nothing visible or audible;
    // a later start of another file simply loads that one.
    void prepare(const SndRec& sound);

    PlayerState state() const;
    // True while any of the player's timers runs (an end step may still follow).
    bool timersActive() const;
    // Called after every change of state().
    void setStateListener(std::function<void(PlayerState)> listener);

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace tintora::sound
