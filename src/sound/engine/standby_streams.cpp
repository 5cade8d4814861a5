// SPDX-License-Identifier: GPL-3.0-or-later
// Warm streams standing by: taken by a sound started now, reopened a moment later.
#include "sound/engine/standby_streams.h"

#include "sound/engine/sound_server.h"

#include <QTimer>
#include <algorithm>

namespace tintora::sound {

namespace {

// Formats kept warm in all: a school plays few formats, and each standby keeps its device awake.
constexpr std::size_t MostStandbys = 3;
// A new standby waits this long, so that making it does not hold up the sound that took the last
// (a sound is written as soon as it is started, well within this time).
constexpr int ReopenAfterMs = 200;

} // namespace

StandbyStreams::StandbyStreams(std::shared_ptr<SoundServer> server)
    : server_(std::move(server)) {}

StandbyStreams::~StandbyStreams() {
    for (Standby& standby : standbys_) {
        letStreamGo(std::move(standby.stream), server_);
    }
}

std::unique_ptr<SoundStream> StandbyStreams::take(const std::string& sink, StreamFormat format) {
    Standby& standby = entryFor(sink, format);
    standby.used = ++uses_;
    std::unique_ptr<SoundStream> warm = std::move(standby.stream);
    openLater(sink, format);
    return warm;
}

void StandbyStreams::keep(const std::string& sink, StreamFormat format) {
    entryFor(sink, format).used = ++uses_;
    openLater(sink, format);
}

StandbyStreams::Standby& StandbyStreams::entryFor(const std::string& sink, StreamFormat format) {
    if (Standby* found = find(sink, format)) {
        return *found;
    }
    if (standbys_.size() >= MostStandbys) {
        auto oldest =
            std::min_element(standbys_.begin(), standbys_.end(),
                             [](const Standby& a, const Standby& b) { return a.used < b.used; });
        letStreamGo(std::move(oldest->stream), server_);
        standbys_.erase(oldest);
    }
    return standbys_.emplace_back(Standby{sink, format, nullptr, 0, false});
}

void StandbyStreams::openLater(const std::string& sink, StreamFormat format) {
    Standby& standby = entryFor(sink, format);
    if (standby.opening) {
        return;
    }
    standby.opening = true;
    QTimer::singleShot(ReopenAfterMs, &context_, [this, sink, format] {
        if (Standby* found = find(sink, format)) {
            found->opening = false;
            open(*found);
        }
    });
}

void StandbyStreams::open(Standby& standby) {
    if (standby.stream) {
        return;
    }
    const std::string sink = standby.sink;
    const StreamFormat format = standby.format;
    // A standby that fails is let go; the next sound of its format opens another.
    SoundStream::Listener listener{nullptr, [this, sink, format](const std::string&) {
                                       if (Standby* found = find(sink, format)) {
                                           letStreamGo(std::move(found->stream), server_);
                                       }
                                   }};
    standby.stream = std::make_unique<SoundStream>(*server_, format, sink, std::move(listener));
}

StandbyStreams::Standby* StandbyStreams::find(const std::string& sink, StreamFormat format) {
    const auto found = std::find_if(standbys_.begin(), standbys_.end(), [&](const Standby& s) {
        return s.sink == sink && s.format == format;
    });
    return found == standbys_.end() ? nullptr : &*found;
}

} // namespace tintora::sound
