#include "sound/one_play.h"

#include <QAudioDevice>
#include <QFileInfo>
#include <QUrl>
#include <algorithm>

namespace tintora::sound {

namespace {

// A play that has not ended this long after its expected end is treated as failed, so that a
// bell never stays active forever (the media layer may report an error and never an end).
constexpr int EndMarginMs = 5000;
// Expected length while the file's duration is still unknown.
constexpr int UnknownLengthMs = 10000;

qint64 fileStamp(const QString& path) {
    const QFileInfo info(path);
    return info.exists() ? info.lastModified().toMSecsSinceEpoch() ^ (info.size() << 20) : -1;
}

} // namespace

OnePlay::OnePlay(const QString& path, const std::optional<QAudioDevice>& device)
    : path_(path)
    , stamp_(fileStamp(path)) {
    if (device) {
        output_.setDevice(*device);
    }
    player_.setAudioOutput(&output_);
    guard_.setSingleShot(true);
    connect(&guard_, &QTimer::timeout, this, [this] { fail("The sound did not end in time"); });
    // Connected before the source is set, so that no error of the loading is missed.
    connect(&player_, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error, const QString& text) {
                fail(text.isEmpty() ? std::string("Unknown media error") : text.toStdString());
            });
    connect(&player_, &QMediaPlayer::mediaStatusChanged, this, &OnePlay::onStatus);
    connect(&player_, &QMediaPlayer::durationChanged, this, [this] {
        if (playing_) {
            armGuard();
        }
    });
    player_.setSource(QUrl::fromLocalFile(path));
}

OnePlay::~OnePlay() {
    listener_ = {};
    player_.stop();
}

bool OnePlay::stillCurrent() const {
    return !failed_ && fileStamp(path_) == stamp_;
}

void OnePlay::attach(Listener listener) {
    listener_ = std::move(listener);
    if (failed_) {
        postFailed();
    } else if (loaded_) {
        postLoaded();
    }
}

void OnePlay::play() {
    if (failed_) {
        return;
    }
    playing_ = true;
    player_.play();
    armGuard();
}

void OnePlay::stop() {
    playing_ = false;
    guard_.stop();
    if (!failed_) {
        player_.stop();
    }
}

void OnePlay::onStatus(QMediaPlayer::MediaStatus status) {
    if (failed_) {
        return;
    }
    switch (status) {
    case QMediaPlayer::LoadedMedia:
    case QMediaPlayer::BufferingMedia:
    case QMediaPlayer::BufferedMedia:
    case QMediaPlayer::EndOfMedia:
        if (!loaded_) {
            loaded_ = true;
            postLoaded();
        }
        if (status == QMediaPlayer::EndOfMedia && playing_) {
            playing_ = false;
            guard_.stop();
            post([this] { listener_.ended(); });
        }
        break;
    case QMediaPlayer::InvalidMedia:
        fail("The sound file cannot be played");
        break;
    default:
        break;
    }
}

void OnePlay::fail(const std::string& message) {
    if (failed_) {
        return;
    }
    failed_ = true;
    failure_ = message;
    playing_ = false;
    guard_.stop();
    player_.stop();
    postFailed();
}

void OnePlay::postLoaded() {
    post([this] {
        if (!loadedSent_) {
            loadedSent_ = true;
            listener_.loaded();
        }
    });
}

void OnePlay::postFailed() {
    post([this] {
        if (!failedSent_) {
            failedSent_ = true;
            listener_.failed(failure_);
        }
    });
}

void OnePlay::armGuard() {
    const qint64 duration = player_.duration();
    const qint64 left = duration > 0 ? duration - player_.position() : UnknownLengthMs;
    guard_.start(static_cast<int>(std::clamp<qint64>(left, 0, 1 << 30) + EndMarginMs));
}

// Reports leave through the event loop, so that they never arrive inside the call that caused
// them, and die with this object.
void OnePlay::post(std::function<void()> report) {
    QTimer::singleShot(0, this, [this, report = std::move(report)] {
        if (listener_.loaded) {
            report();
        }
    });
}

} // namespace tintora::sound
