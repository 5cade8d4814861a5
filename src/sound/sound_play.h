#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <string>

namespace tintora::sound {

// One sound file played once on one output. Reports come from the event loop, at most once each:
// loaded, ended (the end of the sound), failed (with the message); after a failure, nothing more.
class SoundPlay : public QObject {
public:
    struct Listener {
        std::function<void()> loaded;
        std::function<void()> ended;
        std::function<void(const std::string&)> failed;
    };

    virtual const QString& path() const = 0;
    // Sets who hears the reports; replays "loaded" or "failed" if that has already happened.
    virtual void attach(Listener listener) = 0;
    virtual void play() = 0;
    virtual void stop() = 0;
    virtual bool failed() const = 0;
};

} // namespace tintora::sound
