// SPDX-License-Identifier: GPL-3.0-or-later
// The bell player: one bell at a time on the media, looping waveform or dedicated path
#include "sound/bell_player.h"

#include "core/overdue_bells.h"
#include "sound/audio_backend.h"
#include "sound/extra_outputs.h"
#include "sound/sound_error.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <optional>
#include <system_error>

namespace tintora::sound {

namespace {

constexpr int DedicatedPollMs = 100;
// A moment further than this from now is no bell the trigger is about to ring (a test's clock).
constexpr std::chrono::seconds LongestPreparation{60};

const std::string ErrorPlayingSound = "Error playing sound: ";
const std::string ErrorPlayingSoundFile = "Error playing sound file: ";
const std::string StopCaption = "Press button to stop active bell";
const std::string UnableToFindSoundDevice = "Unable to find sound device: ";

std::string upperLastThree(const std::string& path) {
    std::string ext = path.size() > 3 ? path.substr(path.size() - 3) : path;
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return ext;
}

// The dedicated path's extension: empty for a path of 4 characters or fewer.
std::string dedicatedExtension(const std::string& path) {
    return path.size() > 4 ? upperLastThree(path) : std::string();
}

bool soundFileExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(std::filesystem::u8path(path), ec);
}

// Interval of a repetition timer; zero or less means the timer is never started.
int repetitionMs(std::int32_t reptimes) {
    return reptimes > 0 ? static_cast<int>(std::min<std::int64_t>(std::int64_t{reptimes} * 1000,
                                                                  std::int64_t{1} << 30))
                        : 0;
}

// How long a sound plays: a repeated one fills its time, or sounds until stopped.
PlayLength playLength(const SndRec& sound) {
    return sound.wavtype == SndTypes::RepeatM
               ? PlayLength::repeatedFor(std::chrono::milliseconds{repetitionMs(sound.reptimes)})
               : PlayLength::once();
}

// The bell's moment (local wall time) on the steady clock the streams count in.
StartMoment steadyMoment(TDateTime moment) {
    using namespace std::chrono;
    const auto wallNow = system_clock::now();
    const auto steadyNow = steady_clock::now();
    const std::time_t seconds = system_clock::to_time_t(wallNow);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto localNowMs =
        duration_cast<microseconds>(wallNow.time_since_epoch()).count() / 1000.0 +
        static_cast<double>(local.tm_gmtoff) * 1000.0;
    const double momentMs = static_cast<double>(toMillis(moment) - UnixEpochDay * MillisPerDay);
    const auto ahead = microseconds(static_cast<std::int64_t>((momentMs - localNowMs) * 1000.0));
    if (ahead > LongestPreparation || ahead < -LongestPreparation) {
        return std::nullopt;
    }
    return steadyNow + ahead;
}

} // namespace

class BellPlayer::Impl {
public:
    Impl(AudioBackend& audio, std::unique_ptr<AudioBackend> owned, LogSink& log)
        : owned_(std::move(owned))
        , audio_(audio)
        , media_(audio.mediaPlayer())
        , log_(log)
        , waveformRepeatEnd_(audio.createTimer([this] { endWaveformRepeat(); }))
        , mp3RepeatEnd_(audio.createTimer([this] { endMp3Repeat(); }))
        , dedicatedPoll_(audio.createTimer([this] { pollDedicated(); })) {
        media_.onNotify = [this] { mediaReported(); };
        media_.onError = [this](const std::string& message) { mediaFailed(message); };
        audio_.waveform().onError = [this](const std::string& message) { waveformFailed(message); };
        audio_.dedicated().onError = [this](const std::string& message) {
            log_.WriteLog(ErrorPlayingSound + message);
            if (state_ == PlayerState::Dedicated) {
                endDisplayForFailure(ErrorPlayingSound + message);
            }
        };
        audio_.dedicated().onDeviceMissing = [this](const std::string& id) {
            log_.WriteLog(UnableToFindSoundDevice + id);
        };
    }

