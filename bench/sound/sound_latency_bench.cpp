// SPDX-License-Identifier: GPL-3.0-or-later
// Delay from a bell's start request to its first audible sample at the sink, per path, cold,
// warm and prepared; and the memory the player adds. Runs against a private PulseAudio server
// with null sinks (started here) and reads the sink's monitor with a low-latency reader.
#include "audio_sandbox.h"
#include "core/log_sink.h"
#include "core/records.h"
#include "sound/bell_player.h"
#include "sound/engine_audio_backend.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <unistd.h>

namespace {

using namespace tintora;

// A sample counts as audible when its absolute value is above this; the first such sample after
// arm() sets the onset.
constexpr int SilenceThreshold = 33; // -60 dB

// Spins the Qt event loop in slices of at most 5 ms until done() holds, so that QProcess output
// and the player's timers keep being delivered meanwhile. It returns false once more than
// timeoutMs has passed with done() still false, and returns true at once for a condition that
// already holds.
bool waitFor(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

// A condition that never holds turns waitFor into a pause of about ms milliseconds that still
// delivers events, which a plain sleep would not.
void settle(int ms) {
    waitFor([] { return false; }, ms);
}

// Notes when the first audible sample arrives from a sink's monitor after arm().
class OnsetProbe {
public:
    // parec streams the monitor as 48 kHz stereo s16le in 10 ms chunks. Each chunk is handled on
    // this thread's event loop, so an onset is only noticed while waitFor or settle is spinning
    // it. Every time the probe reports comes from clock_.
    explicit OnsetProbe(const QString& sink) {
        QObject::connect(&reader_, &QProcess::readyReadStandardOutput, [this] { read(); });
        reader_.start("parec", {"-d", sink + ".monitor", "--raw", "--format=s16le", "--rate=48000",
                                "--channels=2", "--latency-msec=10"});
        reader_.waitForStarted(10000);
        clock_.start();
    }
    ~OnsetProbe() {
        reader_.kill();
        reader_.waitForFinished(5000);
    }
    // -1 means no onset yet; ringOnce waits for onsetNs() >= 0.
    void arm() {
        onsetNs_ = -1;
        armed_ = true;
    }
    qint64 nowNs() const { return clock_.nsecsElapsed(); }
    qint64 onsetNs() const { return onsetNs_; }

private:
    // Output that arrives while the probe is disarmed is still drained, so it cannot count for the
    // next bell. The onset is the moment the chunk is handled, so the delay includes parec's
    // buffering and the event loop's latency.
    void read() {
        const QByteArray data = reader_.readAllStandardOutput();
        if (!armed_) {
            return;
        }
        // Reads two bytes at a time as one 16-bit sample of either channel; i + 1 < size keeps
        // each pair inside the chunk, and memcpy avoids an unaligned read.
        for (qsizetype i = 0; i + 1 < data.size(); i += 2) {
            std::int16_t sample = 0;
            std::memcpy(&sample, data.constData() + i, sizeof sample);
            if (std::abs(int{sample}) > SilenceThreshold) {
                onsetNs_ = clock_.nsecsElapsed();
                armed_ = false;
                return;
            }
        }
    }

    QProcess reader_;
    QElapsedTimer clock_;
    bool armed_ = false;
    qint64 onsetNs_ = -1;
};

// Failures are shown; the start lines are not.
class FailureLog final : public LogSink {
public:
    // rfind at position 0 is a prefix test, so only lines beginning with that text are dropped.
    void WriteLog(const std::string& text) override {
        if (text.rfind("Playing scheduled event", 0) != 0) {
            std::fprintf(stderr, "player: %s\n", text.c_str());
        }
    }
};

// State shared by main and the benchmark callbacks through fx, which main sets before anything
// reads it.
struct Fixture {
    QTemporaryDir dir;
    std::string wav, mp3;
    FailureLog log;
    sound::SoundSettings settings;
    std::unique_ptr<sound::AudioBackend> backend;
    std::unique_ptr<sound::BellPlayer> player;
    // office hears the media paths and bellA the dedicated paths.
    std::unique_ptr<OnsetProbe> office, bellA;
};
Fixture* fx = nullptr;

// sox writes a 0.4 s, 440 Hz stereo sine at 44.1 kHz and half volume, in the format the extension
// names; only WAV is given 16-bit samples. The exit status of sox is not checked.
std::string makeTone(const QString& name) {
    const QString path = fx->dir.filePath(name);
    QStringList args{"-n", "-r", "44100", "-c", "2"};
    if (name.endsWith(".wav")) {
        args << "-b"
             << "16";
    }
    args << path << "synth"
         << "0.4"
         << "sine"
         << "440"
         << "vol"
         << "0.5";
    QProcess::execute("sox", args);
    return path.toStdString();
}

enum class Path { MediaWav, MediaMp3, DedicatedWav, DedicatedMp3, WaveformWav };

// Besides building the sound, this sets the shared settings that ringOnce applies: DedicatedSound
// for the two dedicated paths and the same device for every path. WaveformWav differs from
// MediaWav only in its RepeatM type with one repetition.
SndRec bellFor(Path path) {
    SndRec sound;
    const bool mp3 = path == Path::MediaMp3 || path == Path::DedicatedMp3;
    sound.wavfile = mp3 ? fx->mp3 : fx->wav;
    sound.wavtype = path == Path::WaveformWav ? SndTypes::RepeatM : SndTypes::Once;
    sound.reptimes = 1;
    fx->settings.DedicatedSound = path == Path::DedicatedWav || path == Path::DedicatedMp3;
    fx->settings.SoundDeviceName = "Bell Speakers---bell_a";
    return sound;
}

// One bell: request, first sound, end. Returns the delay in seconds, or -1 when no sound came.
double ringOnce(Path path, bool prepared) {
    const SndRec sound = bellFor(path);
    // bellFor has to run first, because the probe is chosen from the DedicatedSound it sets.
    OnsetProbe& probe = fx->settings.DedicatedSound ? *fx->bellA : *fx->office;
    fx->player->applySettings(fx->settings);
    // A prepared ring is readied first, and the 1 s pause keeps that preparation out of the
    // measured delay.
    if (prepared) {
        fx->player->prepare({1, sound}, 0);
        settle(1000);
    }
    // Arming before the request time is taken means that no sound arriving after the request can
    // be missed.
    probe.arm();
    const qint64 request = probe.nowNs();
    fx->player->ring({1, sound});
    const bool heard = waitFor([&] { return probe.onsetNs() >= 0; }, 5000);
    if (!heard) {
        std::fprintf(stderr, "no sound after 5 s; player state %d\n",
                     static_cast<int>(fx->player->state()));
    }
    // Waits up to 10 s for the player to be idle with no timers left, then 300 ms more, so the
    // next ring starts from rest.
    waitFor(
        [] {
            return fx->player->state() == sound::PlayerState::Idle && !fx->player->timersActive();
        },
        10000);
    settle(300);
    // Both times come from the same probe clock: a request at 2.000e9 ns and an onset at 2.085e9
    // ns give 0.085 s.
    return heard ? static_cast<double>(probe.onsetNs() - request) / 1e9 : -1;
}

void startToSound(benchmark::State& state, Path path, bool prepared) {
    // Each ring's delay is the iteration's manual time; the first ring without sound fails the
    // whole benchmark and ends it.
    for (auto _ : state) {
        const double delay = ringOnce(path, prepared);
        if (delay < 0) {
            state.SkipWithError("no sound reached the sink");
            break;
        }
        state.SetIterationTime(delay);
    }
}

long residentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    // The second field of statm is the resident size in pages: with 4096-byte pages, 1000 pages
    // give 4000 KiB.
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void registerAll() {
    struct Entry {
        const char* name;
        Path path;
    };
    const Entry entries[] = {{"media_wav", Path::MediaWav},
                             {"media_mp3", Path::MediaMp3},
                             {"dedicated_wav", Path::DedicatedWav},
                             {"dedicated_mp3", Path::DedicatedMp3},
                             {"waveform_wav", Path::WaveformWav}};
    // Ten benchmarks, each path unprepared and prepared, named like
    // StartToSound/media_wav/prepared, with six manually timed iterations reported in
    // milliseconds.
    for (const Entry& e : entries) {
        for (bool prepared : {false, true}) {
            const std::string name =
                std::string("StartToSound/") + e.name + (prepared ? "/prepared" : "/unprepared");
            benchmark::RegisterBenchmark(
                name.c_str(),
                [path = e.path, prepared](auto& state) { startToSound(state, path, prepared); })
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(6);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    tintora::test::AudioSandbox sandbox;
    const std::string problem = sandbox.start();
    if (!problem.empty()) {
        std::fprintf(stderr, "The private sound server did not start: %s\n", problem.c_str());
        return 1;
    }
    QCoreApplication app(argc, argv);
    Fixture fixture;
    fx = &fixture;
    fx->wav = makeTone("tone.wav");
    fx->mp3 = makeTone("tone.mp3");
    // The readers start, and get 500 ms to settle, before the player exists, so that the cold ring
    // is heard.
    fx->office = std::make_unique<OnsetProbe>("office");
    fx->bellA = std::make_unique<OnsetProbe>("bell_a");
    settle(500);

    // Memory the player adds, and the first (cold) start of the process.
    const long before = residentKiB();
    // Resident memory is sampled before the backend and player exist, after creating them, after
    // the first ring and after the extra rounds; each printed figure is relative to the first.
    fx->backend = sound::createEngineAudioBackend();
    fx->player = std::make_unique<sound::BellPlayer>(*fx->backend, fx->log);
    const long created = residentKiB();
    const double cold = ringOnce(Path::MediaWav, false);
    const long afterBell = residentKiB();
    // A positive SOUND_BENCH_ROUNDS sets the rounds; unset, zero or unreadable gives 5. Each round
    // rings three paths, so 5 rounds make 15 bells.
    const int rounds = qEnvironmentVariableIntValue("SOUND_BENCH_ROUNDS") > 0
                           ? qEnvironmentVariableIntValue("SOUND_BENCH_ROUNDS")
                           : 5;
    for (int i = 0; i < rounds; ++i) {
        ringOnce(Path::MediaMp3, false);
        ringOnce(Path::DedicatedWav, false);
        ringOnce(Path::WaveformWav, false);
    }
    const long afterMany = residentKiB();
    std::printf("cold start, media player path (WAV): %.0f ms\n", cold * 1000);
    std::printf("resident memory: %ld KiB before the player; +%ld KiB with the player created; "
                "+%ld KiB after its first bell; +%ld KiB after %d more bells\n",
                before, created - before, afterBell - before, afterMany - before, rounds * 3);
    // Flushed so that these lines come out before the benchmark library's output.
    std::fflush(stdout);

    registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The player goes before the backend it was built on by reference, and the probes go last.
    fx->player.reset();
    fx->backend.reset();
    fx->office.reset();
    fx->bellA.reset();
    return 0;
}
