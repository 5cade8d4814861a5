// SPDX-License-Identifier: GPL-3.0-or-later
// The background service as a separate process with no display, on a private sound server, beside
// an offscreen window: who rings, what is heard, and the hand-over between the two.
#include "core/bell_file.h"
#include "core/clock.h"
#include "core/schedule_test_support.h"
#include "program_process_fixture.h"
#include "shell/log_writer.h"
#include "shell/registry_store.h"
#include "shell/settings.h"
#include "sink_recorder.h"
#include "sound_files.h"
#include "support/logind_stand_in.h"

#include <QProcess>
#include <QTest>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace tintora::test {
namespace {

const std::string Playing = "Playing scheduled event - Sound File: ";

class ServiceTest : public ProgramProcessTest {
protected:
    // The service, with no display of any kind.
    QProcess& startService() {
        QProcessEnvironment env = environment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
            env.remove(QString::fromLatin1(name));
        }
        return start(QStringLiteral(TINTORA_SERVICE), {}, env);
    }
    QProcess& startWindow() {
        QProcessEnvironment env = environment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return start(QStringLiteral(TINTORA_PROGRAM), {}, env);
    }
    bool terminate(QProcess& process) {
        ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
        return process.waitForFinished(20000) && process.exitStatus() == QProcess::NormalExit &&
               process.exitCode() == 0;
    }
    struct Status {
        int exitCode = -1;
        std::string out;
    };
    Status status() {
        QProcess& cli =
            start(QStringLiteral(TINTORA_CLI), {QStringLiteral("status")}, environment());
        cli.waitForFinished(20000);
        return {cli.exitCode(), cli.readAllStandardOutput().toStdString()};
    }

    // Stored as the window stores its settings.
    void storeSettings(const std::function<void(Settings&)>& change) {
        Settings settings;
        SetDefaults(settings, appDir());
        change(settings);
        RegistryStore store(dir / "config/Tintora/registry.reg", "HKEY_CURRENT_USER", true);
        store.load();
        ASSERT_TRUE(SaveSettings(settings, store));
    }
    // Replaced as the window writes it: a new file renamed over the old one.
    void writeBells(std::vector<AlRec> bells) {
        writeFile(bellFile() + ".new", BellFileText(tablesWith(std::move(bells))));
        std::filesystem::rename(bellFile() + ".new", bellFile());
    }

    SoundFiles sounds;
};

TEST_F(ServiceTest, RingsWithNoDisplayAlsoABellAddedWhileItRuns) {
    const AlRec first = bellIn(5, "First", sounds.tone("first.wav", 0.5));
    writeBells({first});
    SinkRecorder office("office");
    office.start();
    QProcess& service = startService();
    ASSERT_TRUE(waitForLog("Background service started"));

    const Status ringing = status();
    EXPECT_EQ(ringing.exitCode, 0);
    EXPECT_NE(ringing.out.find("Bells rung by: the background service (pid " +
                               std::to_string(service.processId()) + ")"),
              std::string::npos)
        << ringing.out;
    EXPECT_NE(ringing.out.find("First"), std::string::npos) << ringing.out;

    ASSERT_TRUE(waitForLog(Playing + first.mu.wavfile));
    const AlRec added = bellIn(3, "Added", sounds.tone("added.wav", 0.5));
    writeBells({first, added});
    ASSERT_TRUE(waitForLog(Playing + added.mu.wavfile));
    QTest::qWait(1500);
    EXPECT_EQ(office.finish().bursts(), 2);
    EXPECT_GE(*loggedMillis(Playing + first.mu.wavfile), momentOf(first));
    EXPECT_GE(*loggedMillis(Playing + added.mu.wavfile), momentOf(added));
    EXPECT_NE(status().out.find("added.wav  sounded"), std::string::npos);

    EXPECT_TRUE(terminate(service));
    EXPECT_NE(logText().find("Message: Exiting Tintora\r\n"), std::string::npos);
    EXPECT_NE(logText().find("Message: Tintora logging shutting down\r\n"), std::string::npos);
    const Status nobody = status();
    EXPECT_EQ(nobody.exitCode, 1);
    EXPECT_NE(nobody.out.find("Bells rung by: nobody"), std::string::npos) << nobody.out;
}

