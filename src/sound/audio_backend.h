// SPDX-License-Identifier: GPL-3.0-or-later
// The small audio and timer interfaces the bell player drives
#pragma once

#include "sound/engine/sound_stream.h"
#include "sound/output_device.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The small audio and timer interfaces the bell player drives. The program uses the sound engine's
// implementation (engine_audio_backend.h); every call happens on the user-interface thread and
// every callback arrives there, never from inside the call that caused it.
namespace tintora::sound {

// When a prepared sound's first sample should reach the device; none: as soon as it is started.
using StartMoment = std::optional<std::chrono::steady_clock::time_point>;

// A single-shot-or-repeating timer like the main window's timers: start() (re)starts it with the
// interval, and the callback runs each time the interval has passed until stop().
class PlayerTimer {
public:
    virtual ~PlayerTimer() = default;
    virtual void start(int intervalMs) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

// The media player (`MediaPlayer1`): plays one named file on the default output, once or again
// and again until stopped.
// Reports (`onNotify`) come like the completion handler's: exactly one when open() has loaded the
// file (or failed to), and one when a play ends or is stopped. A failure is reported once through
// `onError` with its message, after which the file is closed and nothing more is reported for it.
class MediaOutput {
public:
    virtual ~MediaOutput() = default;
    virtual void setFileName(const std::string& path) = 0;
    // Closes what was open (without a report for it) and opens the file named last.
    virtual void open() = 0;
    virtual void play() = 0;
    // Plays the file again and again without a gap; no end is reported until stop().
    virtual void playLooping() = 0;
    virtual void stop() = 0;

    std::function<void()> onNotify;
    std::function<void(const std::string& message)> onError;
};

// The looping waveform sound (the system's asynchronous waveform call): a new sound replaces the
// one that plays. A file that cannot be played is reported once through `onError`.
class WaveformOutput {
public:
    virtual ~WaveformOutput() = default;
    virtual void playLooping(const std::string& path) = 0;
    virtual void stop() = 0;

    std::function<void(const std::string& message)> onError;
};

enum class DedicatedInput { Wav, Mp3 };

// The output to a chosen device (`DXAudioOut1`): plays its input's whole file once, or repeated
// for a time.
class DedicatedOutput {
public:
    virtual ~DedicatedOutput() = default;
    virtual void setInput(DedicatedInput kind, const std::string& path) = 0;
    virtual void setLength(PlayLength length) = 0;
    // An OutputDevice id, or DefaultOutputId. A device that is gone is reported by run() through
    // `onDeviceMissing`, and the input plays on the default output instead.
    virtual void setDevice(const std::string& id) = 0;
    // Starts playing the input; a running sound is stopped first.
    virtual void run() = 0;
    // Stops without waiting; throws SoundError when the output refuses.
    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;

    // A failure while opening or playing, reported once; the output is then idle.
    std::function<void(const std::string& message)> onError;
    std::function<void(const std::string& deviceId)> onDeviceMissing;
};

// Everything the player needs from the platform.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual MediaOutput& mediaPlayer() = 0;
    virtual WaveformOutput& waveform() = 0;
    virtual DedicatedOutput& dedicated() = 0;
    virtual std::unique_ptr<PlayerTimer> createTimer(std::function<void()> onTimeout) = 0;
    // The outputs in the sound server's order; empty when there is none.
    virtual std::vector<OutputDevice> outputDevices() const = 0;
    // Loads a sound ahead of its moment so that a later start of the same file on the same
    // path begins on the moment (at once when there is none, or it has passed). Changes nothing
    // that can be seen or heard unless that start follows.
    virtual void prepareMedia(const std::string& path, PlayLength length, StartMoment moment) = 0;
    virtual void prepareWaveform(const std::string& path, StartMoment moment) = 0;
    virtual void prepareDedicated(DedicatedInput kind, const std::string& path,
                                  const std::string& deviceId, PlayLength length,
                                  StartMoment moment) = 0;
    // Keeps a stream standing by for the format of the sound in `path` on the default output, or
    // on `deviceId` when not empty, so that a sound of that format started now is heard at once.
    virtual void keepReady(const std::string& path, const std::string& deviceId) = 0;
    // Why the sound started last has not been heard although its moment is past (a server that
    // does not answer says nothing); empty when it was heard, ended or failed on its own.
    virtual std::string unheardReason() const = 0;
};

} // namespace tintora::sound
