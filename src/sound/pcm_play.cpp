/*
 * Decodes a sound file into memory as soon as it is constructed, then plays those bytes through a
 * QAudioSink that reads a QBuffer. The decoder's signals fill pcm_ chunk by chunk and mark the
 * result decoded or unusable, and ready() lets a caller check that decoding finished and the file
 * is unchanged before choosing this object. attach() must come before play(): attach queues the
 * loaded report, play builds a fresh sink, and sink state changes become ended or failed reports,
 * all delivered through the event loop.
 */
#include "sound/pcm_play.h"

#include <QAudioBuffer>
#include <QAudioSink>
#include <QFileInfo>
#include <QMediaDevices>
#include <QTimer>
#include <QUrl>

namespace tintora::sound {

namespace {

qint64 fileStamp(const QString& path) {
    const QFileInfo info(path);
    // Combines the modification time with the size shifted left 20 bits, so a change to either
    // usually changes the stamp; a missing file gives -1.
    return info.exists() ? info.lastModified().toMSecsSinceEpoch() ^ (info.size() << 20) : -1;
}

} // namespace

PcmPlay::PcmPlay(const QString& path, const std::optional<QAudioDevice>& device)
    : path_(path)
    , stamp_(fileStamp(path))
    , device_(device) {
    connect(&decoder_, &QAudioDecoder::bufferReady, this, [this] {
        const QAudioBuffer chunk = decoder_.read();
        if (!chunk.isValid() || unusable_) {
            return;
        }
        // The first valid chunk fixes the format that every later chunk must match and that play()
        // opens the sink in.
        if (!format_.isValid()) {
            format_ = chunk.format();
        }
        // A format change, or a total over MaxBytes (60 MiB held plus a 5 MiB chunk exceeds 64
        // MiB), abandons the decode; unusable_ stays set, so later chunks are ignored and ready()
        // stays false.
        if (chunk.format() != format_ || pcm_.size() + chunk.byteCount() > MaxBytes) {
            unusable_ = true;
            decoder_.stop();
            pcm_.clear();
            return;
        }
        pcm_.append(chunk.constData<char>(), chunk.byteCount());
    });
    // Finishing counts as decoded only if no chunk or error marked the sound unusable.
    connect(&decoder_, &QAudioDecoder::finished, this, [this] { decoded_ = !unusable_; });
    connect(&decoder_, QOverload<QAudioDecoder::Error>::of(&QAudioDecoder::error), this,
            [this](QAudioDecoder::Error) {
                unusable_ = true;
                pcm_.clear();
            });
    // Qt 6.4's decoder fails on MP3 ("Internal data stream error") unless it is asked for a
    // format, which it then converts to; 48 kHz stereo suits every sound server.
    QAudioFormat wanted;
    wanted.setSampleRate(48000);
    wanted.setChannelCount(2);
    wanted.setSampleFormat(QAudioFormat::Int16);
    decoder_.setAudioFormat(wanted);
    decoder_.setSource(QUrl::fromLocalFile(path));
    decoder_.start();
}

PcmPlay::~PcmPlay() {
    listener_ = {};
    if (sink_) {
        sink_->stop();
    }
}

bool PcmPlay::ready() const {
    // An empty decode is not ready, and the stamp is taken again so an edited file is rejected.
    return decoded_ && !unusable_ && !pcm_.isEmpty() && fileStamp(path_) == stamp_;
}

void PcmPlay::attach(Listener listener) {
    listener_ = std::move(listener);
    // Loaded is reported whatever the decode state, so callers check ready() before attaching.
    post([this] { listener_.loaded(); });
}

void PcmPlay::play() {
    // An empty device is resolved at play time, so it follows the default output as it stands
    // then.
    const QAudioDevice device = device_ ? *device_ : QMediaDevices::defaultAudioOutput();
    sink_ = std::make_unique<QAudioSink>(device, format_);
    connect(sink_.get(), &QAudioSink::stateChanged, this, [this] { onSinkState(); });
    // Closing and reopening the buffer makes a repeated play start from the first byte.
    buffer_.close();
    buffer_.setData(pcm_);
    buffer_.open(QIODevice::ReadOnly);
    playing_ = true;
    sink_->start(&buffer_);
}

void PcmPlay::stop() {
    playing_ = false;
    if (sink_) {
        sink_->stop();
    }
}

void PcmPlay::onSinkState() {
    // stop() clears playing_, so the state changes that stopping causes produce no report.
    if (!playing_ || !sink_) {
        return;
    }
    const QAudio::State state = sink_->state();
    // An underrun is not treated as a failure.
    const bool failed =
        sink_->error() != QAudio::NoError && sink_->error() != QAudio::UnderrunError;
    if (failed) {
        playing_ = false;
        failed_ = true;
        post([this] { listener_.failed("The sound output failed"); });
    } else if (state == QAudio::IdleState && buffer_.atEnd()) {
        // All data is with the sound server; the sink stays until the next play so that the
        // tail is not cut.
        playing_ = false;
        post([this] { listener_.ended(); });
    }
}

void PcmPlay::post(std::function<void()> report) {
    QTimer::singleShot(0, this, [this, report = std::move(report)] {
        // A report waits for a listener with a loaded callback, and QTimer drops it if this object
        // is destroyed first.
        if (listener_.loaded) {
            report();
        }
    });
}

} // namespace tintora::sound
