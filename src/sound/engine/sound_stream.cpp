// SPDX-License-Identifier: GPL-3.0-or-later
// The output stream on libpulse: the event thread feeds silence, then the sound from the byte
// whose playing time is the wanted moment; reports cross to the caller's thread through Qt.
#include "sound/engine/sound_stream.h"

#include "sound/engine/sound_server.h"

#include <QObject>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>

namespace tintora::sound {

namespace {

// What the stream keeps queued ahead of the device: low enough for a start as soon as possible,
// high enough not to run dry on a busy machine. Placed starts do not depend on it.
constexpr std::chrono::milliseconds QueuedAhead{100};
// A stream whose device takes no data for this long has stopped playing.
constexpr std::chrono::milliseconds StallLimit{3000};

using std::chrono::duration_cast;
using std::chrono::microseconds;

} // namespace

// State shared with the event thread; every field is read and written with the server's lock.
struct SoundStream::Feed final : SoundServer::Waiter {
    SoundStream* owner = nullptr;
    SoundServer* server = nullptr;
    QObject* context = nullptr;
    std::shared_ptr<const DecodedSound> sound; // null while the stream stands by
    StreamFormat format;
    std::string device; // for messages
    pa_stream* stream = nullptr;
    std::int64_t frameBytes = 0;
    std::int64_t bytesPerSecond = 0;
    std::int64_t soundBytes = 0;

    // Bytes written so far, silence included; not known for a while after a start on the read
    // position, until the server's timing says where that start went.
    std::int64_t written = 0;
    bool startPending = false;
    // The automatic timing updates thin out to one every few seconds: a start is placed with one
    // asked for after the start.
    bool timingAsked = false;
    bool timingFresh = false;
    Clock::time_point moment;
    PlayLength length;
    bool started = false;
    std::int64_t silenceLeft = 0; // silence still to write before the sound, once started
    std::int64_t soundDone = 0;   // bytes of the sound (repetitions included) written
    std::int64_t soundLimit = -1; // bytes of the sound to write in all; -1: until stopped
    std::int64_t soundStart = -1; // byte index of the sound's first sample, once known
    bool startedOnRead = false;
    bool draining = false;
    bool playedAny = false;
    bool stopped = false;

    void post(std::function<void(SoundStream&)> report) {
        if (context == nullptr) {
            return; // the stream is gone
        }
        QMetaObject::invokeMethod(
            context, [owner = owner, report = std::move(report)] { report(*owner); },
            Qt::QueuedConnection);
    }

    std::string deviceText() const { return device.empty() ? "the default device" : device; }

    void failed(const std::string& reason) {
        post([reason](SoundStream& s) { s.fail(reason); });
    }

    // Decides where the sound begins once the block [written, written + n) reaches it.
    void placeStart(std::int64_t n) {
        if (!startPending) {
            return;
        }
        std::int64_t target = written;
        if (moment != Clock::time_point::min()) {
            const auto ahead = duration_cast<microseconds>(moment - Clock::now()).count();
            if (!timingAsked) {
                timingAsked = true;
                if (pa_operation* op =
                        pa_stream_update_timing_info(stream, onTimingUpdated, this)) {
                    pa_operation_unref(op);
                }
            }
            pa_usec_t played = 0;
            if (!timingFresh || pa_stream_get_time(stream, &played) < 0) {
                if (ahead > 0) {
                    return; // no timing yet; the moment is still ahead
                }
            } else {
                const auto at = static_cast<std::int64_t>(
                    (static_cast<double>(played) + static_cast<double>(ahead)) *
                    static_cast<double>(bytesPerSecond) / 1e6);
                target = std::max(written, at / frameBytes * frameBytes);
            }
        }
        if (target >= written + n) {
            return;
        }
        begin(target - written);
        soundStart = target;
    }

    void begin(std::int64_t silenceFirst) {
        startPending = false;
        started = true;
        silenceLeft = silenceFirst;
        if (!length.repeated) {
            soundLimit = soundBytes;
        } else if (length.duration.count() > 0) {
            soundLimit = length.duration.count() * bytesPerSecond / 1000 / frameBytes * frameBytes;
        }
    }

    bool soundWritten() const { return started && soundLimit >= 0 && soundDone >= soundLimit; }

    // How much of a block of `n` bytes is still to be written: all of it until the sound's end.
    std::int64_t stillWanted(std::int64_t n) const {
        return started && soundLimit >= 0 ? std::min(n, silenceLeft + soundLimit - soundDone) : n;
    }