TEST_F(ServiceTest, SettingsChangedWhileItRunsChooseTheSoundCardOfTheNextBell) {
    const AlRec bell = bellIn(6, "Dedicated", sounds.tone("dedicated.wav", 0.5));
    writeBells({bell});
    startService();
    ASSERT_TRUE(waitForLog("Background service started"));
    // As the window's Sound Card Options store a dedicated card.
    storeSettings([](Settings& settings) {
        settings.DedicatedSound = true;
        settings.SoundDeviceName = "Bell Speakers---bell_a";
    });
    SinkRecorder bellA("bell_a");
    SinkRecorder office("office");
    bellA.start();
    office.start();
    ASSERT_TRUE(waitForLog(Playing + bell.mu.wavfile));
    QTest::qWait(1500);
    EXPECT_GT(bellA.finish().audibleSeconds(), 0.3) << logText();
    EXPECT_TRUE(office.finish().silent());
}

// The second is started as units written for earlier versions start it: the window's program
// hands over to the service program.
TEST_F(ServiceTest, ASecondServiceForTheSameFolderEndsAtOnce) {
    writeBells({});
    QProcess& first = startService();
    ASSERT_TRUE(waitForLog("Background service started"));
    QProcessEnvironment env = environment();
    env.remove(QStringLiteral("DISPLAY"));
    QProcess& second = start(QStringLiteral(TINTORA_PROGRAM), {QStringLiteral("--service")}, env);
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_NE(second.readAllStandardError().toStdString().find(
                  "tintora-service: a background service (pid " +
                  std::to_string(first.processId()) + ") already rings the bells of " + bellFile()),
              std::string::npos);
    EXPECT_EQ(logCount("Background service started"), 1u);
    EXPECT_EQ(first.state(), QProcess::Running);
}

TEST_F(ServiceTest, AnUnreadableBellFileLeavesItRunningUntilTheFileCanBeRead) {
    std::filesystem::create_directories(bellFile()); // a folder cannot be read as a file
    QProcess& service = startService();
    ASSERT_TRUE(waitForLog("Bell file " + bellFile() + " cannot be read"));
    QTest::qWait(1500);
    ASSERT_EQ(service.state(), QProcess::Running);

    std::filesystem::remove(bellFile());
    const AlRec bell = bellIn(3, "Later", sounds.tone("later.wav", 0.5));
    writeBells({bell});
    EXPECT_TRUE(waitForLog(Playing + bell.mu.wavfile));
}

// The service and a window on one bell file; each ends near a bell while the other runs. Every
// bell must be logged and heard once, and the next ringer must take over within two seconds.
// The service ends on a bell's moment (it lets the bell finish but rings no more); the window
// ends half a second before one, so the service must ring it.
TEST_F(ServiceTest, TheServiceAndAWindowHandTheBellsOverWithoutLosingOrRepeatingOne) {
    const AlRec withBoth = bellIn(8, "Both", sounds.tone("both.wav", 0.4));
    const AlRec atServiceEnd = bellIn(12, "At service end", sounds.tone("service-end.wav", 0.4));
    const AlRec afterService = bellIn(15, "After service", sounds.tone("after-service.wav", 0.4));
    const AlRec atWindowEnd =
        bellIn(24, "Just after window end", sounds.tone("window-end.wav", 0.4));
    const AlRec afterWindow = bellIn(27, "After window", sounds.tone("after-window.wav", 0.4));
    const std::vector<AlRec> bells{withBoth, atServiceEnd, afterService, atWindowEnd, afterWindow};
    writeBells(bells);
    SinkRecorder office("office");
    office.start();

    QProcess& service = startService();
    ASSERT_TRUE(waitForLog("Background service started"));
    QProcess& window = startWindow();
    ASSERT_TRUE(waitForLog("Bells ring from the background service (pid"));
    EXPECT_NE(status().out.find("Bells rung by: the background service"), std::string::npos);
    ASSERT_TRUE(waitForLog(Playing + withBoth.mu.wavfile));

    std::vector<std::int64_t> gaps;
    // The service ends on the moment of a bell.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return toMillis(SystemClock().now()) >= momentOf(atServiceEnd); }, 15000));
    ASSERT_TRUE(terminate(service));
    ASSERT_TRUE(waitForLog("Bells ring from this window now", 1, 3000));
    gaps.push_back(*loggedMillis("Bells ring from this window now") -
                   *loggedMillis("Bells no longer ring from the background service"));
    const Status windowRings = status();
    EXPECT_EQ(windowRings.exitCode, 0);
    EXPECT_NE(windowRings.out.find("Bells rung by: a window (pid " +
                                   std::to_string(window.processId()) + ")"),
              std::string::npos)
        << windowRings.out;
    ASSERT_TRUE(waitForLog(Playing + afterService.mu.wavfile));

    // A new service waits; the window ends just before a bell.
    startService();
    ASSERT_TRUE(waitForLog("Background service started", 2));
    ASSERT_TRUE(waitForLog("Bells ring from a window (pid"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return toMillis(SystemClock().now()) >= momentOf(atWindowEnd) - 500; }, 15000));
    ASSERT_TRUE(terminate(window));
    ASSERT_TRUE(waitForLog("Bells ring from the background service now", 1, 3000));
    gaps.push_back(*loggedMillis("Bells ring from the background service now") -
                   *loggedMillis("Message: Exiting Tintora"));
    ASSERT_TRUE(waitForLog(Playing + afterWindow.mu.wavfile));
    QTest::qWait(1500);

    for (const AlRec& bell : bells) {
        EXPECT_EQ(logCount(Playing + bell.mu.wavfile), 1u) << bell.alname;
        EXPECT_GE(*loggedMillis(Playing + bell.mu.wavfile), momentOf(bell)) << bell.alname;
        EXPECT_LT(*loggedMillis(Playing + bell.mu.wavfile), momentOf(bell) + 2000) << bell.alname;
    }
    EXPECT_EQ(office.finish().bursts(), 5);
    for (const std::int64_t gap : gaps) {
        EXPECT_LT(gap, 2000);
    }
    const std::int64_t worst = *std::max_element(gaps.begin(), gaps.end());
    RecordProperty("worst_hand_over_gap_ms", static_cast<int>(worst));
    std::printf("hand-over gaps: %lld ms and %lld ms\n", static_cast<long long>(gaps[0]),
                static_cast<long long>(gaps[1]));
}

