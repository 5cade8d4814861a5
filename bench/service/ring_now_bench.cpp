// SPDX-License-Identifier: GPL-3.0-or-later
// Ring now through the background service: from the request to the first audible sample at the
// sink, asked by tintora-cli (a process started per request, as a script does) and by a direct
// call on the session bus (as a desktop tool does). Private session bus and sound server
// (TINTORA_SOUND_SERVER: pulseaudio or pipewire); the service and the CLI from the build.
#include "audio_sandbox.h"
#include "bench_measures.h"
#include "onset_probe.h"
#include "runtime/bells_control.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using tintora::bench::Clock;
using tintora::bench::ms;
using tintora::bench::OnsetProbe;
using tintora::bench::Stats;
using tintora::bench::stats;
using tintora::bench::waitFor;
using namespace std::chrono_literals;

} // namespace

int main(int argc, char** argv) {
    using tintora::test::AudioSandbox;
    // Only the exact value pipewire selects PipeWire; any other value, or none, gives PulseAudio.
    const bool pipewire = qgetenv("TINTORA_SOUND_SERVER") == "pipewire";
    AudioSandbox sandbox(pipewire ? AudioSandbox::Server::PipeWire
                                  : AudioSandbox::Server::PulseAudio);
    if (const std::string problem = sandbox.start(); !problem.empty()) {
        std::fprintf(stderr, "The private sound server did not start: %s\n", problem.c_str());
        return 1;
    }
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QProcess bus;
    // A private session bus: --print-address=1 writes its address to standard output, and the
    // first line is read once it is ready, within 10 s.
    bus.start(QStringLiteral("dbus-daemon"),
              {QStringLiteral("--session"), QStringLiteral("--nofork"),
               QStringLiteral("--print-address=1")});
    if (!bus.waitForReadyRead(10000)) {
        std::fprintf(stderr, "dbus-daemon did not start\n");
        return 1;
    }
    const QString address = QString::fromUtf8(bus.readLine()).trimmed();
    // Set in this process before sessionBus() is first used below, so the bench connects to the
    // private bus, and before the environment is copied, so the service and each CLI inherit it.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The service and the CLI keep their app, configuration and data files inside the temporary
    // directory.
    env.insert(QStringLiteral("TINTORA_APPDIR"), dir.filePath(QStringLiteral("app")) + "/");
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    QDir(dir.path()).mkpath(QStringLiteral("run"));
    // The runtime directory is readable, writable and searchable by its owner only.
    QFile::setPermissions(dir.filePath(QStringLiteral("run")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("run")));
    env.remove(QStringLiteral("DISPLAY"));

    const QString tone = dir.filePath(QStringLiteral("tone.wav"));
    // sox makes a 0.2 s, 440 Hz sine at half volume, stereo 48 kHz 16-bit, which every request
    // rings.
    QProcess::execute(QStringLiteral("sox"), {"-n", "-r", "48000", "-c", "2", "-b", "16", tone,
                                              "synth", "0.2", "sine", "440", "vol", "0.5"});
    QProcess service;
    service.setProcessEnvironment(env);
    service.start(QStringLiteral(TINTORA_SERVICE), {});
    QDBusConnection session = QDBusConnection::sessionBus();
    // Polls for up to 10 s until the service's bus name is registered; only then can requests
    // reach it.
    if (!waitFor(
            [&] {
                return session.interface()
                    ->isServiceRegistered(QString::fromLatin1(tintora::BellsBusName))
                    .value();
            },
            10s)) {
        std::fprintf(stderr, "The service did not offer its control interface\n");
        return 1;
    }
    OnsetProbe office("office");
    // A predicate that is never true just runs the event loop for one second before measuring
    // starts.
    waitFor([] { return false; }, 1000ms);

    // At least 30 rounds; an unset, invalid or smaller RING_NOW_BENCH_ROUNDS gives 30.
    const int rounds = std::max(30, qEnvironmentVariableIntValue("RING_NOW_BENCH_ROUNDS"));
    std::vector<double> byCli, byBus;
    for (int i = 0; i < rounds; ++i) {
        office.arm();
        // The clock starts before the CLI process is launched, so its start-up counts in the time.
        Clock::time_point asked = Clock::now();
        QProcess cli;
        cli.setProcessEnvironment(env);
        cli.start(QStringLiteral(TINTORA_CLI), {QStringLiteral("ring"), tone});
        waitFor([&] { return office.heard(); }, 3s);
        // Gives the CLI up to 5 s to exit before the round goes on.
        cli.waitForFinished(5000);
        // A round not heard within 3 s records NaN, which stats counts as unheard rather than as a
        // time.
        byCli.push_back(office.heard() ? ms(office.onset() - asked) : NAN);
        // The 400 ms pause outlasts the 0.2 s tone before the probe is armed again.
        waitFor([] { return false; }, 400ms);

        office.arm();
        asked = Clock::now();
        QDBusMessage call = QDBusMessage::createMethodCall(
            QString::fromLatin1(tintora::BellsBusName),
            QString::fromLatin1(tintora::BellsObjectPath),
            QString::fromLatin1(tintora::BellsInterface), QStringLiteral("RingNow"));
        call << tone << 0u << false;
        // asyncCall does not wait for the reply, so the time runs from sending the call to the
        // onset.
        session.asyncCall(call);
        waitFor([&] { return office.heard(); }, 3s);
        byBus.push_back(office.heard() ? ms(office.onset() - asked) : NAN);
        waitFor([] { return false; }, 400ms);
    }
    service.terminate();
    service.waitForFinished(10000);
    bus.terminate();
    bus.waitForFinished(5000);

    std::printf("server: %s, %d requests each\n",
                pipewire ? "PipeWire (pipewire-pulse)" : "PulseAudio", rounds);
    std::printf("%-40s %8s %8s %8s %8s\n", "ring now: request to sound (ms)", "p50", "p95", "max",
                "unheard");
    // One row per way of asking: median, 95th percentile, maximum and the number of unheard
    // requests.
    for (const auto& [name, values] : {std::pair{"tintora-cli ring (process per request)", byCli},
                                       std::pair{"RingNow on the session bus", byBus}}) {
        const Stats s = stats(values);
        std::printf("%-40s %8.1f %8.1f %8.1f %8ld\n", name, s.p50, s.p95, s.max, s.unheard);
    }
    return 0;
}