    void render(char* out, std::int64_t n) {
        const std::int64_t quiet = started ? std::min(n, silenceLeft) : n;
        std::memset(out, 0, static_cast<std::size_t>(quiet));
        silenceLeft -= started ? quiet : 0;
        out += quiet;
        n -= quiet;
        const char* pcm = reinterpret_cast<const char*>(sound ? sound->samples.data() : nullptr);
        while (n > 0) {
            const std::int64_t offset = soundDone % soundBytes;
            const std::int64_t take = std::min(n, soundBytes - offset);
            std::memcpy(out, pcm + offset, static_cast<std::size_t>(take));
            out += take;
            soundDone += take;
            n -= take;
        }
    }

    // Writes up to `n` bytes (already cut to what is wanted) at the write position, or at the
    // position the server is about to play; returns how many were written.
    std::int64_t write(std::int64_t n, pa_seek_mode_t seek) {
        void* data = nullptr;
        auto size = static_cast<std::size_t>(n);
        if (n <= 0 || pa_stream_begin_write(stream, &data, &size) < 0) {
            return 0;
        }
        n = std::min<std::int64_t>(n, static_cast<std::int64_t>(size));
        n -= n % frameBytes;
        if (n <= 0) {
            pa_stream_cancel_write(stream);
            return 0;
        }
        render(static_cast<char*>(data), n);
        pa_stream_write(stream, data, static_cast<std::size_t>(n), nullptr, 0, seek);
        written += n;
        return n;
    }

    void fill(std::size_t wanted) {
        auto left = static_cast<std::int64_t>(wanted);
        left -= left % frameBytes;
        while (left > 0 && !soundWritten()) {
            placeStart(left);
            const std::int64_t n = write(stillWanted(left), PA_SEEK_RELATIVE);
            if (n == 0) {
                break;
            }
            left -= n;
        }
        drainOnceWritten();
    }

    void drainOnceWritten() {
        if (soundWritten() && !draining) {
            draining = true;
            if (pa_operation* op = pa_stream_drain(stream, onDrained, this)) {
                pa_operation_unref(op);
            }
        }
    }

    // A start as soon as possible on a stream that already plays silence: the sound replaces the
    // silence from the server's read position, so the server's queue does not delay it. False
    // when the stream is not yet playing (its first write then starts the sound anyway).
    bool startOnRead() {
        if (stream == nullptr || pa_stream_get_state(stream) != PA_STREAM_READY || written == 0) {
            return false;
        }
        begin(0);
        startedOnRead = true;
        const auto queued = static_cast<std::int64_t>(pa_usec_to_bytes(
            static_cast<pa_usec_t>(duration_cast<microseconds>(QueuedAhead).count()),
            pa_stream_get_sample_spec(stream)));
        if (write(stillWanted(queued), PA_SEEK_RELATIVE_ON_READ) == 0) {
            startedOnRead = false; // the write callback goes on with the sound, at `written`
            soundStart = written;
            return true;
        }
        askWhereTheSoundStarted();
        drainOnceWritten();
        return true;
    }

    void askWhereTheSoundStarted() {
        if (pa_operation* op = pa_stream_update_timing_info(stream, onStartLocated, this)) {
            pa_operation_unref(op);
        }
    }

    // The server's write index, with what was written since: the sound began soundDone bytes
    // before it.
    static void onStartLocated(pa_stream* stream, int success, void* data) {
        auto* feed = static_cast<Feed*>(data);
        const pa_timing_info* timing = success ? pa_stream_get_timing_info(stream) : nullptr;
        if (timing == nullptr || timing->write_index_corrupt) {
            if (success && !feed->stopped) {
                feed->askWhereTheSoundStarted();
            }
            return;
        }
        feed->written = timing->write_index;
        feed->soundStart = feed->written - feed->soundDone;
    }

    // Reads the device's progress; true when the sound's first sample has been played.
    bool notePlayed() {
        if (!playedAny && stream != nullptr && soundStart >= 0 &&
            pa_stream_get_state(stream) == PA_STREAM_READY) {
            const pa_timing_info* timing = pa_stream_get_timing_info(stream);
            playedAny = timing != nullptr && timing->read_index > soundStart;
        }
        return playedAny;
    }