// The service is killed a second before a bell and started again after it, as its unit restarts
// it: the bell rings late when that is within MissedBellLimit, and is logged missed otherwise;
// it is never lost without a line, and the bell rung before the restart does not ring again.
TEST_F(ServiceTest, ABellDueWhileTheServiceWasDownRingsLateOrIsLoggedMissed) {
    const struct {
        int missedBellLimit;
        int downAfterMs; // how long after the bell's moment the service starts again
        bool rings;
    } cases[] = {{300, 1000, true}, {1, 2500, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("limit " + std::to_string(c.missedBellLimit) + " s");
        storeSettings([&](Settings& settings) { settings.MissedBellLimit = c.missedBellLimit; });
        const std::string tag = std::to_string(c.missedBellLimit);
        const AlRec before = bellIn(4, "Before " + tag, sounds.tone("before" + tag + ".wav", 0.3));
        const AlRec down = bellIn(8, "Down " + tag, sounds.tone("down" + tag + ".wav", 0.3));
        writeBells({before, down});
        const std::size_t started = logCount("Background service started");
        QProcess& first = startService();
        ASSERT_TRUE(waitForLog("Background service started", started + 1));
        ASSERT_TRUE(waitForLog(Playing + before.mu.wavfile));

        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return toMillis(SystemClock().now()) >= momentOf(down) - 1000; }, 15000));
        first.kill();
        ASSERT_TRUE(first.waitForFinished(5000));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return toMillis(SystemClock().now()) >= momentOf(down) + c.downAfterMs; },
            15000));
        QProcess& again = startService();
        ASSERT_TRUE(waitForLog("Background service started", started + 2));
        const std::string missed = "Missed scheduled event - " + down.alname + ": ";
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return logCount(Playing + down.mu.wavfile) + logCount(missed) > 0; }, 5000))
            << logText();
        QTest::qWait(1500);
        EXPECT_EQ(logCount(Playing + before.mu.wavfile), 1u);
        EXPECT_EQ(logCount(Playing + down.mu.wavfile), c.rings ? 1u : 0u) << logText();
        EXPECT_EQ(logCount(missed), c.rings ? 0u : 1u) << logText();
        EXPECT_TRUE(terminate(again));
    }
}

