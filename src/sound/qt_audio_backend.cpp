#include "sound/qt_audio_backend.h"

#include "sound/one_play.h"
#include "sound/pcm_play.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

namespace tintora::sound {

namespace {

const char* const NoOutputDevice = "No sound output device";

// The media layer plays into nothing when there is no sound server; say so instead.
bool haveOutputDevice() {
    return !QMediaDevices::audioOutputs().isEmpty();
}

// Preparing a sound decodes it into memory (PcmPlay), which then starts within tens of
// milliseconds; a file too long for that falls back to a media pipeline. A pipeline cannot itself
// be loaded ahead: one that waits loaded for a while plays only the tail of its file once started
// (its clock runs on meanwhile). So a prepared pipeline is only loaded and dropped, which warms
// the decoders, the file cache and the connection to the sound server for the real play.
//
// Plays and prepared plays are deleted from the event loop: a player destroyed inside one of its
// own signals, or right at the end of its media, would cut the sound's tail or crash.
struct LaterDeleter {
    void operator()(QObject* object) const { object->deleteLater(); }
};
using PlayPtr = std::unique_ptr<SoundPlay, LaterDeleter>;
using PcmPtr = std::unique_ptr<PcmPlay, LaterDeleter>;

void postToLoop(QObject* context, std::function<void()> call) {
    QTimer::singleShot(0, context, std::move(call));
}

class QtPlayerTimer final : public PlayerTimer {
public:
    explicit QtPlayerTimer(std::function<void()> onTimeout) {
        QObject::connect(&timer_, &QTimer::timeout, std::move(onTimeout));
    }
    void start(int intervalMs) override { timer_.start(intervalMs); }
    void stop() override { timer_.stop(); }
    bool isActive() const override { return timer_.isActive(); }

private:
    QTimer timer_;
};

class QtMediaOutput final : public MediaOutput {
public:
    void setFileName(const std::string& path) override { fileName_ = QString::fromStdString(path); }

    void open() override {
        current_.reset();
        if (!haveOutputDevice()) {
            postToLoop(&context_, [this] { report(NoOutputDevice); });
            return;
        }
        if (preparedPcm_ && preparedPcm_->path() == fileName_ && preparedPcm_->ready()) {
            current_ = std::move(preparedPcm_);
        } else {
            current_.reset(new OnePlay(fileName_, std::nullopt));
        }
        prepared_.reset();
        preparedPcm_.reset();
        current_->attach({[this] { notify(); }, [this] { notify(); },
                          [this](const std::string& message) { report(message); }});
    }

    void play() override {
        if (current_) {
            current_->play();
        }
    }

    void stop() override {
        if (current_ && !current_->failed()) {
            current_->stop();
            postToLoop(current_.get(), [this] { notify(); });
        }
    }

    void prepare(const QString& path) {
        if (prepared_ && prepared_->path() == path && prepared_->stillCurrent()) {
            return;
        }
        prepared_.reset(new OnePlay(path, std::nullopt));
        preparedPcm_.reset(new PcmPlay(path, std::nullopt));
    }

private:
    void notify() {
        if (onNotify) {
            onNotify();
        }
    }
    void report(const std::string& message) {
        if (onError) {
            onError(message);
        }
    }

    QObject context_;
    QString fileName_;
    PlayPtr current_;
    std::unique_ptr<OnePlay, LaterDeleter> prepared_;
    PcmPtr preparedPcm_;
};

class QtWaveformOutput final : public WaveformOutput {
public:
    void playLooping(const std::string& path) override {
        const QString file = QString::fromStdString(path);
        stop();
        if (prepared_ && prepared_->source() == QUrl::fromLocalFile(file)) {
            current_ = std::move(prepared_);
        } else {
            current_.reset(newEffect(file));
        }
        current_->play();
    }

    void stop() override {
        if (current_) {
            current_->stop();
        }
    }

    void prepare(const QString& path) {
        if (!prepared_ || prepared_->source() != QUrl::fromLocalFile(path)) {
            prepared_.reset(newEffect(path));
        }
    }

private:
    // Qt 6.4 sends a sound effect made without a device to the sound server's first output, not
    // to its default one; so the default is named.
    static QSoundEffect* newEffect(const QString& path) {
        auto* effect = new QSoundEffect(QMediaDevices::defaultAudioOutput());
        effect->setSource(QUrl::fromLocalFile(path));
        effect->setLoopCount(QSoundEffect::Infinite);
        return effect;
    }