    void serverReady() override {
        if (stopped) {
            return;
        }
        const pa_sample_spec spec{PA_SAMPLE_S16LE, static_cast<std::uint32_t>(format.sampleRate),
                                  static_cast<std::uint8_t>(format.channels)};
        pa_channel_map map;
        pa_channel_map_init_extend(&map, spec.channels, PA_CHANNEL_MAP_WAVEEX);
        pa_buffer_attr buffer{};
        buffer.maxlength = static_cast<std::uint32_t>(-1);
        buffer.tlength = static_cast<std::uint32_t>(pa_usec_to_bytes(
            static_cast<pa_usec_t>(duration_cast<microseconds>(QueuedAhead).count()), &spec));
        buffer.prebuf = static_cast<std::uint32_t>(-1);
        buffer.minreq = static_cast<std::uint32_t>(-1);
        buffer.fragsize = static_cast<std::uint32_t>(-1);

        stream = pa_stream_new(server->context(), "Bell", &spec, &map);
        if (stream == nullptr) {
            failed("The sound output failed on " + deviceText() + ": " +
                   pa_strerror(pa_context_errno(server->context())));
            return;
        }
        pa_stream_set_state_callback(stream, onState, this);
        pa_stream_set_write_callback(stream, onWrite, this);
        const auto flags = static_cast<pa_stream_flags_t>(
            PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE | PA_STREAM_ADJUST_LATENCY);
        if (pa_stream_connect_playback(stream, device.empty() ? nullptr : device.c_str(), &buffer,
                                       flags, nullptr, nullptr) < 0) {
            failed("The sound output failed on " + deviceText() + ": " +
                   pa_strerror(pa_context_errno(server->context())));
        }
    }

    void serverFailed(const std::string& problem) override { failed(problem); }

    // True once the sound's first sample has gone to a server that made the stream: a server
    // that hangs before that has played nothing of it.
    bool reachedServer() const {
        return stream != nullptr && pa_stream_get_state(stream) == PA_STREAM_READY &&
               (startedOnRead || (soundStart >= 0 && written > soundStart));
    }

    static void onWrite(pa_stream*, std::size_t bytes, void* feed) {
        static_cast<Feed*>(feed)->fill(bytes);
    }

    static void onState(pa_stream* stream, void* data) {
        auto* feed = static_cast<Feed*>(data);
        pa_threaded_mainloop_signal(feed->server->mainloop(), 0);
        const pa_stream_state_t state = pa_stream_get_state(stream);
        if (state == PA_STREAM_READY && feed->stopped) {
            pa_stream_disconnect(stream); // stopped while it was being made
        }
        // PipeWire's server puts a stream whose device is gone on the default device instead.
        const char* placed = state == PA_STREAM_READY ? pa_stream_get_device_name(stream) : nullptr;
        if (placed != nullptr && !feed->device.empty() && feed->device != placed) {
            feed->stopped = true;
            pa_stream_set_write_callback(stream, nullptr, nullptr);
            pa_stream_disconnect(stream);
            feed->failed("The sound device is not present: " + feed->device);
            return;
        }
        if (state != PA_STREAM_FAILED || feed->stopped) {
            return;
        }
        const int error = pa_context_errno(pa_stream_get_context(stream));
        if (error == PA_ERR_NOENTITY && !feed->device.empty()) {
            feed->failed("The sound device is not present: " + feed->device);
        } else {
            feed->failed("The sound output failed on " + feed->deviceText() + ": " +
                         pa_strerror(error));
        }
    }

    // The stream of a SoundStream that is gone, still being made when it went.
    static void onStateWhileLetGo(pa_stream* stream, void* data) {
        const pa_stream_state_t state = pa_stream_get_state(stream);
        if (state == PA_STREAM_READY) {
            pa_stream_disconnect(stream);
        } else if (!PA_STREAM_IS_GOOD(state)) {
            pa_stream_set_state_callback(stream, nullptr, nullptr);
            pa_stream_unref(stream);
            delete static_cast<Feed*>(data);
        }
    }

    static void onTimingUpdated(pa_stream*, int success, void* data) {
        static_cast<Feed*>(data)->timingFresh = success != 0;
    }

