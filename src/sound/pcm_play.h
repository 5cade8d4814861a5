#pragma once

#include "sound/sound_play.h"

#include <QAudioDecoder>
#include <QAudioDevice>
#include <QAudioFormat>
#include <QBuffer>
#include <QByteArray>
#include <QObject>
#include <memory>
#include <optional>

class QAudioSink;

namespace tintora::sound {

// A sound decoded into memory ahead of its moment and played straight to the sound server: it
// starts within a few tens of milliseconds, where a media pipeline needs a couple of hundred.

class PcmPlay final : public SoundPlay {
public:
    // Decodes `path` at once; files that decode to more than this stay with the media pipeline.
    static constexpr qsizetype MaxBytes = 64 * 1024 * 1024;

    // `device` empty: the system's default output at the moment of playing.
    PcmPlay(const QString& path, const std::optional<QAudioDevice>& device);
    ~PcmPlay() override;

    const QString& path() const override { return path_; }
    // Decoded completely, the file unchanged since: play() can start at once.
    bool ready() const;

    void attach(Listener listener) override;
    void play() override;
    void stop() override;
    bool failed() const override { return failed_; }

private:
    void onSinkState();
    void post(std::function<void()> report);

    QString path_;
    qint64 stamp_ = 0;
    std::optional<QAudioDevice> device_;
    QAudioDecoder decoder_;
    QByteArray pcm_;
    QAudioFormat format_;
    bool decoded_ = false;
    bool unusable_ = false;
    QBuffer buffer_;
    std::unique_ptr<QAudioSink> sink_;
    Listener listener_;
    bool failed_ = false;
    bool playing_ = false;
};

} // namespace tintora::sound