    ~Impl() {
        media_.onNotify = nullptr;
        media_.onError = nullptr;
        audio_.waveform().onError = nullptr;
        audio_.dedicated().onError = nullptr;
        audio_.dedicated().onDeviceMissing = nullptr;
    }

    void ring(const RingingBell& bell) {
        noteUnheardBell();
        bell_ = bell.number;
        // Only a stored bell is a scheduled event that can be missed.
        if (!bell.name.empty()) {
            missedName_ = bell.name;
        } else {
            missedName_.reset();
        }
        setCaption(StopCaption);
        setStopControl(true, stopEnabled_);
        try {
            startRequest(bell.sound, bell.onDedicatedOutput);
        } catch (const std::exception& error) {
            // The trigger goes on with the next due bell whatever happened to this one.
            log_.WriteLog(ErrorPlayingSound + error.what());
            endDisplayForFailure(ErrorPlayingSound + error.what());
        }
        if (extra_ && soundFileExists(bell.sound.wavfile)) {
            extra_->ring(bell, playLength(bell.sound));
        }
    }

    // A bell replaced before anything of it was heard (its server does not answer) would
    // otherwise leave no line at all.
    void noteUnheardBell() {
        if (!missedName_) {
            return;
        }
        const std::string reason = audio_.unheardReason();
        if (!reason.empty()) {
            log_.WriteLog(MissedBellLine(*missedName_, "sound failure: " + reason));
            missedName_.reset();
        }
    }

    void testBell(const RingingBell& bell) {
        noteUnheardBell();
        bell_ = bell.number;
        missedName_.reset(); // a test is no scheduled event
        startRequest(bell.sound, bell.onDedicatedOutput);
    }

    void prepare(const RingingBell& bell, TDateTime moment) {
        const SndRec& sound = bell.sound;
        const StartMoment start = steadyMoment(moment);
        if (!soundFileExists(sound.wavfile)) {
            return;
        }
        if (extra_) {
            extra_->prepare(bell, playLength(sound), start);
        }
        if (settings_.DedicatedSound) {
            const std::string ext = dedicatedExtension(sound.wavfile);
            if (ext != "MP3" && ext != "WAV") {
                return;
            }
            audio_.prepareDedicated(ext == "MP3" ? DedicatedInput::Mp3 : DedicatedInput::Wav,
                                    sound.wavfile, dedicatedDevice(false), playLength(sound),
                                    start);
        } else if (sound.wavtype == SndTypes::RepeatM && upperLastThree(sound.wavfile) != "MP3") {
            audio_.prepareWaveform(sound.wavfile, start);
        } else {
            // A repeated MP3 loops until its end timer stops it, as the waveform sound does.
            audio_.prepareMedia(sound.wavfile,
                                sound.wavtype == SndTypes::RepeatM
                                    ? PlayLength::repeatedFor(std::chrono::milliseconds{0})
                                    : PlayLength::once(),
                                start);
        }
    }

    void keepReady(const SndRec& sound) {
        if (soundFileExists(sound.wavfile)) {
            audio_.keepReady(sound.wavfile,
                             settings_.DedicatedSound ? dedicatedDevice(false) : std::string());
        }
    }

    void stopRequest() {
        if (extra_) {
            extra_->stop();
        }
        // The settings as they are now choose, as they always did; a bell rung by hand on the
        // dedicated output is stopped there whatever they say.
        if (settings_.DedicatedSound || dedicatedNow_) {
            // The display ends when the poll finds the output silent.
            try {
                audio_.dedicated().stop();
            } catch (const SoundError& e) {
                log_.WriteLog(std::string("Error stopping audio: ") + e.what());
            }
        } else if (sound_.wavtype == SndTypes::Once || state_ == PlayerState::Mp3Repeat ||
                   mp3RepeatEnd_->isActive()) {
            media_.stop();
            setCaption("");
            setStopControl(false, stopEnabled_);
            mp3RepeatEnd_->stop();
            state_ = PlayerState::Idle;
        } else {
            // The repetition's end timer runs on and carries out its end steps when it fires.
            audio_.waveform().stop();
            endDisplay();
            state_ = PlayerState::Idle;
        }
    }

