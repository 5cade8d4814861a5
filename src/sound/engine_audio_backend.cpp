// SPDX-License-Identifier: GPL-3.0-or-later
// The player's outputs on the sound engine. Each output owns at most one stream; a prepared sound
// waits in one shared slot until an output with the same path, file and device takes it.
#include "sound/engine_audio_backend.h"

#include "sound/engine/decoded_sound.h"
#include "sound/engine/sound_server.h"
#include "sound/engine/sound_stream.h"
#include "sound/engine/standby_streams.h"

#include <QTimer>
#include <algorithm>

namespace tintora::sound {

namespace {

using Clock = SoundStream::Clock;
using std::chrono::milliseconds;

// A prepared sound is given its moment this long before it: enough for the stream to place the
// start exactly, and the bell's own start (on the moment) then finds it already under way.
constexpr milliseconds StartPlacedAhead{400};
// A prepared sound whose bell has not been rung this long after its moment was not wanted.
constexpr milliseconds UnclaimedLimit{1000};
// A sound that has not reached the server this long after its moment is not heard: the server
// does not answer.
constexpr milliseconds HeardWithin{500};

// Prefix that failed() looks for at the start of a failure reason, to tell a device that has gone
// from any other failure of the dedicated output.
const char* const DeviceNotPresent = "The sound device is not present: ";

// The output a stream belongs to. A prepared sound is handed only to an Outlet of the same path,
// so the waveform never takes a sound prepared for the media player, even for the same file.
enum class OutputPath { Media, Waveform, Dedicated };

// Two lengths match only when both the repeat flag and the duration are equal. Outlet::start uses
// this to keep a sound already placed on its moment rather than reopening it.
bool sameLength(PlayLength a, PlayLength b) {
    return a.repeated == b.repeated && a.duration == b.duration;
}

// Milliseconds from now until `when`, rounded up so a timer never fires before the moment. The
// result is clamped to 0..2^30 so a past moment fires at once and a distant one still fits an int;
// e.g. 1.2 ms ahead gives 2, and 50 ms ago gives 0.
int millisUntil(Clock::time_point when) {
    const auto ms = std::chrono::ceil<milliseconds>(when - Clock::now()).count();
    return static_cast<int>(std::clamp<std::int64_t>(ms, 0, std::int64_t{1} << 30));
}

// Where a stream's reports go: to the output that took the stream, or kept until one does.
struct Route {
    // Set by the Outlet that takes the stream (attach) and cleared by close; empty while the
    // stream waits unclaimed in the prepared slot.
    std::function<void()> ended;
    std::function<void(const std::string&)> failed;
    // Set when the stream ended with no handler installed; attach replays it through the event
    // loop.
    bool endedUnheard = false;
    // The reason of a failure reported with no handler installed. Outlet::open refuses a prepared
    // stream that carries one and opens the file afresh instead.
    std::optional<std::string> failedUnheard;
};

// Both callbacks hold the route by shared pointer, so a report arriving after an Outlet cleared
// its handlers still finds a live Route and is only recorded.
SoundStream::Listener listenerFor(const std::shared_ptr<Route>& route) {
    return {[route] {
                if (route->ended) {
                    route->ended();
                } else {
                    route->endedUnheard = true;
                }
            },
            [route](const std::string& reason) {
                if (route->failed) {
                    route->failed(reason);
                } else {
                    route->failedUnheard = reason;
                }
            }};
}

// A stream and the route its listener reports to, moved together so that the route always belongs
// to that stream.
struct OpenStream {
    std::unique_ptr<SoundStream> stream;
    std::shared_ptr<Route> route;
};

// The connection to the sound server and the one prepared sound.
class Engine {
public:
    // The single prepared sound. take() must match its path, file and sink exactly; `started`
    // means its stream has already been told to begin on its moment.
    struct Prepared {
        OutputPath path;
        std::string file;
        std::string sink;
        OpenStream open;
        StartMoment moment;
        PlayLength length;
        bool started = false;
    };