// The sound server hangs (stopped) for several bells and then goes on, on the default device and
// on a dedicated one. The trigger goes on regardless: each bell is handed over on its second,
// each one that is not heard has its own line, and the bells after the hang are heard, once each.
TEST_F(ServiceTest, AHungSoundServerHoldsUpNoBellAndEachUnheardBellHasItsLine) {
    const char* sandbox = std::getenv("AUDIO_SANDBOX_DIR");
    ASSERT_NE(sandbox, nullptr);
    const pid_t server = std::stoi(readFile(std::string(sandbox) + "/pid"));
    for (const bool dedicated : {false, true}) {
        SCOPED_TRACE(dedicated ? "dedicated device" : "default device");
        storeSettings([&](Settings& settings) {
            settings.DedicatedSound = dedicated;
            settings.SoundDeviceName = dedicated ? "Bell Speakers---bell_a" : "";
        });
        const std::string tag = dedicated ? "dedicated-" : "default-";
        auto bell = [&](int secondsAhead, const std::string& name) {
            return bellIn(secondsAhead, tag + name, sounds.tone(tag + name + ".wav", 0.3));
        };
        const std::vector<AlRec> heard{bell(5, "before"), bell(17, "after"), bell(19, "later")};
        const std::vector<AlRec> unheard{bell(7, "during0"), bell(9, "during1"),
                                         bell(11, "during2")};
        std::vector<AlRec> bells = heard;
        bells.insert(bells.end(), unheard.begin(), unheard.end());
        writeBells(bells);
        SinkRecorder speakers(dedicated ? "bell_a" : "office");
        speakers.start();
        const std::size_t started = logCount("Background service started");
        QProcess& service = startService();
        ASSERT_TRUE(waitForLog("Background service started", started + 1));

        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return toMillis(SystemClock().now()) >= momentOf(heard[0]) + 1000; }, 15000));
        ASSERT_EQ(::kill(server, SIGSTOP), 0);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return toMillis(SystemClock().now()) >= momentOf(unheard.back()) + 4000; },
            15000));
        ::kill(server, SIGCONT);
        ASSERT_TRUE(waitForLog(Playing + heard.back().mu.wavfile));
        QTest::qWait(1500);
        EXPECT_EQ(service.state(), QProcess::Running);

        for (const AlRec& each : bells) {
            SCOPED_TRACE(each.alname);
            EXPECT_EQ(logCount(Playing + each.mu.wavfile), 1u);
            const std::int64_t handedOver = loggedMillis(Playing + each.mu.wavfile).value_or(0);
            EXPECT_GE(handedOver, momentOf(each));
            EXPECT_LT(handedOver, momentOf(each) + 1000) << logText();
        }
        for (const AlRec& each : unheard) {
            EXPECT_EQ(logCount("Missed scheduled event - " + each.alname + ": sound failure: "), 1u)
                << logText();
        }
        for (const AlRec& each : heard) {
            EXPECT_EQ(logCount("Missed scheduled event - " + each.alname + ":"), 0u) << logText();
        }
        EXPECT_EQ(speakers.finish().bursts(), 3);
        EXPECT_TRUE(terminate(service));
    }
}

// In a program folder anybody can write to, others may plant links where the locks once lay
// (tnfile.ini.ringer, tnfile.ini.service): the locks live in the user's runtime folder, so the
// service and a window still ring each bell once between them, and a second service still ends.
TEST_F(ServiceTest, LinksPlantedInAFolderOthersCanWriteToMakeNoSecondRinger) {
    std::filesystem::create_directories(dir / "elsewhere");
    ::chmod(appDir().c_str(), 01777);
    for (const char* planted : {".ringer", ".service"}) {
        std::filesystem::create_symlink(dir / "elsewhere/missing", bellFile() + planted);
    }
    const AlRec bell = bellIn(7, "Once", sounds.tone("once.wav", 0.4));
    writeBells({bell});
    SinkRecorder office("office");
    office.start();
    QProcess& service = startService();
    ASSERT_TRUE(waitForLog("Background service started"));
    startWindow();
    ASSERT_TRUE(waitForLog("Bells ring from the background service (pid"));
    QProcessEnvironment env = environment();
    env.remove(QStringLiteral("DISPLAY"));
    QProcess& second = start(QStringLiteral(TINTORA_SERVICE), {}, env);
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_NE(status().out.find("Bells rung by: the background service (pid " +
                                std::to_string(service.processId()) + ")"),
              std::string::npos);

    ASSERT_TRUE(waitForLog(Playing + bell.mu.wavfile));
    QTest::qWait(1500);
    EXPECT_EQ(logCount(Playing + bell.mu.wavfile), 1u) << logText();
    EXPECT_EQ(office.finish().bursts(), 1);
}

