// SPDX-License-Identifier: GPL-3.0-or-later
// Warm streams standing by, per device and format, for sounds started as soon as possible.
#pragma once

#include "sound/engine/sound_stream.h"

#include <QObject>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tintora::sound {

// A fresh stream is heard only after the server has made it and joined it to its device (a
// PipeWire cycle or more); a stream already playing silence is not. So a few streams stand by,
// for the formats last played on each device: a sound asked for now takes one, and another is
// opened in its place a little later. A standby that fails (the server went away) is opened
// again the next time its format is played.
class StandbyStreams {
public:
    explicit StandbyStreams(std::shared_ptr<SoundServer> server);
    ~StandbyStreams();
    StandbyStreams(const StandbyStreams&) = delete;
    StandbyStreams& operator=(const StandbyStreams&) = delete;

    // The warm stream for `format` on `sink` (empty: the default device), or null; from now on
    // one stands by for it (the least recently used goes when there are too many).
    std::unique_ptr<SoundStream> take(const std::string& sink, StreamFormat format);
    // From now on a stream stands by for `format` on `sink`.
    void keep(const std::string& sink, StreamFormat format);

private:
    struct Standby {
        std::string sink;
        StreamFormat format;
        std::unique_ptr<SoundStream> stream;
        std::uint64_t used = 0;
        bool opening = false;
    };

    Standby& entryFor(const std::string& sink, StreamFormat format);
    void openLater(const std::string& sink, StreamFormat format);
    void open(Standby& standby);
    Standby* find(const std::string& sink, StreamFormat format);

    std::shared_ptr<SoundServer> server_;
    std::vector<Standby> standbys_;
    std::uint64_t uses_ = 0;
    QObject context_; // timers and reports; gone with the pool
};

} // namespace tintora::sound