    // Lets the prepared stream go in the destructor body, before the standby pool and the server
    // members are destroyed.
    ~Engine() { dropPrepared(); }

    // Decodes `file` and opens a stream for it on `sink` (empty: the default device); the reason
    // when the file cannot be played.
    std::variant<OpenStream, std::string> open(const std::string& file, const std::string& sink) {
        // Every open decodes the file again; a decode failure is returned as the reason string.
        DecodeResult decoded = decodeSoundFile(file);
        if (auto* reason = std::get_if<std::string>(&decoded)) {
            return std::move(*reason);
        }
        auto sound = std::get<std::shared_ptr<const DecodedSound>>(std::move(decoded));
        // A fresh route with no handlers, so reports made before an Outlet attaches are only
        // recorded.
        auto route = std::make_shared<Route>();
        std::unique_ptr<SoundStream> stream =
            standby_.take(sink, StreamFormat{sound->sampleRate, sound->channels});
        // A warm standby of this sample rate and channel count adopts the sound when one exists,
        // sparing the wait for a new stream. take() also arranges for a replacement standby to be
        // opened later.
        if (stream) {
            stream->adopt(std::move(sound), listenerFor(route));
        } else {
            stream =
                std::make_unique<SoundStream>(*server_, std::move(sound), sink, listenerFor(route));
        }
        return OpenStream{std::move(stream), std::move(route)};
    }

    // Decodes only to learn the sound's format. A file that cannot be decoded is skipped without
    // any report.
    void keepReady(const std::string& file, const std::string& sink) {
        DecodeResult decoded = decodeSoundFile(file);
        if (const auto* sound = std::get_if<std::shared_ptr<const DecodedSound>>(&decoded)) {
            standby_.keep(sink, StreamFormat{(*sound)->sampleRate, (*sound)->channels});
        }
    }

    // A stream is never destroyed inside its own report: it is silenced now and let go from the
    // event loop (with the server it needs).
    void drop(std::unique_ptr<SoundStream> stream) { letStreamGo(std::move(stream), server_); }

    // Replaces any earlier prepared sound. With a moment, a precise timer starts the stream
    // StartPlacedAhead before it; e.g. a moment 5 s away fires the timer after 4.6 s. Without a
    // moment, the sound waits opened but unstarted until an Outlet takes it.
    void prepare(OutputPath path, const std::string& file, const std::string& sink,
                 PlayLength length, StartMoment moment) {
        dropPrepared();
        auto opened = open(file, sink);
        if (!std::holds_alternative<OpenStream>(opened)) {
            return; // the bell's own start decodes again and says why
        }
        prepared_ = Prepared{path,   file,   sink, std::get<OpenStream>(std::move(opened)),
                             moment, length, false};
        if (!moment) {
            return;
        }
        // Captured so that a take() or a later prepare() in between, which both bump generation_,
        // makes this timer do nothing.
        const unsigned generation = generation_;
        QTimer::singleShot(millisUntil(*moment - StartPlacedAhead), Qt::PreciseTimer, &context_,
                           [this, generation] { startPrepared(generation); });
    }

    // The prepared sound when it is the one asked for. One placed on its moment that is not
    // asked for is dropped: the bell that rings now replaces it.
    std::optional<Prepared> take(OutputPath path, const std::string& file,
                                 const std::string& sink) {
        if (!prepared_) {
            return std::nullopt;
        }
        // On a mismatch, an unstarted prepared sound stays in the slot for its own output. A
        // started one would sound on its moment alongside this bell, so it is dropped.
        if (prepared_->path != path || prepared_->file != file || prepared_->sink != sink) {
            if (prepared_->started) {
                dropPrepared();
            }
            return std::nullopt;
        }
        // Moving out and resetting empties the slot. The generation bump cancels the pending start
        // and unclaimed timers, so the taken sound is started only by its Outlet.
        std::optional<Prepared> taken = std::move(prepared_);
        prepared_.reset();
        ++generation_;
        return taken;
    }