    void applySettings(const SoundSettings& settings) { settings_ = settings; }
    void setExtraOutputs(ExtraOutputs* outputs) { extra_ = outputs; }
    AudioBackend& audio() const { return audio_; }
    std::int32_t currentBell() const { return bell_; }
    bool bellActive() const { return stopShown_; }
    PlayerState state() const { return state_; }

    bool timersActive() const {
        return waveformRepeatEnd_->isActive() || mp3RepeatEnd_->isActive() ||
               dedicatedPoll_->isActive();
    }

    void addListener(RingerListener& listener) { listeners_.push_back(&listener); }
    void removeListener(RingerListener& listener) { std::erase(listeners_, &listener); }

private:
    void startRequest(const SndRec& sound, bool onDedicatedOutput) {
        sound_ = sound;
        dedicatedNow_ = settings_.DedicatedSound || onDedicatedOutput;
        const std::string& file = sound.wavfile;
        log_.WriteLog("Playing scheduled event - Sound File: " + file);
        if (!soundFileExists(file)) {
            const std::string text = "Unable to find sound file: " + file;
            log_.WriteLog(text);
            for (RingerListener* listener : listenersNow()) {
                listener->problemShown(text);
            }
            endDisplayForFailure(text);
            return;
        }
        if (dedicatedNow_) {
            startDedicated();
        } else if (sound.wavtype == SndTypes::Once) {
            startMediaOnce();
        } else if (upperLastThree(file) != "MP3") {
            startWaveformRepetition();
        } else {
            startMp3Repetition();
        }
    }

    void startDedicated() {
        const std::string& file = sound_.wavfile;
        const std::string ext = dedicatedExtension(file);
        DedicatedOutput& out = audio_.dedicated();
        if (ext.empty()) {
            log_.WriteLog("Invalid file name: " + file);
            endDisplayForFailure("Invalid file name: " + file);
            return;
        }
        if (ext != "MP3" && ext != "WAV") {
            log_.WriteLog("Unknown file extension: " + ext);
            endDisplayForFailure("Unknown file extension: " + ext);
            return;
        }
        if (out.isPlaying()) {
            log_.WriteLog("Sound device busy, restarting with: " + file);
        }
        const std::string device = dedicatedDevice(true);
        out.setInput(ext == "MP3" ? DedicatedInput::Mp3 : DedicatedInput::Wav, file);
        out.setLength(playLength(sound_));
        out.setDevice(device);
        out.run();
        setStopEnabled(true);
        dedicatedPoll_->start(DedicatedPollMs);
        state_ = PlayerState::Dedicated;
    }

    // The device the settings choose, looked up afresh: the stored name wins; without a name,
    // the stored number counts in the device list. A device that is not present gives the
    // default device rather than silence, logged once each time that changes.
    std::string dedicatedDevice(bool logChanges) {
        const std::string& name = settings_.SoundDeviceName;
        const auto devices = listSoundDevices(audio_);
        std::optional<std::string> found;
        std::string missing;
        if (!name.empty()) {
            if (const SoundDeviceEntry* entry = findSoundDevice(devices, name)) {
                found = entry->sounddeviceguid;
            } else {
                missing = UnableToFindSoundDevice + name;
            }
        } else if (settings_.SoundDevice == 0) {
            found = std::string(DefaultOutputId);
        } else if (settings_.SoundDevice > 0 &&
                   static_cast<std::size_t>(settings_.SoundDevice) < devices.size()) {
            found = devices[static_cast<std::size_t>(settings_.SoundDevice)].sounddeviceguid;
        } else {
            missing = ErrorPlayingSound + "No sound output device number " +
                      std::to_string(settings_.SoundDevice);
        }
        if (logChanges && missing != missingDevice_) {
            log_.WriteLog(missing.empty() ? "The dedicated sound device is present again"
                                          : missing + "; playing on the default sound device");
            missingDevice_ = missing;
        }
        return found.value_or(std::string(DefaultOutputId));
    }

