// SPDX-License-Identifier: GPL-3.0-or-later
// A zone's PCM feed: a writer thread paced by the steady clock and a watcher of the control port.
#include "sound/zones/zone_feed.h"

#include "sound/zones/zone_socket.h"
#include "sound/zones/zone_sound.h"

#include <cerrno>
#include <cstring>
#include <limits>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tintora::sound::zones {
namespace {

using namespace std::chrono_literals;
using Clock = ZoneFeed::Clock;

constexpr auto WatchEvery = 2s;
constexpr auto AnswerLimit = 1500ms;
constexpr auto ConnectLimit = 1000ms;
constexpr auto RetryEvery = 1s;
constexpr auto Tick = 5ms;
// A fresh connection restarts the server's stamps from this computer's clock, so the drift between
// the two clocks never grows beyond what this lets it (50 ppm: 30 ms). Only made while silent.
constexpr auto ReconnectEvery = 10min;
// Sound the server has not taken for this long means it does not read any more.
constexpr auto MostUnsent = 1s;
constexpr std::int64_t FramesPerWrite = 1024;

std::int64_t framesIn(Clock::duration span, int rate) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(span).count() * rate /
           1'000'000'000;
}

} // namespace

ZoneFeed::ZoneFeed(Zone zone, StateListener listener)
    : zone_(std::move(zone))
    , listener_(std::move(listener)) {
    watcher_ = std::thread([this] { watch(); });
    feeder_ = std::thread([this] { feed(); });
}