    SoundServer& server() const { return *server_; }

private:
    // Runs StartPlacedAhead before the moment and tells the stream to begin exactly on it. The
    // second timer drops the sound UnclaimedLimit after the moment (1 s) if no output has taken it
    // by then.
    void startPrepared(unsigned generation) {
        if (!prepared_ || generation != generation_) {
            return;
        }
        prepared_->open.stream->startAt(*prepared_->moment, prepared_->length);
        prepared_->started = true;
        QTimer::singleShot(millisUntil(*prepared_->moment + UnclaimedLimit), &context_,
                           [this, generation] {
                               if (prepared_ && generation == generation_) {
                                   dropPrepared();
                               }
                           });
    }

    // The generation is bumped first so that every timer armed for the old sound is cancelled,
    // even when the slot is already empty.
    void dropPrepared() {
        ++generation_;
        if (prepared_) {
            drop(std::move(prepared_->open.stream));
            prepared_.reset();
        }
    }

    // Declared before standby_, which is constructed from it.
    std::shared_ptr<SoundServer> server_ = std::make_shared<SoundServer>();
    StandbyStreams standby_{server_};
    std::optional<Prepared> prepared_;
    // Bumped by every drop, take and prepare; a timer acts only while the value it captured is
    // still current.
    unsigned generation_ = 0;
    // Parent of this engine's timers; any still pending are discarded when the engine is
    // destroyed.
    QObject context_;
};

// One output's stream: opened (from the prepared slot or afresh), started, ended. Reports come
// from the event loop; none after close().
class Outlet {
public:
    Outlet(Engine& engine, OutputPath path)
        : engine_(engine)
        , path_(path) {}
    // Closing clears the route's handlers, so a late report cannot reach a destroyed outlet.
    ~Outlet() { close(); }
    Outlet(const Outlet&) = delete;
    Outlet& operator=(const Outlet&) = delete;

    // False when the file cannot be played; the reason follows through onFailed.
    bool open(const std::string& file, const std::string& sink) {
        close();
        file_ = file;
        sink_ = sink;
        // The prepared sound is used only when it matches this output's path, file and sink and
        // did not fail while waiting. A failed one is let go and the file is opened afresh.
        if (auto prepared = engine_.take(path_, file, sink)) {
            if (!prepared->open.route->failedUnheard) {
                current_ = std::move(prepared->open);
                moment_ = prepared->moment;
                // A sound already started on its moment records its length and due time, so
                // start() can see that it is placed.
                if (prepared->started) {
                    startedAs_ = prepared->length;
                    dueAt_ = prepared->moment;
                }
                attach();
                return true;
            }
            engine_.drop(std::move(prepared->open.stream));
        }
        return openAfresh();
    }

    void start(PlayLength length) {
        if (!current_.stream) {
            return;
        }
        // With the same length the placed sound is kept. With a different length the outlet
        // reopens; openAfresh clears moment_, so the new stream starts at once.
        if (startedAs_) {
            if (sameLength(*startedAs_, length)) {
                return; // placed on its moment already
            }
            if (!openAfresh()) {
                return;
            }
        }
        startedAs_ = length;
        // The later of the moment and now, so a moment already past counts from now when judging
        // whether the sound was heard.
        dueAt_ = std::max(moment_.value_or(Clock::now()), Clock::now());
        if (moment_) {
            current_.stream->startAt(*moment_, length);
        } else {
            current_.stream->startNow(length);
        }
    }

    // Reports silence only once the first sample is HeardWithin overdue and the stream still has
    // not reached the server; e.g. due at t, the message can appear from t+500 ms. It is empty for
    // a closed or unstarted outlet.
    std::string unheard() const {
        if (!current_.stream || !dueAt_ || Clock::now() < *dueAt_ + HeardWithin ||
            current_.stream->reachedServer()) {
            return {};
        }
        return "The sound server did not answer: nothing was heard";
    }

