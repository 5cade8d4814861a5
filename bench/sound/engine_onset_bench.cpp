// SPDX-License-Identifier: GPL-3.0-or-later
// Onset of a bell through the player on the sound engine: from a bell's moment (or the Test Bell
// press) to its first audible sample at a null sink's monitor, for scheduled bells prepared ahead
// as the trigger prepares them, Test Bell, and the first bell of the process; and the resident
// memory after 100 bells. Runs against a private sound server (TINTORA_SOUND_SERVER: pulseaudio
// or pipewire).
#include "audio_sandbox.h"
#include "bench_measures.h"
#include "core/clock.h"
#include "core/log_sink.h"
#include "onset_probe.h"
#include "sound/bell_player.h"
#include "sound/engine_audio_backend.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace tintora::sound;
using tintora::sound::BellPlayer;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using tintora::bench::ms;
using tintora::bench::OnsetProbe;
using tintora::bench::Stats;
using tintora::bench::stats;
using tintora::bench::waitFor;

long residentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Every line after a bell's start line is a failure.
class StderrLog final : public tintora::LogSink {
public:
    void WriteLog(const std::string& text) override {
        if (text.rfind("Playing scheduled event", 0) != 0) {
            std::fprintf(stderr, "%s\n", text.c_str());
        }
    }
};

// Rings a bell of `path` on `device` ("": the default output): a scheduled one is prepared
// `ahead` of its moment as the trigger does and rung on the moment; otherwise it is a Test Bell.
// Returns the onset less the moment (or less the press), or NaN when unheard.
double ring(BellPlayer& player, OnsetProbe& probe, const std::string& path,
            const std::string& device, Clock::duration ahead) {
    player.applySettings({!device.empty(), device, 0});
    tintora::RingingBell bell{1, {}};
    bell.sound.wavfile = path;
    probe.arm();
    Clock::time_point reference = Clock::now();
    if (ahead > 0s) {
        const auto aheadMs = std::chrono::duration_cast<std::chrono::milliseconds>(ahead);
        const tintora::TDateTime moment =
            tintora::fromMillis(tintora::toMillis(tintora::SystemClock().now()) + aheadMs.count());
        reference = Clock::now() + aheadMs;
        player.prepare(bell, moment);
        waitFor([&] { return Clock::now() >= reference; }, aheadMs + 1s);
        player.ring(bell);
    } else {
        player.testBell(bell);
    }
    const bool heard = waitFor([&] { return probe.heard(); }, 5s);
    waitFor([&] { return player.state() == PlayerState::Idle && !player.timersActive(); }, 5s);
    return heard ? ms(probe.onset() - reference) : NAN;
}

} // namespace

int main(int argc, char** argv) {
    using tintora::test::AudioSandbox;
    const bool pipewire = qgetenv("TINTORA_SOUND_SERVER") == "pipewire";
    AudioSandbox sandbox(pipewire ? AudioSandbox::Server::PipeWire
                                  : AudioSandbox::Server::PulseAudio);
    const std::string problem = sandbox.start();
    if (!problem.empty()) {
        std::fprintf(stderr, "The private sound server did not start: %s\n", problem.c_str());
        return 1;
    }
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const std::string tone = dir.filePath("tone.wav").toStdString();
    QProcess::execute("sox",
                      {"-n", "-r", "48000", "-c", "2", "-b", "16", QString::fromStdString(tone),
                       "synth", "0.2", "sine", "440", "vol", "0.5"});
    const int starts = std::max(30, qEnvironmentVariableIntValue("ENGINE_BENCH_STARTS"));
    OnsetProbe office("office");
    OnsetProbe bell("bell_a");
    waitFor([] { return false; }, 1000ms);

    const long before = residentKiB();
    StderrLog log;
    BellPlayer player(createEngineAudioBackend(), log);
    const double first = ring(player, office, tone, "", 0s);

    // Bells prepared 5 s ahead, as the trigger prepares them, alternately on a dedicated card.
    const std::string card = "Bell Speakers---bell_a";
    std::vector<double> scheduled, asap;
    for (int i = 0; i < starts; ++i) {
        scheduled.push_back(
            ring(player, i % 2 == 0 ? bell : office, tone, i % 2 == 0 ? card : "", 5000ms));
        asap.push_back(ring(player, office, tone, "", 0s));
        if (qEnvironmentVariableIsSet("ENGINE_BENCH_VERBOSE")) {
            std::fprintf(stderr, "bell %d: scheduled on %s %+.1f ms, Test Bell %.1f ms\n", i,
                         i % 2 == 0 ? "bell_a" : "office", scheduled.back(), asap.back());
        }
    }
    for (int i = 2 * starts; i < 100; ++i) {
        ring(player, office, tone, "", 0s);
    }
    const long after = residentKiB();

    const Stats placed = stats(scheduled);
    const Stats soon = stats(asap);
    std::printf("server: %s, %d starts each\n",
                pipewire ? "PipeWire (pipewire-pulse)" : "PulseAudio", starts);
    std::printf("%-44s %8s %8s %8s %8s %8s\n", "measure (ms)", "p50", "p95", "max", "min",
                "unheard");
    std::printf("%-44s %8.1f %8.1f %8.1f %8.1f %8ld\n",
                "scheduled, prepared 5 s ahead: onset-moment", placed.p50, placed.p95, placed.max,
                placed.min, placed.unheard);
    std::printf("%-44s %8.1f %8.1f %8.1f %8.1f %8ld\n", "Test Bell: onset-press", soon.p50,
                soon.p95, soon.max, soon.min, soon.unheard);
    std::printf("%-44s %8.1f\n", "first bell of the process: onset-press", first);
    std::printf("resident memory: %ld KiB before the player, %ld KiB after 100 bells (+%ld KiB)\n",
                before, after, after - before);
    return placed.unheard + soon.unheard == 0 && !std::isnan(first) ? 0 : 1;
}
