// SPDX-License-Identifier: GPL-3.0-or-later
// The bell player: rings one bell at a time on one of three sound paths
#pragma once

#include "core/bell_ringer.h"
#include "core/log_sink.h"
#include "core/records.h"
#include "sound/sound_devices.h"
#include "sound/sound_settings.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tintora::sound {

class AudioBackend;
class ExtraOutputs;

// What the player is doing (for callers that wait for a bell to end, such as tintora-cli).
enum class PlayerState { Idle, MediaOnce, WaveformRepeat, Mp3Repeat, Dedicated };

// Rings one bell at a time on one of three paths: the media player (default output, once or
// repeated MP3), the looping waveform sound (repeated WAV) or the dedicated output.
// Single-threaded: call it from the user-interface thread only.
class BellPlayer final : public BellRinger {
public:
    // `audio` and `log` must outlive the player.
    BellPlayer(AudioBackend& audio, LogSink& log);
    BellPlayer(std::unique_ptr<AudioBackend> audio, LogSink& log);
    ~BellPlayer() override;
    BellPlayer(const BellPlayer&) = delete;
    BellPlayer& operator=(const BellPlayer&) = delete;

    // BellRinger. The sound is loaded now and, when rung, starts on the moment.
    void prepare(const RingingBell& bell, TDateTime moment) override;
    void ring(const RingingBell& bell) override;
    void stop() override;
    bool bellActive() const override;
    void addListener(RingerListener& listener) override;
    void removeListener(RingerListener& listener) override;

    // "Test Bell": plays the bell's sound on its path without showing the stop control.
    void testBell(const RingingBell& bell);
    // A sound of the same format as `sound`, started now on the output the settings choose, is
    // heard at once (a stream stands by for it).
    void keepReady(const SndRec& sound);
    // The settings as the store holds them, used from the next request on; the player starts
    // with the defaults (default output, no dedicated card).
    void applySettings(const SoundSettings& settings);
    // Outputs beyond this computer's devices that every rung bell goes to as well (not Test
    // Bell); none by default. They must outlive the player, or be unset first.
    void setExtraOutputs(ExtraOutputs* outputs);
    // The output devices as they are now, numbered as the settings count them.
    std::vector<SoundDeviceEntry> soundDevices() const;

    // The bell handed over last (`scalarm`), 0 before the first.
    std::int32_t currentBell() const;
    PlayerState state() const;
    // True while any of the player's timers runs (an end step may still follow).
    bool timersActive() const;

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace tintora::sound