    void startMediaOnce() {
        media_.setFileName(sound_.wavfile);
        mediaErrorPrefix_ = ErrorPlayingSound;
        reportEndsBell_ = false;
        mp3RepeatEnd_->stop();
        media_.open();
        setStopEnabled(true);
        media_.play();
        state_ = PlayerState::MediaOnce;
    }

    void startWaveformRepetition() {
        reportEndsBell_ = false;
        mp3RepeatEnd_->stop();
        setStopEnabled(true);
        audio_.waveform().playLooping(sound_.wavfile);
        startRepetitionTimer(*waveformRepeatEnd_);
        state_ = PlayerState::WaveformRepeat;
    }

    // The file loops without a gap until its end timer (or Stop) stops it; the opening's report
    // passes the latch, the stop's report ends the display.
    void startMp3Repetition() {
        setStopEnabled(true);
        media_.setFileName(sound_.wavfile);
        mediaErrorPrefix_ = ErrorPlayingSoundFile;
        reportEndsBell_ = false;
        mp3RepeatEnd_->stop();
        media_.open();
        media_.playLooping();
        startRepetitionTimer(*mp3RepeatEnd_);
        state_ = PlayerState::Mp3Repeat;
    }

    void startRepetitionTimer(PlayerTimer& timer) {
        const int ms = repetitionMs(sound_.reptimes);
        if (ms > 0) {
            timer.start(ms);
        }
    }

    // A report of the media player: a file was opened (or the last one closed), or a play ended.
    // The latch, cleared at a play's start, lets the opening's report pass and ends the display
    // at the next one.
    void mediaReported() {
        // While a repeated MP3's end timer runs, the stop control stays until it (or Stop) ends
        // the bell.
        if (reportEndsBell_ && !mp3RepeatEnd_->isActive()) {
            endDisplay();
            if (state_ == PlayerState::MediaOnce) {
                state_ = PlayerState::Idle;
            }
        } else if (!reportEndsBell_) {
            reportEndsBell_ = true;
        }
        if (mp3RepeatEnd_->isActive()) {
            setStopEnabled(true);
        }
    }

    void mediaFailed(const std::string& message) {
        log_.WriteLog(mediaErrorPrefix_ + message);
        endDisplayForFailure(mediaErrorPrefix_ + message);
        mp3RepeatEnd_->stop();
        if (state_ == PlayerState::MediaOnce || state_ == PlayerState::Mp3Repeat) {
            state_ = PlayerState::Idle;
        }
    }

    // Only a failure of the bell that loops now ends the display.
    void waveformFailed(const std::string& message) {
        log_.WriteLog(ErrorPlayingSound + message);
        if (state_ == PlayerState::WaveformRepeat) {
            waveformRepeatEnd_->stop();
            endDisplayForFailure(ErrorPlayingSound + message);
            state_ = PlayerState::Idle;
        }
    }

    void endWaveformRepeat() {
        waveformRepeatEnd_->stop();
        setCaption("");
        setStopControl(false, false);
        if (!settings_.DedicatedSound) {
            audio_.waveform().stop();
        }
        if (state_ == PlayerState::WaveformRepeat) {
            state_ = PlayerState::Idle;
        }
    }

    // The caption is emptied by the report that the media player's stop produces.
    void endMp3Repeat() {
        mp3RepeatEnd_->stop();
        media_.stop();
        setStopControl(false, false);
        if (state_ == PlayerState::Mp3Repeat) {
            state_ = PlayerState::Idle;
        }
    }

    void pollDedicated() {
        dedicatedPoll_->stop();
        if (audio_.dedicated().isPlaying()) {
            dedicatedPoll_->start(DedicatedPollMs);
            return;
        }
        endDisplay();
        if (state_ == PlayerState::Dedicated) {
            state_ = PlayerState::Idle;
        }
    }

    void endDisplay() {
        missedName_.reset();
        setCaption("");
        setStopControl(false, false);
    }

