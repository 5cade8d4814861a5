// SPDX-License-Identifier: GPL-3.0-or-later
// Onset of scheduled bells in a zone of two Snapcast speakers beside this computer's device: for
// each bell, both speakers' first audible sample against the bell's moment, their difference, and
// the local device's onset in the same run. A private sound server, snapserver and two snapclients
// (--player pulse on two null sinks); ZONE_BENCH_BELLS sets the bells (at least 30),
// ZONE_BENCH_BUFFER_MS the stream buffer (default 1000), ZONE_BENCH_VERBOSE=1 prints each bell.
#include "audio_sandbox.h"
#include "bench_measures.h"
#include "core/clock.h"
#include "core/log_sink.h"
#include "onset_probe.h"
#include "snapcast_sandbox.h"
#include "sound/bell_player.h"
#include "sound/engine_audio_backend.h"
#include "sound/zones/zone_choices.h"
#include "sound/zones/zone_outputs.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using tintora::bench::ms;
using tintora::bench::OnsetProbe;
using tintora::bench::Stats;
using tintora::bench::stats;
using tintora::bench::waitFor;

// Drops only lines beginning with the scheduled-event text; all others go to stderr unchanged.
class StderrLog final : public tintora::LogSink {
public:
    void WriteLog(const std::string& text) override {
        if (text.rfind("Playing scheduled event", 0) != 0) {
            std::fprintf(stderr, "%s\n", text.c_str());
        }
    }
};

// One row under main's header: p50, p95, max and min in milliseconds, then the count of bells not
// heard.
void printRow(const char* name, const Stats& s) {
    std::printf("%-40s %8.2f %8.2f %8.2f %8.2f %8ld\n", name, s.p50, s.p95, s.max, s.min,
                s.unheard);
}

} // namespace

int main(int argc, char** argv) {
    tintora::test::AudioSandbox sandbox;
    if (const std::string problem = sandbox.start(); !problem.empty()) {
        std::fprintf(stderr, "The private sound server did not start: %s\n", problem.c_str());
        return 1;
    }
    QCoreApplication app(argc, argv);
    // Unset gives 1000; a value that is set but is not a number reads as 0.
    const int bufferMs = qEnvironmentVariableIsSet("ZONE_BENCH_BUFFER_MS")
                             ? qEnvironmentVariableIntValue("ZONE_BENCH_BUFFER_MS")
                             : 1000;
    // The zone HALL has two speakers, whose clients play on the null sinks bell_a and bell_b.
    tintora::test::SnapcastSandbox snapcast("HALL", bufferMs);
    if (const std::string problem = snapcast.start({"bell_a", "bell_b"}); !problem.empty()) {
        std::fprintf(stderr, "Snapcast did not start: %s\n", problem.c_str());
        return 1;
    }
    QTemporaryDir dir;
    const std::string tone = dir.filePath("tone.wav").toStdString();
    QProcess::execute("sox",
                      {"-n", "-r", "44100", "-c", "1", "-b", "16", QString::fromStdString(tone),
                       "synth", "0.3", "sine", "440", "vol", "0.5"});
    const std::string bellFile = dir.filePath("tnfile.ini").toStdString();
    // The zone choices send the bell named Bell to HALL, so ringing it reaches both speakers as
    // well as the local device.
    tintora::sound::zones::WriteZoneChoices(tintora::sound::zones::ZoneChoicesPath(bellFile),
                                            {{"Bell", {"HALL"}}});

    StderrLog log;
    tintora::sound::zones::ZoneOutputs zones(log);
    zones.apply(tintora::sound::zones::ZonesText({snapcast.zone()}), {}, bellFile, true);
    tintora::sound::BellPlayer player(tintora::sound::createEngineAudioBackend(), log);
    player.setExtraOutputs(&zones);
    OnsetProbe office("office");
    OnsetProbe speakerA("bell_a");
    OnsetProbe speakerB("bell_b");
    // Waits up to 10 s for every zone output to be reachable; the result is not checked, so the
    // run goes on either way.
    waitFor([&] { return zones.unreachable().empty(); }, 10s);
    waitFor([] { return false; }, 2s); // the clients settle on the fresh stream

    // Unset, unreadable or fewer than 30 all give 30.
    const int bells = std::max(30, qEnvironmentVariableIntValue("ZONE_BENCH_BELLS"));
    std::vector<double> a, b, step, local;
    for (int i = 0; i < bells; ++i) {
        tintora::RingingBell bell{1, {}, "Bell"};
        bell.sound.wavfile = tone;
        // All three probes are armed before the bell is scheduled, so no early sound is missed.
        for (OnsetProbe* probe : {&office, &speakerA, &speakerB}) {
            probe->arm();
        }
        // The player gets a moment 4.5 s ahead on the system clock, and the probes' steady clock
        // gets the same 4.5 s in reference. The two clocks are read one after the other, so
        // reference differs from the moment by the time between the reads.
        const tintora::TDateTime moment =
            tintora::fromMillis(tintora::toMillis(tintora::SystemClock().now()) + 4500);
        const Clock::time_point reference = Clock::now() + 4500ms;
        player.prepare(bell, moment);
        waitFor([&] { return Clock::now() >= reference; }, 6s);
        player.ring(bell);
        // Waits up to 3 s for all three probes to hear the bell; a probe that hears nothing gives
        // NaN below.
        waitFor([&] { return office.heard() && speakerA.heard() && speakerB.heard(); }, 3s);
        const auto onset = [&](const OnsetProbe& probe) {
            return probe.heard() ? ms(probe.onset() - reference) : NAN;
        };
        a.push_back(onset(speakerA));
        b.push_back(onset(speakerB));
        local.push_back(onset(office));
        // If either speaker was not heard, the difference is NaN as well.
        step.push_back(std::abs(a.back() - b.back()));
        // Any value, 0 included, turns on the per-bell lines.
        if (qEnvironmentVariableIsSet("ZONE_BENCH_VERBOSE")) {
            std::fprintf(stderr, "bell %d: speaker A %+.2f ms, B %+.2f ms, local %+.2f ms\n", i,
                         a.back(), b.back(), local.back());
        }
        // A 500 ms gap keeps each bell's tail out of the next bell's measurement.
        waitFor([] { return false; }, 500ms);
    }
    std::printf("zone HALL: snapserver/snapclient 0.26, buffer %d ms, %d scheduled bells\n",
                bufferMs, bells);
    std::printf("%-40s %8s %8s %8s %8s %8s\n", "measure (ms)", "p50", "p95", "max", "min",
                "unheard");
    printRow("speaker A: onset - moment", stats(a));
    printRow("speaker B: onset - moment", stats(b));
    printRow("|speaker A - speaker B|", stats(step));
    printRow("local device: onset - moment", stats(local));
    return 0;
}
