#include "sound/bell_player.h"

#include "sound/sound_devices.h"
#include "sound/sound_error.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace tintora::sound {

namespace {

constexpr int LabelLeftIdle = 8;
constexpr int ChannelPollMs = 100;
constexpr int Mp3RestartGuardMs = 1000;

const std::string ErrorPlayingSound = "Error playing sound: ";
const std::string ErrorPlayingSoundFile = "Error playing sound file: ";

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

} // namespace

class BellPlayer::Impl {
public:
    Impl(AudioBackend& audio, BellDisplay& display, LogSink& log, SettingsSource settings)
        : audio_(audio)
        , media_(audio.mediaPlayer())
        , display_(display)
        , log_(log)
        , settings_(std::move(settings))
        , WavTimer(audio.createTimer([this] { WavTimerTimer(); }))
        , mp3timer(audio.createTimer([this] { mp3timerTimer(); }))
        , mp3loop(audio.createTimer([this] { mp3loopTimer(); }))
        , chantimer(audio.createTimer([this] { chantimerTimer(); })) {
        media_.onNotify = [this] { MediaPlayer1Notify(); };
        media_.onError = [this](const std::string& message) { mediaFailed(message); };
        audio_.dedicated().onError = [this](const std::string& message) {
            log_.WriteLog(ErrorPlayingSound + message);
        };
    }

    ~Impl() {
        media_.onNotify = nullptr;
        media_.onError = nullptr;
        audio_.dedicated().onError = nullptr;
    }

    void click(MediaButton button, const SndRec& sound, bool& doDefault) {
        switch (button) {
        case MediaButton::btPlay:
            startRequest(sound);
            break;
        case MediaButton::btStop:
            stopRequest(sound, doDefault);
            break;
        case MediaButton::btOther:
            break;
        }
    }

    void prepare(const SndRec& sound) {
        if (!soundFileExists(sound.wavfile)) {
            return;
        }
        const SoundSettings settings = settings_();
        if (settings.DedicatedSound) {
            const std::string ext = dedicatedExtension(sound.wavfile);
            if (ext == "MP3" || ext == "WAV") {
                audio_.prepareDedicated(ext == "MP3" ? DedicatedInput::Mp3 : DedicatedInput::Wav,
                                        sound.wavfile, deviceNumberFor(settings, false));
            }
        } else if (sound.wavtype == SndTypes::RepeatM && upperLastThree(sound.wavfile) != "MP3") {
            audio_.prepareWaveform(sound.wavfile);
        } else {
            audio_.prepareMedia(sound.wavfile);
        }
    }

    PlayerState state() const { return state_; }

    bool timersActive() const {
        return WavTimer->isActive() || mp3timer->isActive() || mp3loop->isActive() ||
               chantimer->isActive();
    }

    void setStateListener(std::function<void(PlayerState)> listener) {
        listener_ = std::move(listener);
    }

private:
    void startRequest(const SndRec& sound) {
        sound_ = sound;
        const std::string& file = sound.wavfile;
        log_.WriteLog("Playing scheduled event - Sound File: " + file);
        if (!soundFileExists(file)) {
            const std::string text = "Unable to find sound file: " + file;
            log_.WriteLog(text);
            display_.setStatusPanel2(text);
            endDisplayForFailure();
            return;
        }
        const SoundSettings settings = settings_();
        if (settings.DedicatedSound) {
            startDedicated(settings);
        } else if (sound.wavtype == SndTypes::Once) {
            startMediaOnce();
        } else if (upperLastThree(file) != "MP3") {
            startWaveformRepetition();
        } else {
            startMp3Repetition();
        }
    }

    void startDedicated(const SoundSettings& settings) {
        const std::string& file = sound_.wavfile;
        const std::string ext = dedicatedExtension(file);
        DedicatedOutput& out = audio_.dedicated();
        if (ext.empty()) {
            log_.WriteLog("Invalid file name: " + file);
            endDisplayForFailure();
            return;
        }
        if (ext != "MP3" && ext != "WAV") {
            log_.WriteLog("Unknown file extension: " + ext);
            endDisplayForFailure();
            return;
        }
        if (out.isPlaying()) {
            log_.WriteLog("Sound device busy, restarting with: " + file);
        }
        out.setInput(ext == "MP3" ? DedicatedInput::Mp3 : DedicatedInput::Wav, file);
        out.setDeviceNumber(deviceNumberFor(settings, true));
        out.run();
        display_.setMediaPlayer1Buttons(PlayerButtons::StopOnly);
        chantimer->start(ChannelPollMs);
        setState(PlayerState::Dedicated);
    }