    std::unique_ptr<QSoundEffect, LaterDeleter> current_;
    std::unique_ptr<QSoundEffect, LaterDeleter> prepared_;
};

class QtDedicatedOutput final : public DedicatedOutput {
public:
    void setInput(DedicatedInput, const std::string& path) override {
        // Qt Multimedia decodes WAV and MP3 alike, so the kind of input needs no own reader.
        input_ = QString::fromStdString(path);
    }
    void setDevice(const std::string& id) override { device_ = id; }

    void run() override {
        current_.reset();
        playing_ = false;
        std::optional<QAudioDevice> device;
        if (const auto problem = resolve(device_, device)) {
            postToLoop(&context_, [this, message = *problem] { report(message); });
            return;
        }
        if (preparedPcm_ && preparedPcm_->path() == input_ && preparedDevice_ == device_ &&
            preparedPcm_->ready()) {
            current_ = std::move(preparedPcm_);
        } else {
            current_.reset(new OnePlay(input_, device));
        }
        prepared_.reset();
        preparedPcm_.reset();
        current_->attach({[] {}, [this] { playing_ = false; },
                          [this](const std::string& message) {
                              playing_ = false;
                              report(message);
                          }});
        playing_ = true;
        current_->play();
    }

    void stop() override {
        playing_ = false;
        if (current_) {
            current_->stop();
        }
    }

    bool isPlaying() const override { return playing_; }

    void prepare(const QString& path, const std::string& id) {
        std::optional<QAudioDevice> device;
        if (resolve(id, device)) {
            return;
        }
        if (!prepared_ || prepared_->path() != path || preparedDevice_ != id ||
            !prepared_->stillCurrent()) {
            prepared_.reset(new OnePlay(path, device));
            preparedPcm_.reset(new PcmPlay(path, device));
            preparedDevice_ = id;
        }
    }

private:
    // The default output is played to without naming a device, so that it follows the system.
    static std::optional<std::string> resolve(const std::string& id,
                                              std::optional<QAudioDevice>& device) {
        const QList<QAudioDevice> outputs = QMediaDevices::audioOutputs();
        if (outputs.isEmpty()) {
            return std::string(NoOutputDevice);
        }
        device.reset();
        if (id == DefaultOutputId) {
            return std::nullopt;
        }
        for (const QAudioDevice& output : outputs) {
            if (output.id().toStdString() == id) {
                device = output;
                return std::nullopt;
            }
        }
        return std::string(NoOutputDevice) + ": " + id;
    }

    void report(const std::string& message) {
        if (onError) {
            onError(message);
        }
    }

    QObject context_;
    QString input_;
    std::string device_ = DefaultOutputId;
    bool playing_ = false;
    PlayPtr current_;
    std::unique_ptr<OnePlay, LaterDeleter> prepared_;
    PcmPtr preparedPcm_;
    std::string preparedDevice_;
};

class QtAudioBackend final : public AudioBackend {
public:
    MediaOutput& mediaPlayer() override { return media_; }
    WaveformOutput& waveform() override { return waveform_; }
    DedicatedOutput& dedicated() override { return dedicated_; }

    std::unique_ptr<PlayerTimer> createTimer(std::function<void()> onTimeout) override {
        return std::make_unique<QtPlayerTimer>(std::move(onTimeout));
    }

    void prepareMedia(const std::string& path) override {
        media_.prepare(QString::fromStdString(path));
    }
    void prepareWaveform(const std::string& path) override {
        waveform_.prepare(QString::fromStdString(path));
    }
    void prepareDedicated(DedicatedInput, const std::string& path,
                          const std::string& deviceId) override {
        dedicated_.prepare(QString::fromStdString(path), deviceId);
    }

    std::vector<OutputDevice> outputDevices() const override {
        std::vector<OutputDevice> devices;
        for (const QAudioDevice& output : QMediaDevices::audioOutputs()) {
            devices.push_back({output.id().toStdString(), output.description().toStdString()});
        }
        return devices;
    }

private:
    QtMediaOutput media_;
    QtWaveformOutput waveform_;
    QtDedicatedOutput dedicated_;
};

} // namespace

std::unique_ptr<AudioBackend> createQtAudioBackend() {
    return std::make_unique<QtAudioBackend>();
}

std::unique_ptr<BellPlayer> createSystemBellPlayer(LogSink& log) {
    return std::make_unique<BellPlayer>(createQtAudioBackend(), log);
}

void pinGStreamerBackend() {
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND")) {
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
    }
}

} // namespace tintora::sound