    // Silences the sound; nothing more is reported for it.
    void close() {
        // Bumping generation_ cancels reports already queued by post(); clearing the route's
        // handlers turns later ones into records only.
        ++generation_;
        if (current_.route) {
            current_.route->ended = nullptr;
            current_.route->failed = nullptr;
        }
        engine_.drop(std::move(current_.stream));
        current_ = {};
        moment_.reset();
        startedAs_.reset();
        dueAt_.reset();
    }

    bool isOpen() const { return current_.stream != nullptr; }
    // The dedicated output reads this to decide whether a missing device may fall back to the
    // default one.
    bool playedAnySamples() const { return current_.stream && current_.stream->playedAnySamples(); }
    const std::string& sink() const { return sink_; }
    const std::string& file() const { return file_; }

    std::function<void()> onEnded;
    std::function<void(const std::string& reason)> onFailed;

private:
    // Lets the current stream go and clears all start state before opening. A decode failure is
    // posted rather than reported at once, so onFailed never runs inside open() or start().
    bool openAfresh() {
        engine_.drop(std::move(current_.stream));
        current_ = {};
        moment_.reset();
        startedAs_.reset();
        dueAt_.reset();
        auto opened = engine_.open(file_, sink_);
        if (auto* reason = std::get_if<std::string>(&opened)) {
            post([this, why = *reason] { fail(why); });
            return false;
        }
        current_ = std::get<OpenStream>(std::move(opened));
        attach();
        return true;
    }

    // Handlers are installed first; then a report that arrived before anyone listened is replayed
    // through the event loop. When both were recorded, the end is replayed and the failure is not.
    void attach() {
        Route& route = *current_.route;
        route.ended = [this] { end(); };
        route.failed = [this](const std::string& reason) { fail(reason); };
        if (route.endedUnheard) {
            post([this] { end(); });
        } else if (route.failedUnheard) {
            post([this, why = *route.failedUnheard] { fail(why); });
        }
    }

    // The decoded sound is let go as soon as it has played.
    void end() {
        // close() comes before onEnded, so a handler that reopens this outlet starts from a closed
        // state.
        close();
        if (onEnded) {
            onEnded();
        }
    }
    void fail(const std::string& reason) {
        if (onFailed) {
            onFailed(reason);
        }
    }

    // Each posted call carries the generation current when it was posted; a close() or reopen in
    // between bumps it and the call is skipped.
    void post(std::function<void()> call) {
        QTimer::singleShot(0, &context_, [this, generation = generation_, call = std::move(call)] {
            if (generation == generation_) {
                call();
            }
        });
    }

    Engine& engine_;
    const OutputPath path_;
    std::string file_;
    std::string sink_;
    OpenStream current_;
    // The prepared start moment, set only when the stream came from the prepared slot; start()
    // uses it instead of starting now.
    StartMoment moment_;
    std::optional<PlayLength> startedAs_;
    StartMoment dueAt_; // when its first sample should have been heard
    unsigned generation_ = 0;
    QObject context_;
};

// The backend's default-output id maps to an empty sink, which the engine opens on the default
// device; any other id is used as the sink name.
std::string sinkOf(const std::string& deviceId) {
    return deviceId == DefaultOutputId ? std::string() : deviceId;
}

class EnginePlayerTimer final : public PlayerTimer {
public:
    explicit EnginePlayerTimer(std::function<void()> onTimeout) {
        QObject::connect(&timer_, &QTimer::timeout, std::move(onTimeout));
    }
    void start(int intervalMs) override { timer_.start(intervalMs); }
    void stop() override { timer_.stop(); }
    bool isActive() const override { return timer_.isActive(); }

private:
    QTimer timer_;
};

class EngineMediaOutput final : public MediaOutput {
public:
    explicit EngineMediaOutput(Engine& engine)
        : outlet_(engine, OutputPath::Media) {
        outlet_.onEnded = [this] { notify(); };
        // The outlet is closed before onError runs, so the handler sees a stopped player.
        outlet_.onFailed = [this](const std::string& reason) {
            outlet_.close();
            if (onError) {
                onError(reason);
            }
        };
    }