ZoneFeed::~ZoneFeed() {
    {
        const std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    watcher_.join();
    feeder_.join();
    if (socket_ >= 0) {
        ::close(socket_);
    }
}

std::string ZoneFeed::play(const DecodedSound& sound, Clock::time_point moment, PlayLength length) {
    int rate = 0;
    int channels = 0;
    unsigned connection = 0;
    {
        const std::lock_guard lock(mutex_);
        if (socket_ < 0 || reachable_ != true) {
            return reason_.empty() ? "not connected yet" : reason_;
        }
        rate = rate_;
        channels = channels_;
        connection = connection_;
    }
    auto converted = convertForZone(sound, rate, channels);
    if (const auto* why = std::get_if<std::string>(&converted)) {
        return *why;
    }
    auto samples = std::get<std::shared_ptr<const DecodedSound>>(std::move(converted));
    const std::lock_guard lock(mutex_);
    if (socket_ < 0 || connection_ != connection) {
        return reason_.empty() ? "the connection was made again" : reason_;
    }
    Placed placed;
    placed.moment = moment;
    placed.startFrame =
        std::max(written_,
                 framesIn(moment - std::chrono::milliseconds(zone_.bufferMs) - firstStamp_, rate_));
    placed.repeated = length.repeated;
    if (!length.repeated) {
        placed.endFrame = placed.startFrame + static_cast<std::int64_t>(samples->frames());
    } else if (length.duration.count() > 0) {
        placed.endFrame = placed.startFrame + framesIn(length.duration, rate_);
    } else {
        placed.endFrame = std::numeric_limits<std::int64_t>::max();
    }
    placed.sound = std::move(samples);
    placed_ = std::move(placed);
    return {};
}

void ZoneFeed::stop() {
    const std::lock_guard lock(mutex_);
    placed_.reset();
}

std::string ZoneFeed::unreachableReason() const {
    const std::lock_guard lock(mutex_);
    return reachable_ == true ? std::string() : reason_.empty() ? "not connected yet" : reason_;
}

StreamReport ZoneFeed::report() const {
    const std::lock_guard lock(mutex_);
    return report_;
}

void ZoneFeed::watch() {
    for (;;) {
        const StreamReport report = QueryStreamReport(zone_, AnswerLimit);
        {
            const std::lock_guard lock(mutex_);
            if (quit_) {
                return;
            }
            report_ = report;
            reported_ = true;
        }
        if (!report.problem.empty()) {
            setState(false, report.problem);
        }
        std::unique_lock lock(mutex_);
        if (wake_.wait_for(lock, WatchEvery, [this] { return quit_; })) {
            return;
        }
    }
}

void ZoneFeed::feed() {
    Clock::time_point next = Clock::now();
    for (;;) {
        std::string problem;
        bool ready = false;
        bool fresh = false;
        {
            const std::lock_guard lock(mutex_);
            if (quit_) {
                return;
            }
            problem = report_.problem;
            ready = reported_ && problem.empty();
            fresh = socket_ >= 0 && !placed_ && Clock::now() - connectedAt_ > ReconnectEvery;
        }
        if (socket_ >= 0 && !problem.empty()) {
            disconnect(problem);
        } else if (fresh) {
            startAfresh();
        }
        if (socket_ < 0) {
            if (!ready || !connect()) {
                std::unique_lock lock(mutex_);
                wake_.wait_for(lock, RetryEvery, [this] { return quit_; });
                continue;
            }
            setState(true, {});
            next = Clock::now();
        }
        if (!writeDue()) {
            continue;
        }
        next += Tick;
        const auto now = Clock::now();
        if (next < now) {
            next = now;
        }
        std::this_thread::sleep_until(next);
    }
}

bool ZoneFeed::connect() {
    const Connection connection = connectTo(zone_.host, zone_.sourcePort, ConnectLimit);
    if (const auto* why = std::get_if<std::string>(&connection)) {
        setState(false, "source port " + *why);
        return false;
    }
    const int socket = std::get<int>(connection);
    const int on = 1;
    ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    const std::lock_guard lock(mutex_);
    if (socket_ >= 0) {
        ::close(socket_); // a fresh start: the old one is let go only now, with the new at hand
    }
    socket_ = socket;
    ++connection_;
    rate_ = report_.rate;
    channels_ = report_.channels;
    written_ = 0;
    unsent_.clear();
    connectedAt_ = Clock::now();
    // The server reads the first chunk as soon as the lead below arrives, and stamps it then less
    // one chunk.
    firstStamp_ = connectedAt_ - std::chrono::milliseconds(report_.chunkMs);
    if (placed_ && (placed_->sound->sampleRate != rate_ || placed_->sound->channels != channels_)) {
        placed_.reset();
    } else if (placed_) {
        placeAgain();
    }
    return true;
}

// The connection ends once the server has read all that was written (it takes a new one only
// after it has seen the end of the old), so that the fresh one starts its stamps now.
void ZoneFeed::startAfresh() {
    std::this_thread::sleep_for(Lead + 2 * std::chrono::milliseconds(report().chunkMs));
    connect();
}

void ZoneFeed::disconnect(const std::string& why) {
    {
        const std::lock_guard lock(mutex_);
        ::close(socket_);
        socket_ = -1;
        placed_.reset();
    }
    if (!why.empty()) {
        setState(false, why);
    }
}

bool ZoneFeed::writeDue() {
    std::string failure;
    {
        const std::lock_guard lock(mutex_);
        const auto frameBytes = static_cast<std::size_t>(channels_) * sizeof(std::int16_t);
        const std::size_t mostUnsent =
            static_cast<std::size_t>(framesIn(MostUnsent, rate_)) * frameBytes;
        const auto now = Clock::now();
        followResync(now);
        const std::int64_t target =
            framesIn(now - firstStamp_ - std::chrono::milliseconds(report_.chunkMs) + Lead, rate_);
        std::vector<std::int16_t> block;
        while (written_ < target && unsent_.size() < mostUnsent) {
            const std::int64_t count = std::min(target - written_, FramesPerWrite);
            block.assign(static_cast<std::size_t>(count * channels_), 0);
            for (std::int64_t i = 0; placed_ && i < count; ++i) {
                const std::int64_t frame = written_ + i;
                if (frame >= placed_->endFrame) {
                    placed_.reset();
                    break;
                }
                if (frame < placed_->startFrame) {
                    continue;
                }
                const auto soundFrames = static_cast<std::int64_t>(placed_->sound->frames());
                std::int64_t at = frame - placed_->startFrame;
                if (placed_->repeated) {
                    at %= soundFrames;
                } else if (at >= soundFrames) {
                    continue;
                }
                for (int c = 0; c < channels_; ++c) {
                    block[static_cast<std::size_t>(i * channels_ + c)] =
                        placed_->sound->samples[static_cast<std::size_t>(at * channels_ + c)];
                }
            }
            unsent_.append(reinterpret_cast<const char*>(block.data()),
                           block.size() * sizeof(std::int16_t));
            written_ += count;
        }
        const ssize_t sent =
            ::send(socket_, unsent_.data(), unsent_.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0 && errno != EAGAIN && errno != EINTR) {
            failure = std::strerror(errno);
        } else if (sent > 0) {
            unsent_.erase(0, static_cast<std::size_t>(sent));
        }
        if (failure.empty() && unsent_.size() >= mostUnsent) {
            failure = "the server takes no sound";
        }
    }
    if (!failure.empty()) {
        disconnect("the sound connection failed: " + failure);
        return false;
    }
    return true;
}

// With the lock held. Written this late (this thread was held up longer than the lead), the server
// waited for a chunk beyond its time: after such a late read it stamps the next chunk afresh, with
// the moment it reads it (now, since what follows is written at once) less one chunk. The stamps
// follow it, and a bell that has not started is placed again on its moment.
void ZoneFeed::followResync(Clock::time_point now) {
    const auto chunk = std::chrono::milliseconds(report_.chunkMs);
    const std::int64_t chunkFrames = framesIn(chunk, rate_);
    const auto frameBytes = static_cast<std::int64_t>(channels_) * 2;
    const std::int64_t delivered =
        written_ - static_cast<std::int64_t>(unsent_.size()) / frameBytes;
    if (chunkFrames <= 0) {
        return;
    }
    const std::int64_t waiting = delivered / chunkFrames; // the chunk the server reads next
    if (now - (firstStamp_ + chunk * (waiting + 1)) <= chunk) {
        return;
    }
    firstStamp_ = now - chunk * (waiting + 2);
    if (placed_ && placed_->startFrame >= written_) {
        placeAgain();
    }
}

// With the lock held: the placed bell's frames from its moment, on the stamps as they are now.
void ZoneFeed::placeAgain() {
    const bool endless = placed_->endFrame == std::numeric_limits<std::int64_t>::max();
    const std::int64_t length = placed_->endFrame - placed_->startFrame;
    placed_->startFrame = std::max(
        written_,
        framesIn(placed_->moment - std::chrono::milliseconds(zone_.bufferMs) - firstStamp_, rate_));
    placed_->endFrame = endless ? placed_->endFrame : placed_->startFrame + length;
}

void ZoneFeed::setState(bool reachable, const std::string& reason) {
    {
        const std::lock_guard lock(mutex_);
        if (reachable_ == reachable) {
            return;
        }
        reachable_ = reachable;
        reason_ = reason;
    }
    listener_(reachable, reason);
}

} // namespace tintora::sound::zones