    // As for a missing file: the caption stays for the trigger's next status refresh. A
    // scheduled bell that did not sound leaves its own line after the player's.
    void endDisplayForFailure(const std::string& reason) {
        setStopControl(false, false);
        if (missedName_) {
            log_.WriteLog(MissedBellLine(*missedName_, "sound failure: " + reason));
            missedName_.reset();
        }
    }

    void setStopEnabled(bool enabled) { setStopControl(stopShown_, enabled); }

    void setStopControl(bool shown, bool enabled) {
        if (shown == stopShown_ && enabled == stopEnabled_) {
            return;
        }
        stopShown_ = shown;
        stopEnabled_ = enabled;
        for (RingerListener* listener : listenersNow()) {
            listener->stopControlChanged(shown, enabled);
        }
    }

    // Always told: the line is shared with the trigger's status line.
    void setCaption(const std::string& caption) {
        for (RingerListener* listener : listenersNow()) {
            listener->captionChanged(caption);
        }
    }

    std::vector<RingerListener*> listenersNow() const { return listeners_; }

    std::unique_ptr<AudioBackend> owned_;
    AudioBackend& audio_;
    ExtraOutputs* extra_ = nullptr;
    MediaOutput& media_;
    LogSink& log_;
    std::unique_ptr<PlayerTimer> waveformRepeatEnd_;
    std::unique_ptr<PlayerTimer> mp3RepeatEnd_;
    std::unique_ptr<PlayerTimer> dedicatedPoll_;
    SoundSettings settings_;
    std::int32_t bell_ = 0;
    // The scheduled bell being rung, until it sounds or fails.
    std::optional<std::string> missedName_;
    // Why the dedicated device was last not found; empty while it is present.
    std::string missingDevice_;
    SndRec sound_;              // the sound started last
    bool dedicatedNow_ = false; // on the dedicated output
    bool reportEndsBell_ = false;
    std::string mediaErrorPrefix_; // how a media failure is logged
    PlayerState state_ = PlayerState::Idle;
    bool stopShown_ = false;
    bool stopEnabled_ = false;
    std::vector<RingerListener*> listeners_;
};

BellPlayer::BellPlayer(AudioBackend& audio, LogSink& log)
    : impl_(std::make_unique<Impl>(audio, nullptr, log)) {}

BellPlayer::BellPlayer(std::unique_ptr<AudioBackend> audio, LogSink& log) {
    AudioBackend& backend = *audio;
    impl_ = std::make_unique<Impl>(backend, std::move(audio), log);
}

BellPlayer::~BellPlayer() = default;

void BellPlayer::prepare(const RingingBell& bell, TDateTime moment) {
    impl_->prepare(bell, moment);
}

void BellPlayer::ring(const RingingBell& bell) {
    impl_->ring(bell);
}

void BellPlayer::stop() {
    impl_->stopRequest();
}

bool BellPlayer::bellActive() const {
    return impl_->bellActive();
}

void BellPlayer::addListener(RingerListener& listener) {
    impl_->addListener(listener);
}

void BellPlayer::removeListener(RingerListener& listener) {
    impl_->removeListener(listener);
}

void BellPlayer::testBell(const RingingBell& bell) {
    impl_->testBell(bell);
}

void BellPlayer::keepReady(const SndRec& sound) {
    impl_->keepReady(sound);
}

void BellPlayer::applySettings(const SoundSettings& settings) {
    impl_->applySettings(settings);
}

void BellPlayer::setExtraOutputs(ExtraOutputs* outputs) {
    impl_->setExtraOutputs(outputs);
}

std::vector<SoundDeviceEntry> BellPlayer::soundDevices() const {
    return listSoundDevices(impl_->audio());
}

std::int32_t BellPlayer::currentBell() const {
    return impl_->currentBell();
}

PlayerState BellPlayer::state() const {
    return impl_->state();
}

bool BellPlayer::timersActive() const {
    return impl_->timersActive();
}

} // namespace tintora::sound
