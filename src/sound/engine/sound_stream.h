// SPDX-License-Identifier: GPL-3.0-or-later
// One output stream that plays a decoded sound on the default or a chosen device, on its moment.
#pragma once

#include "sound/engine/decoded_sound.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

class QObject;
struct pa_stream;

namespace tintora::sound {

class SoundServer;

// How long a started sound plays: once, or repeated without a gap for a time (zero: until
// stopped). A repetition fills its whole time whatever the sound's length, and is cut at its end.
struct PlayLength {
    bool repeated = false;
    std::chrono::milliseconds duration{0};

    static PlayLength once() { return {}; }
    static PlayLength repeatedFor(std::chrono::milliseconds time) { return {true, time}; }
};

// The sample format a stream is opened with: a sound plays only on a stream of its own format.
struct StreamFormat {
    int sampleRate = 0;
    int channels = 0;
    bool operator==(const StreamFormat&) const = default;
};

// A stream opened on construction and fed silence until the sound starts, so that a start can be
// placed on a moment to the millisecond. A stream opened without a sound stands by, fed silence,
// until adopt() gives it one: a start as soon as possible on such a warm stream replaces the
// silence the server is about to play, so it is heard within the server's own cycle. Reports come
// on the thread that made the stream (through its Qt event loop), never from inside a call, at most
// one in all: `ended` once the last sample has been played, or `failed` with a sentence saying why
// (the server or device cannot be reached or went away, or no sample was played). After stop()
// nothing more is reported. A listener must not destroy the stream from inside a report (let it go
// from a posted call).
class SoundStream {
public:
    using Clock = std::chrono::steady_clock;

    struct Listener {
        std::function<void()> ended;
        std::function<void(const std::string& reason)> failed;
    };

    // `sinkName` is the device's id in the device list; empty: the default device, followed as
    // it changes.
    SoundStream(SoundServer& server, std::shared_ptr<const DecodedSound> sound,
                const std::string& sinkName, Listener listener);
    // A stream that stands by in `format`; until adopt(), `listener` hears of its failure.
    SoundStream(SoundServer& server, StreamFormat format, const std::string& sinkName,
                Listener listener);
    ~SoundStream();
    SoundStream(const SoundStream&) = delete;
    SoundStream& operator=(const SoundStream&) = delete;

    // Gives a standing-by stream its sound (of its format) and its listener; once only.
    void adopt(std::shared_ptr<const DecodedSound> sound, Listener listener);

    // The first sample reaches the device at `moment`, or as soon as possible when that is too
    // close or past. One start per stream.
    void startAt(Clock::time_point moment, PlayLength length);
    void startNow(PlayLength length) { startAt(Clock::time_point::min(), length); }
    // Silences the stream at once.
    void stop();

    bool playedAnySamples() const;
    // Whether the sound has begun to go to the server (false while the server has not even made
    // the stream).
    bool reachedServer() const;

private:
    struct Feed;
    void fail(const std::string& reason);
    void watch();

    SoundServer& server_;
    std::unique_ptr<Feed> feed_;
    std::unique_ptr<QObject> context_; // reports are delivered through it; gone with the stream
    Listener listener_;
    bool finished_ = false;
};

// A stream is never destroyed inside its own report: it is silenced now and let go from the
// event loop, keeping the server it needs until then.
void letStreamGo(std::unique_ptr<SoundStream> stream, std::shared_ptr<SoundServer> server);

} // namespace tintora::sound
