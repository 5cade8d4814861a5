// SPDX-License-Identifier: GPL-3.0-or-later
// Zones of network speakers with the real service: a private snapserver (loopback, its own
// configuration) and two snapclients playing into two null sinks of the private sound server,
// beside this computer's default device; tintora-cli asks for an emergency tone, stop, status
// and the zones as an administrator would.
#include "core/bell_file.h"
#include "core/clock.h"
#include "onset_probe.h"
#include "program_process_fixture.h"
#include "shell/registry_store.h"
#include "shell/settings.h"
#include "snapcast_sandbox.h"
#include "sound/zones/zone_choices.h"
#include "sound_files.h"
#include "support/private_session_bus.h"

#include <QProcess>
#include <QTest>
#include <cmath>
#include <csignal>
#include <gtest/gtest.h>
#include <optional>

namespace tintora::test {
namespace {

using bench::OnsetProbe;
using Clock = std::chrono::steady_clock;

// The speakers' onsets are measured at the sinks' monitors by a reader thread, late by its
// delivery time and by more when this loaded machine schedules it late: the benchmark
// (bench/zones) gives the figures, typically well under 1 ms between the speakers and from the
// moment; one bell here must stay within these bounds.
constexpr double MostFromMoment = 20.0;
constexpr double MostBetweenSpeakers = 10.0;

class ZonesTest : public ProgramProcessTest {
protected:
    void SetUp() override {
        ProgramProcessTest::SetUp();
        ASSERT_EQ(bus.start(), "");
        ASSERT_EQ(snapcast.start({"bell_a", "bell_b"}), "");
        // Read on the private sound server, which the base has just started.
        office.emplace("office");
        speakerA.emplace("bell_a");
        speakerB.emplace("bell_b");
        Settings settings;
        SetDefaults(settings, appDir());
        settings.Zones = sound::zones::ZonesText({snapcast.zone()});
        RegistryStore store(dir / "config/Tintora/registry.reg", "HKEY_CURRENT_USER", true);
        store.load();
        ASSERT_TRUE(SaveSettings(settings, store));
        ASSERT_EQ(sound::zones::WriteZoneChoices(sound::zones::ZoneChoicesPath(bellFile()),
                                                 {{"Assembly", {"HALL"}}}),
                  0);
    }
    QProcessEnvironment busEnvironment() const {
        QProcessEnvironment env = environment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
            env.remove(QString::fromLatin1(name));
        }
        return env;
    }
    struct Result {
        int exitCode = -1;
        std::string out;
    };
    Result cli(const QStringList& arguments) {
        QProcess& process = start(QStringLiteral(TINTORA_CLI), arguments, busEnvironment());
        EXPECT_TRUE(process.waitForFinished(20000));
        return {process.exitCode(), process.readAllStandardOutput().toStdString()};
    }
    // A bell "Assembly" `secondsAhead` from now, the only one of the file, and its moment on the
    // steady clock the probes count in.
    Clock::time_point ringAssemblyIn(int secondsAhead) {
        const AlRec bell = bellIn(secondsAhead, "Assembly", tone);
        const std::string fresh = bellFile() + ".new";
        writeFile(fresh, BellFileText(tablesWith({bell})));
        std::filesystem::rename(fresh, bellFile());
        return Clock::now() +
               std::chrono::milliseconds(momentOf(bell) - toMillis(SystemClock().now()));
    }
    void arm() {
        for (OnsetProbe* probe : {&*office, &*speakerA, &*speakerB}) {
            probe->arm();
        }
    }
    static bool heard(const OnsetProbe& probe, int withinMs) {
        return QTest::qWaitFor([&] { return probe.heard(); }, withinMs);
    }
    static double msFrom(const OnsetProbe& probe, Clock::time_point reference) {
        return std::chrono::duration<double, std::milli>(probe.onset() - reference).count();
    }

