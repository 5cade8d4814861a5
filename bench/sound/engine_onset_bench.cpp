// SPDX-License-Identifier: GPL-3.0-or-later
// Onset of the sound engine: from a bell's moment (or start request) to its first audible sample
// at a null sink's monitor, for starts placed on a moment with the stream opened ahead, starts as
// soon as possible, and the first start of the process; and the resident memory after 100 plays.
// Runs against a private sound server (TINTORA_SOUND_SERVER: pulseaudio or pipewire).
#include "audio_sandbox.h"
#include "sound/engine/decoded_sound.h"
#include "sound/engine/sound_server.h"
#include "sound/engine/sound_stream.h"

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
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int SilenceThreshold = 33; // -60 dB
constexpr int MonitorRate = 48000;

// Reads a sink's monitor on a thread of its own and notes when the first audible sample after
// arm() was played. The null sink renders each block of its monitor when the block's first
// sample is due, so a sample plays its offset within the block after the block arrives: the
// estimate is that arrival plus the offset, late by the delivery time only (and by more when the
// reader falls behind and several blocks arrive in one read).
class OnsetProbe {
public:
    explicit OnsetProbe(const std::string& sink) {
        int fds[2];
        if (pipe(fds) != 0) {
            std::abort();
        }
        pid_ = fork();
        if (pid_ == 0) {
            dup2(fds[1], STDOUT_FILENO);
            close(fds[0]);
            const std::string device = sink + ".monitor";
            execlp("parec", "parec", "-d", device.c_str(), "--raw", "--format=s16le",
                   "--rate=48000", "--channels=2", "--latency-msec=5", nullptr);
            _exit(127);
        }
        close(fds[1]);
        fd_ = fds[0];
        reader_ = std::thread([this] { read(); });
    }
    ~OnsetProbe() {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        reader_.join();
        close(fd_);
    }
    void arm() {
        onset_ = Clock::time_point::min();
        armed_ = true;
    }
    bool heard() const { return !armed_; }
    Clock::time_point onset() const { return onset_; }

private:
    void read() {
        std::vector<std::int16_t> block(4096);
        for (;;) {
            const ssize_t got = ::read(fd_, block.data(), block.size() * 2);
            const Clock::time_point arrived = Clock::now();
            if (got <= 0) {
                return;
            }
            if (!armed_) {
                continue;
            }
            const auto samples = static_cast<std::size_t>(got) / 2;
            for (std::size_t i = 0; i < samples; ++i) {
                if (std::abs(int{block[i]}) > SilenceThreshold) {
                    const auto framesBefore = static_cast<double>(i / 2);
                    onset_ =
                        arrived + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(framesBefore / MonitorRate));
                    armed_ = false;
                    break;
                }
            }
        }
    }

    pid_t pid_ = -1;
    int fd_ = -1;
    std::thread reader_;
    std::atomic<bool> armed_{false};
    std::atomic<Clock::time_point> onset_{Clock::time_point::min()};
};

bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() > end) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Stats {
    double p50, p95, max, min;
};

Stats stats(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const auto at = [&](double q) {
        return values[static_cast<std::size_t>(std::ceil(q * values.size())) - 1];
    };
    return {at(0.5), at(0.95), values.back(), values.front()};
}

long residentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

std::shared_ptr<const DecodedSound> decode(const std::string& path) {
    DecodeResult result = decodeSoundFile(path);
    if (const auto* reason = std::get_if<std::string>(&result)) {
        std::fprintf(stderr, "%s\n", reason->c_str());
        std::exit(1);
    }
    return std::get<std::shared_ptr<const DecodedSound>>(result);
}

// Plays `sound` on `sink` starting at `moment` (min: as soon as possible) with the stream opened
// `ahead` before; returns the onset less the moment (or less the request), or NaN when unheard.
double ring(SoundServer& server, OnsetProbe& probe, const std::string& path,
            const std::string& sink, Clock::duration ahead) {
    bool done = false;
    probe.arm();
    const Clock::time_point request = Clock::now();
    const auto sound = decode(path);
    SoundStream stream(server, sound, sink,
                       {[&] { done = true; },
                        [&](const std::string& reason) {
                            std::fprintf(stderr, "failed: %s\n", reason.c_str());
                            done = true;
                        }});
    Clock::time_point reference = request;
    if (ahead > 0s) {
        waitFor([] { return false; }, std::chrono::duration_cast<std::chrono::milliseconds>(ahead));
        reference = Clock::now() + 500ms;
        stream.startAt(reference, PlayLength::once());
    } else {
        stream.startNow(PlayLength::once());
    }
    const bool heard = waitFor([&] { return probe.heard(); }, 5s);
    waitFor([&] { return done; }, 5s);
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
    SoundServer server;
    const double first = ring(server, office, tone, "", 0s);

    std::vector<double> scheduled, asap;
    for (int i = 0; i < starts; ++i) {
        scheduled.push_back(
            ring(server, i % 2 == 0 ? bell : office, tone, i % 2 == 0 ? "bell_a" : "", 1500ms));
        asap.push_back(ring(server, office, tone, "", 0s));
        if (qEnvironmentVariableIsSet("ENGINE_BENCH_VERBOSE")) {
            std::fprintf(stderr,
                         "start %d: scheduled on %s %+.1f ms, as soon as possible %.1f ms\n", i,
                         i % 2 == 0 ? "bell_a" : "office", scheduled.back(), asap.back());
        }
    }
    for (int i = 2 * starts; i < 100; ++i) {
        ring(server, office, tone, "", 0s);
    }
    const long after = residentKiB();

    const auto unheard = [](const std::vector<double>& v) {
        return std::count_if(v.begin(), v.end(), [](double x) { return std::isnan(x); });
    };
    const auto heardOnly = [](std::vector<double> v) {
        v.erase(std::remove_if(v.begin(), v.end(), [](double x) { return std::isnan(x); }),
                v.end());
        return v;
    };
    const Stats placed = stats(heardOnly(scheduled));
    const Stats soon = stats(heardOnly(asap));
    std::printf("server: %s, %d starts each\n",
                pipewire ? "PipeWire (pipewire-pulse)" : "PulseAudio", starts);
    std::printf("%-44s %8s %8s %8s %8s %8s\n", "measure (ms)", "p50", "p95", "max", "min",
                "unheard");
    std::printf("%-44s %8.1f %8.1f %8.1f %8.1f %8ld\n",
                "scheduled, opened 1.5 s ahead: onset-moment", placed.p50, placed.p95, placed.max,
                placed.min, unheard(scheduled));
    std::printf("%-44s %8.1f %8.1f %8.1f %8.1f %8ld\n", "as soon as possible: onset-request",
                soon.p50, soon.p95, soon.max, soon.min, unheard(asap));
    std::printf("%-44s %8.1f\n", "first start of the process: onset-request", first);
    std::printf("resident memory: %ld KiB before the engine, %ld KiB after 100 plays (+%ld KiB)\n",
                before, after, after - before);
    return unheard(scheduled) + unheard(asap) == 0 && !std::isnan(first) ? 0 : 1;
}