    // The stored name wins; a name that is not found keeps the output's device number.
    int deviceNumberFor(const SoundSettings& settings, bool logMissing) {
        if (settings.SoundDeviceName.empty()) {
            return settings.SoundDevice;
        }
        int found = -1;
        if (logMissing) {
            found = FindSoundDevice(settings.SoundDeviceName, true, log_);
        } else {
            const auto devices = MakeSoundDeviceList(EnumerateSoundOutputs());
            const auto it = std::find_if(devices.begin(), devices.end(), [&](const auto& d) {
                return d.sounddevicename == settings.SoundDeviceName;
            });
            found = it == devices.end() ? -1 : static_cast<int>(it - devices.begin());
        }
        return found >= 0 ? found : audio_.dedicated().deviceNumber();
    }

    void startMediaOnce() {
        media_.setFileName(sound_.wavfile);
        mediaErrorPrefix_ = ErrorPlayingSound;
        NotifyEndsBell = false;
        mp3timer->stop();
        media_.open();
        display_.setMediaPlayer1Buttons(PlayerButtons::StopOnly);
        media_.play();
        setState(PlayerState::MediaOnce);
    }

    void startWaveformRepetition() {
        NotifyEndsBell = false;
        mp3timer->stop();
        display_.setMediaPlayer1Buttons(PlayerButtons::StopOnly);
        audio_.waveform().playLooping(sound_.wavfile);
        startRepetitionTimer(*WavTimer);
        setState(PlayerState::WaveformRepeat);
    }

    void startMp3Repetition() {
        display_.setMediaPlayer1Buttons(PlayerButtons::StopOnly);
        media_.setFileName(sound_.wavfile);
        mediaErrorPrefix_ = ErrorPlayingSoundFile;
        NotifyEndsBell = true;
        mp3timer->stop();
        mp3loop->stop();
        media_.open();
        mp3started = false;
        media_.play();
        mp3loop->start(Mp3RestartGuardMs);
        startRepetitionTimer(*mp3timer);
        setState(PlayerState::Mp3Repeat);
    }

    void startRepetitionTimer(PlayerTimer& timer) {
        const int ms = repetitionMs(sound_.reptimes);
        if (ms > 0) {
            timer.start(ms);
        }
    }

    void stopRequest(const SndRec& sound, bool& doDefault) {
        if (settings_().DedicatedSound) {
            try {
                audio_.dedicated().stop();
            } catch (const SoundError& e) {
                log_.WriteLog(std::string("Error stopping audio: ") + e.what());
            }
            doDefault = false;
        } else if (sound.wavtype == SndTypes::Once || mp3timer->isActive()) {
            media_.stop();
            display_.setLabel12Left(LabelLeftIdle);
            display_.setLabel12Caption("");
            display_.setMediaPlayer1Visible(false);
            mp3timer->stop();
            setState(PlayerState::Idle);
        } else {
            audio_.waveform().stop();
            endDisplay();
            doDefault = false;
            setState(PlayerState::Idle);
        }
    }

    void MediaPlayer1Notify() {
        // While a repeated MP3 runs, its reports only mark openings and ends of single plays:
        // the stop control stays until mp3timer (or Stop) ends the bell.
        if (NotifyEndsBell && !mp3timer->isActive()) {
            endDisplay();
            if (state_ == PlayerState::MediaOnce) {
                setState(PlayerState::Idle);
            }
        } else if (!NotifyEndsBell) {
            NotifyEndsBell = true;
        }
        if (mp3timer->isActive()) {
            if (mp3started) {
                display_.setMediaPlayer1Buttons(PlayerButtons::StopOnly);
                media_.setFileName(sound_.wavfile);
                mediaErrorPrefix_.clear(); // errors of a restart are ignored
                media_.open();
                media_.play();
                mp3started = false;
                mp3loop->start(Mp3RestartGuardMs);
            }
            display_.setMediaPlayer1Buttons(PlayerButtons::StopOnly);
        }
    }

