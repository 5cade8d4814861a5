#pragma once

#include "sound/sound_play.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <optional>

class QAudioDevice;

namespace tintora::sound {

// One file played once through QMediaPlayer + QAudioOutput. It can be loaded ahead of playing
// (prepared) and reports, always from the event loop and at most once each: loaded, ended (the end
// of the media), failed (the first error, or a play that does not end in time). After a failure
// it reports nothing more. `device` empty: the system's default output.
class OnePlay final : public SoundPlay {
public:
    OnePlay(const QString& path, const std::optional<QAudioDevice>& device);
    ~OnePlay() override;

    const QString& path() const override { return path_; }
    // The file has not changed on disk since it was loaded here.
    bool stillCurrent() const;
    bool failed() const override { return failed_; }

    void attach(Listener listener) override;
    void play() override;
    void stop() override;

private:
    void onStatus(QMediaPlayer::MediaStatus status);
    void fail(const std::string& message);
    void armGuard();
    void post(std::function<void()> report);
    void postLoaded();
    void postFailed();

    QString path_;
    qint64 stamp_ = 0;
    QAudioOutput output_;
    QMediaPlayer player_;
    QTimer guard_;
    Listener listener_;
    bool loaded_ = false;
    bool failed_ = false;
    bool playing_ = false;
    bool loadedSent_ = false;
    bool failedSent_ = false;
    std::string failure_;
};

} // namespace tintora::sound
