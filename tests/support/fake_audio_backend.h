// SPDX-License-Identifier: GPL-3.0-or-later
// An audio backend that plays nothing: it records what the player asks and reports what the
// test makes happen, through a FakeEventLoop, as the real outputs report.
#pragma once

#include "sound/audio_backend.h"
#include "sound/sound_error.h"
#include "support/fake_timers.h"

#include <optional>
#include <string>
#include <vector>

namespace tintora::test {

class FakeAudioBackend final : public sound::AudioBackend {
public:
    explicit FakeAudioBackend(FakeEventLoop& loop)
        : loop_(loop)
        , media_(*this)
        , waveform_(*this)
        , dedicated_(*this) {}

    sound::MediaOutput& mediaPlayer() override { return media_; }
    sound::WaveformOutput& waveform() override { return waveform_; }
    sound::DedicatedOutput& dedicated() override { return dedicated_; }
    std::unique_ptr<sound::PlayerTimer> createTimer(std::function<void()> onTimeout) override {
        return loop_.createTimer(std::move(onTimeout));
    }
    std::vector<sound::OutputDevice> outputDevices() const override { return outputs; }
    std::string unheardReason() const override { return unheard; }
    void keepReady(const std::string& path, const std::string& deviceId) override {
        keptReady.push_back(deviceId.empty() ? path : path + " on " + deviceId);
    }
    void prepareMedia(const std::string& path, sound::PlayLength length,
                      sound::StartMoment moment) override {
        calls.push_back("prepare media " + path + lengthText(length));
        preparedMoment = moment;
    }
    void prepareWaveform(const std::string& path, sound::StartMoment moment) override {
        calls.push_back("prepare waveform " + path);
        preparedMoment = moment;
    }
    void prepareDedicated(sound::DedicatedInput kind, const std::string& path,
                          const std::string& deviceId, sound::PlayLength length,
                          sound::StartMoment moment) override {
        calls.push_back("prepare dedicated " + kindName(kind) + " " + path + " on " + deviceId +
                        lengthText(length));
        preparedMoment = moment;
    }

    // The media player's play ends by itself (its report follows from the loop).
    void endMediaPlay() { media_.report(); }
    // The media player fails to open or play its file.
    void failMedia(const std::string& message) {
        media_.failed = true;
        loop_.post([this, message] {
            if (media_.onError) {
                media_.onError(message);
            }
        });
    }
    // The dedicated output reaches the end of its input, or fails on it.
    void endDedicated() { dedicated_.playing = false; }
    // The looping waveform sound cannot be played.
    void failWaveform(const std::string& message) {
        loop_.post([this, message] {
            if (waveform_.onError) {
                waveform_.onError(message);
            }
        });
    }
    // The dedicated output finds its device gone and plays on the default one.
    void dedicatedDeviceMissing(const std::string& id) {
        loop_.post([this, id] {
            if (dedicated_.onDeviceMissing) {
                dedicated_.onDeviceMissing(id);
            }
        });
    }
    void failDedicated(const std::string& message) {
        dedicated_.playing = false;
        loop_.post([this, message] {
            if (dedicated_.onError) {
                dedicated_.onError(message);
            }
        });
    }

    bool dedicatedPlaying() const { return dedicated_.playing; }

    // Every request, in order, as text: "media open PATH", "waveform stop", "dedicated run", ...
    std::vector<std::string> calls;
    std::vector<sound::OutputDevice> outputs;
    // Set: the dedicated output refuses to stop with this message.
    std::optional<std::string> dedicatedStopRefusal;
    // The moment given with the last preparation.
    sound::StartMoment preparedMoment;
    std::string unheard;                // what unheardReason() says
    std::vector<std::string> keptReady; // each keepReady(), "PATH" or "PATH on DEVICE"

private:
    static std::string kindName(sound::DedicatedInput kind) {
        return kind == sound::DedicatedInput::Mp3 ? "MP3" : "WAV";
    }
    // "" for once, " repeated 5000 ms" (0: until stopped).
    static std::string lengthText(sound::PlayLength length) {
        return length.repeated ? " repeated " + std::to_string(length.duration.count()) + " ms"
                               : "";
    }

    // Reports one when a file is loaded and one when a play ends or is stopped; nothing after a
    // failure until the next open().
    class Media final : public sound::MediaOutput {
    public:
        explicit Media(FakeAudioBackend& owner)
            : owner_(owner) {}
        void setFileName(const std::string& path) override { file_ = path; }
        void open() override {
            owner_.calls.push_back("media open " + file_);
            open_ = true;
            failed = false;
            report();
        }
        void play() override { owner_.calls.push_back("media play"); }
        void playLooping() override { owner_.calls.push_back("media loop"); }
        void stop() override {
            owner_.calls.push_back("media stop");
            if (open_) {
                report();
            }
        }
        void report() {
            if (failed) {
                return;
            }
            owner_.loop_.post([this] {
                if (onNotify) {
                    onNotify();
                }
            });
        }
        bool failed = false;

    private:
        FakeAudioBackend& owner_;
        std::string file_;
        bool open_ = false;
    };

    class Waveform final : public sound::WaveformOutput {
    public:
        explicit Waveform(FakeAudioBackend& owner)
            : owner_(owner) {}
        void playLooping(const std::string& path) override {
            owner_.calls.push_back("waveform loop " + path);
        }
        void stop() override { owner_.calls.push_back("waveform stop"); }

    private:
        FakeAudioBackend& owner_;
    };

    class Dedicated final : public sound::DedicatedOutput {
    public:
        explicit Dedicated(FakeAudioBackend& owner)
            : owner_(owner) {}
        void setInput(sound::DedicatedInput kind, const std::string& path) override {
            owner_.calls.push_back("dedicated input " + kindName(kind) + " " + path);
        }
        void setLength(sound::PlayLength length) override {
            if (length.repeated) {
                owner_.calls.push_back("dedicated length" + lengthText(length));
            }
        }
        void setDevice(const std::string& id) override {
            owner_.calls.push_back("dedicated device " + id);
        }
        void run() override {
            owner_.calls.push_back("dedicated run");
            playing = true;
        }
        void stop() override {
            owner_.calls.push_back("dedicated stop");
            if (owner_.dedicatedStopRefusal) {
                throw sound::SoundError(*owner_.dedicatedStopRefusal);
            }
            playing = false;
        }
        bool isPlaying() const override { return playing; }
        bool playing = false;

    private:
        FakeAudioBackend& owner_;
    };

    FakeEventLoop& loop_;
    Media media_;
    Waveform waveform_;
    Dedicated dedicated_;
};

} // namespace tintora::test