    void mediaFailed(const std::string& message) {
        if (mediaErrorPrefix_.empty()) {
            return;
        }
        log_.WriteLog(mediaErrorPrefix_ + message);
        endDisplayForFailure();
        if (state_ == PlayerState::MediaOnce) {
            setState(PlayerState::Idle);
        }
    }

    void WavTimerTimer() {
        WavTimer->stop();
        display_.setLabel12Left(LabelLeftIdle);
        display_.setLabel12Caption("");
        display_.setMediaPlayer1Visible(false);
        if (!settings_().DedicatedSound) {
            audio_.waveform().stop();
        }
        display_.setMediaPlayer1Buttons(PlayerButtons::PlayOnly);
        if (state_ == PlayerState::WaveformRepeat) {
            setState(PlayerState::Idle);
        }
    }

    void mp3timerTimer() {
        mp3timer->stop();
        media_.stop();
        display_.setMediaPlayer1Buttons(PlayerButtons::PlayOnly);
        display_.setLabel12Left(LabelLeftIdle);
        display_.setMediaPlayer1Visible(false);
        if (state_ == PlayerState::Mp3Repeat) {
            setState(PlayerState::Idle);
        }
    }

    void mp3loopTimer() {
        mp3loop->stop();
        mp3started = true;
    }

    void chantimerTimer() {
        chantimer->stop();
        if (audio_.dedicated().isPlaying()) {
            chantimer->start(ChannelPollMs);
            return;
        }
        endDisplay();
        if (state_ == PlayerState::Dedicated) {
            setState(PlayerState::Idle);
        }
    }

    void endDisplay() {
        display_.setMediaPlayer1Buttons(PlayerButtons::None);
        display_.setLabel12Left(LabelLeftIdle);
        display_.setLabel12Caption("");
        display_.setMediaPlayer1Visible(false);
    }

    // As for a missing file: the caption stays for the trigger's next status refresh.
    void endDisplayForFailure() {
        display_.setMediaPlayer1Buttons(PlayerButtons::None);
        display_.setLabel12Left(LabelLeftIdle);
        display_.setMediaPlayer1Visible(false);
    }

    void setState(PlayerState state) {
        state_ = state;
        if (listener_) {
            listener_(state);
        }
    }

    AudioBackend& audio_;
    MediaOutput& media_;
    BellDisplay& display_;
    LogSink& log_;
    SettingsSource settings_;
    std::unique_ptr<PlayerTimer> WavTimer;
    std::unique_ptr<PlayerTimer> mp3timer;
    std::unique_ptr<PlayerTimer> mp3loop;
    std::unique_ptr<PlayerTimer> chantimer;
    SndRec sound_; // the bell started last (bell `scalarm`)
    bool NotifyEndsBell = false;
    bool mp3started = false;
    std::string mediaErrorPrefix_; // how a media failure is logged; empty: ignored
    PlayerState state_ = PlayerState::Idle;
    std::function<void(PlayerState)> listener_;
};

BellPlayer::BellPlayer(AudioBackend& audio, BellDisplay& display, LogSink& log,
                       SettingsSource settings)
    : impl_(std::make_unique<Impl>(audio, display, log, std::move(settings))) {}

BellPlayer::~BellPlayer() = default;

void BellPlayer::MediaPlayer1Click(MediaButton Button, const SndRec& sound, bool& DoDefault) {
    impl_->click(Button, sound, DoDefault);
}

void BellPlayer::prepare(const SndRec& sound) {
    impl_->prepare(sound);
}

PlayerState BellPlayer::state() const {
    return impl_->state();
}

bool BellPlayer::timersActive() const {
    return impl_->timersActive();
}

void BellPlayer::setStateListener(std::function<void(PlayerState)> listener) {
    impl_->setStateListener(std::move(listener));
}

} // namespace tintora::sound
