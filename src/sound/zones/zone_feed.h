// SPDX-License-Identifier: GPL-3.0-or-later
// One zone's PCM stream to its Snapcast server: kept open, fed silence, a bell placed on its
// moment.
#pragma once

#include "sound/engine/decoded_sound.h"
#include "sound/engine/sound_stream.h"
#include "sound/zones/server_status.h"
#include "sound/zones/zone.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace tintora::sound::zones {

// Keeps one connection to the zone's tcp source and writes PCM to it in real time from a thread of
// its own, silence while no bell sounds, a little ahead so that a late wake-up never starves the
// server. The server stamps the n-th sample of a connection with the moment it read the first
// chunk less one chunk, plus n samples, and every speaker plays it the buffer after that stamp:
// so a bell's first sample is written at the place that makes it leave the speakers on its
// moment. A second thread asks the control port (Server.GetStatus) every few seconds; a server
// that does not answer, refuses the connection or drops it makes the zone unreachable, and the
// connection is made again (with a fresh stamp) once it answers.
class ZoneFeed {
public:
    using Clock = std::chrono::steady_clock;
    // Told on one of the feed's threads each time the zone becomes reachable (reason empty) or
    // unreachable (why), the first time included.
    using StateListener = std::function<void(bool reachable, const std::string& reason)>;

    // The feed writes this far ahead of the server's reading.
    static constexpr std::chrono::milliseconds Lead{80};

    ZoneFeed(Zone zone, StateListener listener);
    ~ZoneFeed();
    ZoneFeed(const ZoneFeed&) = delete;
    ZoneFeed& operator=(const ZoneFeed&) = delete;

    const Zone& zone() const { return zone_; }

    // Places the sound so that its first sample leaves the speakers at `moment`, or as soon as the
    // buffer allows when that is too close or past; it replaces what was placed. Empty, or why
    // it cannot be placed (the zone is unreachable, the sound cannot be converted).
    std::string play(const DecodedSound& sound, Clock::time_point moment, PlayLength length);
    // Silence from the next sample written: heard within the buffer (and the lead).
    void stop();

    // Empty while reachable.
    std::string unreachableReason() const;
    StreamReport report() const;

private:
    struct Placed {
        std::shared_ptr<const DecodedSound> sound;
        Clock::time_point moment;
        std::int64_t startFrame = 0;
        std::int64_t endFrame = 0;
        bool repeated = false;
    };

    void watch();
    void feed();
    bool connect();
    void disconnect(const std::string& why);
    bool writeDue();
    void followResync(Clock::time_point now);
    void placeAgain();
    void startAfresh();
    void setState(bool reachable, const std::string& reason);

    const Zone zone_;
    const StateListener listener_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool quit_ = false;
    StreamReport report_;
    bool reported_ = false;
    std::optional<bool> reachable_;
    std::string reason_;
    std::optional<Placed> placed_;
    // The connection (feed thread; the frame count and stamp also read under the lock).
    int socket_ = -1;
    Clock::time_point firstStamp_;
    std::int64_t written_ = 0;
    unsigned connection_ = 0; // counts the connections made
    int rate_ = 0;
    int channels_ = 0;
    std::string unsent_;
    Clock::time_point connectedAt_;

    std::thread watcher_;
    std::thread feeder_;
};

} // namespace tintora::sound::zones