    PrivateSessionBus bus;
    SnapcastSandbox snapcast{"HALL", 1000};
    SoundFiles sounds;
    const std::string tone = sounds.tone("assembly.wav", 0.3);
    std::optional<OnsetProbe> office;
    std::optional<OnsetProbe> speakerA;
    std::optional<OnsetProbe> speakerB;
};

TEST_F(ZonesTest, ABellSoundsOnItsSecondInBothSpeakersAndAnEmergencyToneAndStopReachThem) {
    ASSERT_EQ(sound::zones::WriteZoneChoices(sound::zones::ZoneChoicesPath(bellFile()),
                                             {{"Assembly", {"HALL", "ROOF"}}}),
              0);
    const Clock::time_point moment = ringAssemblyIn(8);
    start(QStringLiteral(TINTORA_SERVICE), {}, busEnvironment());
    ASSERT_TRUE(waitForLog("Zone HALL is reachable: bells ring in it")) << logText();
    arm();
    ASSERT_TRUE(heard(*office, 15000)) << logText();
    ASSERT_TRUE(heard(*speakerA, 3000)) << logText();
    ASSERT_TRUE(heard(*speakerB, 3000)) << logText();
    const double a = msFrom(*speakerA, moment);
    const double b = msFrom(*speakerB, moment);
    std::printf("onsets from the moment: speaker A %+.2f ms, B %+.2f ms, local %+.2f ms\n", a, b,
                msFrom(*office, moment));
    EXPECT_LE(std::abs(a), MostFromMoment);
    EXPECT_LE(std::abs(b), MostFromMoment);
    EXPECT_LE(std::abs(a - b), MostBetweenSpeakers);
    EXPECT_TRUE(waitForLog("Missed scheduled event - Assembly: zone ROOF is not set up", 1, 3000))
        << "a zone named beside the bell file that is not set up";

    QTest::qWait(1000); // the bell has ended everywhere
    arm();
    ASSERT_EQ(cli({QStringLiteral("emergency"), QStringLiteral("lockdown")}).exitCode, 0);
    EXPECT_TRUE(heard(*speakerA, 3000)) << "an emergency tone sounds in every zone";
    EXPECT_TRUE(heard(*speakerB, 3000));
    EXPECT_TRUE(heard(*office, 3000));
    ASSERT_EQ(cli({QStringLiteral("stop")}).exitCode, 0);
    QTest::qWait(1000 + 300); // the stream buffer and the feed's lead
    arm();
    QTest::qWait(1000);
    EXPECT_FALSE(speakerA->heard()) << "stop silences the zone within its buffer";
    EXPECT_FALSE(speakerB->heard());
}

TEST_F(ZonesTest, AnUnreachableZoneIsLoggedListedAndRingsAgainWhenItIsBack) {
    QProcess& service = start(QStringLiteral(TINTORA_SERVICE), {}, busEnvironment());
    ASSERT_TRUE(waitForLog("Zone HALL is reachable: bells ring in it")) << logText();
    Result zones = cli({QStringLiteral("zones")});
    EXPECT_EQ(zones.exitCode, 0);
    EXPECT_NE(zones.out.find("HALL\t127.0.0.1:" + std::to_string(snapcast.zone().sourcePort) +
                             "\tbuffer 1000 ms\treachable, 2 speakers"),
              std::string::npos)
        << zones.out;

    snapcast.killServer();
    ASSERT_TRUE(waitForLog("Zone HALL unreachable (")) << logText();
    ringAssemblyIn(4);
    arm();
    EXPECT_TRUE(heard(*office, 10000)) << "the bell still rings on this computer";
    EXPECT_TRUE(waitForLog("Missed scheduled event - Assembly: zone HALL unreachable (", 1, 5000))
        << logText();
    EXPECT_EQ(logCount("Zone HALL unreachable ("), 1u) << "once per failure";
    const Result status = cli({QStringLiteral("status")});
    EXPECT_NE(status.out.find("Unreachable zones:\n  HALL: control port 127.0.0.1:"),
              std::string::npos)
        << status.out;
    zones = cli({QStringLiteral("zones")});
    EXPECT_EQ(zones.exitCode, 1);
    EXPECT_NE(zones.out.find("\tunreachable: control port"), std::string::npos) << zones.out;

    ASSERT_EQ(snapcast.startServer(), "");
    snapcast.restartClients();
    ASSERT_TRUE(snapcast.waitForSpeakers(2, 20)) << snapcast.logs();
    ASSERT_TRUE(waitForLog("Zone HALL is reachable again")) << logText();
    QTest::qWait(1500); // the speakers settle on the fresh stream
    ringAssemblyIn(4);
    arm();
    EXPECT_TRUE(heard(*speakerA, 10000)) << "the next bell rings in the zone again";
    EXPECT_TRUE(heard(*speakerB, 3000));
    EXPECT_EQ(logCount("Missed scheduled event - Assembly"), 1u) << logText();

    // The service held up longer than its feed's lead: the server stamps afresh, and the next
    // bell still leaves both speakers on its moment.
    QTest::qWait(1500);
    ::kill(static_cast<pid_t>(service.processId()), SIGSTOP);
    QTest::qWait(400);
    ::kill(static_cast<pid_t>(service.processId()), SIGCONT);
    const Clock::time_point moment = ringAssemblyIn(4);
    arm();
    ASSERT_TRUE(heard(*speakerA, 10000));
    ASSERT_TRUE(heard(*speakerB, 3000));
    std::printf("after a stall: speaker A %+.2f ms, B %+.2f ms\n", msFrom(*speakerA, moment),
                msFrom(*speakerB, moment));
    EXPECT_LE(std::abs(msFrom(*speakerA, moment)), MostFromMoment);
    EXPECT_LE(std::abs(msFrom(*speakerB, moment)), MostFromMoment);
}

} // namespace
} // namespace tintora::test