    void setFileName(const std::string& path) override { fileName_ = path; }

    // A successful open notifies through the event loop, never inside open(); a failed one reaches
    // onError instead.
    void open() override {
        if (outlet_.open(fileName_, std::string())) {
            postNotify();
        }
    }
    void play() override { outlet_.start(PlayLength::once()); }
    void playLooping() override { outlet_.start(PlayLength::repeatedFor(milliseconds{0})); }
    std::string unheard() const { return outlet_.unheard(); }

    // An output holding no stream sends no notification when stopped.
    void stop() override {
        if (outlet_.isOpen()) {
            outlet_.close();
            postNotify();
        }
    }

private:
    void notify() {
        if (onNotify) {
            onNotify();
        }
    }
    void postNotify() {
        QTimer::singleShot(0, &context_, [this] { notify(); });
    }

    Outlet outlet_;
    std::string fileName_;
    QObject context_;
};

class EngineWaveformOutput final : public WaveformOutput {
public:
    explicit EngineWaveformOutput(Engine& engine)
        : outlet_(engine, OutputPath::Waveform) {
        // No end handler is set, so a waveform that ends only closes its stream.
        outlet_.onFailed = [this](const std::string& reason) {
            outlet_.close();
            if (onError) {
                onError(reason);
            }
        };
    }

    void playLooping(const std::string& path) override {
        if (outlet_.open(path, std::string())) {
            outlet_.start(PlayLength::repeatedFor(milliseconds{0}));
        }
    }
    void stop() override { outlet_.close(); }
    std::string unheard() const { return outlet_.unheard(); }

private:
    Outlet outlet_;
};

class EngineDedicatedOutput final : public DedicatedOutput {
public:
    EngineDedicatedOutput(Engine& engine, const AudioBackend& backend)
        : outlet_(engine, OutputPath::Dedicated)
        , backend_(backend) {
        // An end only clears playing_; nothing else is reported.
        outlet_.onEnded = [this] { playing_ = false; };
        outlet_.onFailed = [this](const std::string& reason) { failed(reason); };
    }

    void setInput(DedicatedInput, const std::string& path) override { input_ = path; }
    void setLength(PlayLength length) override { length_ = length; }
    void setDevice(const std::string& id) override { device_ = id; }

    // A chosen device missing from the server's list is reported missing, and the bell plays on
    // the default device instead.
    void run() override {
        std::string sink = sinkOf(device_);
        if (!sink.empty() && !present(sink)) {
            reportMissing(sink);
            sink.clear();
        }
        play(sink);
    }

    void stop() override {
        playing_ = false;
        outlet_.close();
    }

    bool isPlaying() const override { return playing_; }
    std::string unheard() const { return outlet_.unheard(); }

    // Static so that prepareDedicated can check a device before any output opens.
    static bool present(const std::string& sink, const std::vector<OutputDevice>& outputs) {
        // Without any list (no server) the stream itself says what is wrong.
        return outputs.empty() ||
               std::any_of(outputs.begin(), outputs.end(),
                           [&](const OutputDevice& output) { return output.id == sink; });
    }

private:
    bool present(const std::string& sink) const { return present(sink, backend_.outputDevices()); }

    // playing_ follows the result of open; start() is still called, but it does nothing when no
    // stream was opened.
    void play(const std::string& sink) {
        playing_ = outlet_.open(input_, sink);
        outlet_.start(length_);
    }