// A runtime folder that is a link (anybody might have made it) is no place for the locks: the
// service rings nothing, logs why, and status says so.
TEST_F(ServiceTest, WithoutASafeRuntimeFolderTheServiceRefusesToRingAndSaysWhy) {
    std::filesystem::create_directory_symlink(dir / "run", dir / "run-link");
    QProcessEnvironment env = environment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(dir / "run-link"));
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        env.remove(QString::fromLatin1(name));
    }
    const AlRec bell = bellIn(4, "Refused", sounds.tone("refused.wav", 0.4));
    writeBells({bell});
    start(QStringLiteral(TINTORA_SERVICE), {}, env);
    const std::string why = "the folder " + (dir / "run-link") + " cannot be used: it is a link";
    ASSERT_TRUE(waitForLog("Bells do not ring from this program: " + why)) << logText();

    QProcess& cli = start(QStringLiteral(TINTORA_CLI), {QStringLiteral("status")}, env);
    ASSERT_TRUE(cli.waitForFinished(20000));
    EXPECT_EQ(cli.exitCode(), 1);
    EXPECT_NE(cli.readAllStandardOutput().toStdString().find(
                  "Bells rung by: nobody: bells do not ring from any program of this user: " + why),
              std::string::npos);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return toMillis(SystemClock().now()) >= momentOf(bell) + 1500; }, 15000));
    EXPECT_EQ(logCount(Playing + bell.mu.wavfile), 0u) << logText();
}

// A private bus with a stand-in for logind, as the service's system bus.
class ServiceAsleep : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        ASSERT_EQ(logind.start(), "");
    }
    void announce(bool sleeping) { ASSERT_TRUE(logind.announce(sleeping)); }

    LogindStandIn logind;
};

TEST_F(ServiceAsleep, AfterAResumeItChecksAtOnceAndLogsTheBellItSleptThrough) {
    storeSettings([](Settings& settings) { settings.MissedBellLimit = 1; });
    const AlRec bell = bellIn(6, "Slept through", sounds.tone("slept.wav", 0.5));
    writeBells({bell});
    QProcessEnvironment env = environment();
    env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), logind.address());
    QProcess& service = start(QStringLiteral(TINTORA_SERVICE), {}, env);
    ASSERT_TRUE(waitForLog("Background service started"));

    announce(true);
    ASSERT_TRUE(waitForLog("The computer is going to sleep"));
    // Asleep: the process runs no more until the bell is well past.
    ::kill(static_cast<pid_t>(service.processId()), SIGSTOP);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return toMillis(SystemClock().now()) >= momentOf(bell) + 3000; }, 15000));
    announce(false);
    ::kill(static_cast<pid_t>(service.processId()), SIGCONT);

    ASSERT_TRUE(waitForLog("Resumed from sleep", 1, 5000));
    ASSERT_TRUE(waitForLog("Missed scheduled event - Slept through: ", 1, 5000)) << logText();
    EXPECT_EQ(logCount(Playing + bell.mu.wavfile), 0u);
}

// The service's own clock is set forward a minute (through libfaketime); the machine's is not.
TEST_F(ServiceTest, AfterAStepOfTheClockItLogsTheBellsTheStepSkipped) {
    const char* const faketime = "/usr/lib/x86_64-linux-gnu/faketime/libfaketimeMT.so.1";
    ASSERT_TRUE(std::filesystem::exists(faketime)) << "libfaketime is missing (package faketime)";
    storeSettings([](Settings& settings) { settings.MissedBellLimit = 1; });
    const AlRec bell = bellIn(30, "Skipped", sounds.tone("skipped.wav", 0.5));
    writeBells({bell});
    const std::string offset = dir / "clock-offset";
    writeFile(offset, "+0\n");
    QProcessEnvironment env = environment();
    env.insert(QStringLiteral("LD_PRELOAD"), QString::fromLatin1(faketime));
    env.insert(QStringLiteral("FAKETIME_TIMESTAMP_FILE"), QString::fromStdString(offset));
    env.insert(QStringLiteral("FAKETIME_NO_CACHE"), QStringLiteral("1"));
    env.insert(QStringLiteral("FAKETIME_DONT_FAKE_MONOTONIC"), QStringLiteral("1"));
    start(QStringLiteral(TINTORA_SERVICE), {}, env);
    ASSERT_TRUE(waitForLog("Background service started"));

    writeFile(offset + ".new", "+60\n");
    std::filesystem::rename(offset + ".new", offset);

    ASSERT_TRUE(waitForLog("The clock was set forward by", 1, 5000)) << logText();
    ASSERT_TRUE(waitForLog("Missed scheduled event - Skipped: ", 1, 5000)) << logText();
    EXPECT_EQ(logCount(Playing + bell.mu.wavfile), 0u);
}

} // namespace
} // namespace tintora::test