    static void onDrained(pa_stream*, int success, void* data) {
        auto* feed = static_cast<Feed*>(data);
        if (success == 0) {
            return; // the stream failed or was stopped; that is reported elsewhere
        }
        feed->playedAny = true;
        feed->post([](SoundStream& s) {
            if (!s.finished_) {
                s.finished_ = true;
                if (s.listener_.ended) {
                    s.listener_.ended();
                }
            }
        });
    }
};

SoundStream::SoundStream(SoundServer& server, std::shared_ptr<const DecodedSound> sound,
                         const std::string& sinkName, Listener listener)
    : SoundStream(server, StreamFormat{sound->sampleRate, sound->channels}, sinkName,
                  std::move(listener)) {
    adopt(std::move(sound), listener_);
}

SoundStream::SoundStream(SoundServer& server, StreamFormat format, const std::string& sinkName,
                         Listener listener)
    : server_(server)
    , feed_(std::make_unique<Feed>())
    , context_(std::make_unique<QObject>())
    , listener_(std::move(listener)) {
    Feed& f = *feed_;
    f.owner = this;
    f.server = &server_;
    f.context = context_.get();
    f.format = format;
    f.device = sinkName;
    f.frameBytes = static_cast<std::int64_t>(sizeof(std::int16_t)) * format.channels;
    f.bytesPerSecond = f.frameBytes * format.sampleRate;

    server_.lock();
    if (server_.connectFor(f)) {
        f.serverReady();
    }
    server_.unlock();
}

void SoundStream::adopt(std::shared_ptr<const DecodedSound> sound, Listener listener) {
    listener_ = std::move(listener);
    server_.lock();
    feed_->soundBytes = static_cast<std::int64_t>(sound->bytes());
    feed_->sound = std::move(sound);
    server_.unlock();
}

SoundStream::~SoundStream() {
    stop();
    server_.lock();
    server_.cancel(*feed_);
    feed_->context = nullptr; // nothing more is reported
    if (pa_stream* stream = feed_->stream) {
        if (pa_stream_get_state(stream) == PA_STREAM_CREATING) {
            // A server that does not answer must not hold this thread: the event thread lets
            // the stream go once the server has made it (or given up).
            pa_stream_set_state_callback(stream, Feed::onStateWhileLetGo, feed_.release());
        } else {
            pa_stream_set_state_callback(stream, nullptr, nullptr);
            pa_stream_unref(stream);
            feed_->stream = nullptr;
        }
    }
    server_.unlock();
}

void SoundStream::startAt(Clock::time_point moment, PlayLength length) {
    server_.lock();
    if (!feed_->started) {
        feed_->startPending = true;
        feed_->moment = moment;
        feed_->length = length;
        feed_->timingFresh = false;
        feed_->timingAsked = false;
        if (moment == Clock::time_point::min()) {
            feed_->startOnRead();
        }
    }
    server_.unlock();
    watch();
}

void SoundStream::stop() {
    finished_ = true;
    server_.lock();
    if (feed_->stream == nullptr) {
        feed_->stopped = true; // a stream not yet made is not made
    } else if (!feed_->stopped) {
        feed_->notePlayed();
        feed_->stopped = true;
        pa_stream_set_write_callback(feed_->stream, nullptr, nullptr);
        if (pa_stream_get_state(feed_->stream) == PA_STREAM_READY) {
            pa_stream_disconnect(feed_->stream);
        }
    }
    server_.unlock();
}

void letStreamGo(std::unique_ptr<SoundStream> stream, std::shared_ptr<SoundServer> server) {
    if (!stream) {
        return;
    }
    stream->stop();
    QTimer::singleShot(0, [server = std::move(server), raw = stream.release()] { delete raw; });
}

bool SoundStream::reachedServer() const {
    server_.lock();
    const bool reached = feed_->reachedServer();
    server_.unlock();
    return reached;
}

bool SoundStream::playedAnySamples() const {
    server_.lock();
    const bool played = feed_->notePlayed();
    server_.unlock();
    return played;
}

void SoundStream::fail(const std::string& reason) {
    if (finished_) {
        return;
    }
    stop();
    if (listener_.failed) {
        listener_.failed(reason);
    }
}

// Checks every half second that the device keeps taking data: a stream whose device stalls
// (a server that hangs, a sink that never plays) would otherwise never report its end.
void SoundStream::watch() {
    auto* timer = new QTimer(context_.get());
    timer->setInterval(500);
    auto lastIndex = std::make_shared<std::int64_t>(-1);
    auto lastProgress = std::make_shared<Clock::time_point>(Clock::now());
    QObject::connect(
        timer, &QTimer::timeout, context_.get(), [this, timer, lastIndex, lastProgress] {
            if (finished_) {
                timer->stop();
                return;
            }
            server_.lock();
            std::int64_t index = -1;
            if (feed_->stream != nullptr && pa_stream_get_state(feed_->stream) == PA_STREAM_READY) {
                feed_->notePlayed();
                if (const pa_timing_info* timing = pa_stream_get_timing_info(feed_->stream)) {
                    index = timing->read_index;
                }
            }
            const std::string device = feed_->deviceText();
            server_.unlock();
            if (index != *lastIndex) {
                *lastIndex = index;
                *lastProgress = Clock::now();
            } else if (Clock::now() - *lastProgress > StallLimit) {
                fail("The sound device stopped taking sound: " + device);
            }
        });
    timer->start();
}

} // namespace tintora::sound