    // A device that went away before the first sample: the bell plays on the default one.
    void failed(const std::string& reason) {
        const std::string sink = outlet_.sink();
        // A device-gone failure on a named sink, before any sample played, is retried once on the
        // default device. The retry uses the empty sink, which fails this test, so it cannot loop.
        if (!sink.empty() && reason.rfind(DeviceNotPresent, 0) == 0 &&
            !outlet_.playedAnySamples()) {
            reportMissing(sink);
            play(std::string());
            return;
        }
        playing_ = false;
        outlet_.close();
        if (onError) {
            onError(reason);
        }
    }

    // Posted so that onDeviceMissing never runs inside run() or a failure report.
    void reportMissing(const std::string& sink) {
        QTimer::singleShot(0, &context_, [this, sink] {
            if (onDeviceMissing) {
                onDeviceMissing(sink);
            }
        });
    }

    Outlet outlet_;
    const AudioBackend& backend_;
    std::string input_;
    PlayLength length_;
    std::string device_ = DefaultOutputId;
    bool playing_ = false;
    QObject context_;
};

class EngineAudioBackend final : public AudioBackend {
public:
    MediaOutput& mediaPlayer() override { return media_; }
    WaveformOutput& waveform() override { return waveform_; }
    DedicatedOutput& dedicated() override { return dedicated_; }

    std::unique_ptr<PlayerTimer> createTimer(std::function<void()> onTimeout) override {
        return std::make_unique<EnginePlayerTimer>(std::move(onTimeout));
    }

    // Media and waveform sounds are always prepared for the default device.
    void prepareMedia(const std::string& path, PlayLength length, StartMoment moment) override {
        engine_.prepare(OutputPath::Media, path, std::string(), length, moment);
    }
    void prepareWaveform(const std::string& path, StartMoment moment) override {
        engine_.prepare(OutputPath::Waveform, path, std::string(),
                        PlayLength::repeatedFor(milliseconds{0}), moment);
    }
    void prepareDedicated(DedicatedInput, const std::string& path, const std::string& deviceId,
                          PlayLength length, StartMoment moment) override {
        const std::string sink = sinkOf(deviceId);
        // A sound for a device that is not currently listed is not prepared; run() later finds the
        // device missing and falls back.
        if (sink.empty() || EngineDedicatedOutput::present(sink, outputDevices())) {
            engine_.prepare(OutputPath::Dedicated, path, sink, length, moment);
        }
    }

    void keepReady(const std::string& path, const std::string& deviceId) override {
        engine_.keepReady(path, deviceId.empty() ? std::string() : sinkOf(deviceId));
    }

    // Checked in the order media, waveform, dedicated; only the first non-empty reason is
    // returned.
    std::string unheardReason() const override {
        for (const std::string& reason :
             {media_.unheard(), waveform_.unheard(), dedicated_.unheard()}) {
            if (!reason.empty()) {
                return reason;
            }
        }
        return {};
    }

    std::vector<OutputDevice> outputDevices() const override {
        std::vector<OutputDevice> devices;
        // Each server output's name becomes the device id, the same name streams are opened on as
        // their sink.
        for (const SoundServer::Output& output : engine_.server().outputs()) {
            devices.push_back({output.name, output.description});
        }
        return devices;
    }

private:
    // Declared first: the outputs' streams end before the engine.
    Engine engine_;
    // Constructed after engine_ because each output holds a reference to it; the dedicated output
    // also reads this backend's device list.
    EngineMediaOutput media_{engine_};
    EngineWaveformOutput waveform_{engine_};
    EngineDedicatedOutput dedicated_{engine_, *this};
};

} // namespace

std::unique_ptr<AudioBackend> createEngineAudioBackend() {
    return std::make_unique<EngineAudioBackend>();
}

// Hands a new engine backend and the log sink to a BellPlayer.
std::unique_ptr<BellPlayer> createSystemBellPlayer(LogSink& log) {
    return std::make_unique<BellPlayer>(createEngineAudioBackend(), log);
}

} // namespace tintora::sound
