// SPDX-License-Identifier: GPL-3.0-or-later
// The control interface on a private session bus, as tintora-cli and desktop tools use it, with
// the background service or a window ringing the bells on a private sound server.
#include "core/bell_file.h"
#include "core/clock.h"
#include "core/schedule_test_support.h"
#include "program_process_fixture.h"
#include "sink_recorder.h"
#include "sound_files.h"
#include "support/private_session_bus.h"

#include <QProcess>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace tintora::test {
namespace {

class ControlTest : public ProgramProcessTest {
protected:
    void SetUp() override {
        ProgramProcessTest::SetUp();
        ASSERT_EQ(bus.start(), "");
    }
    QProcessEnvironment busEnvironment() const {
        QProcessEnvironment env = environment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
        return env;
    }
    QProcess& startRinger(bool service) {
        QProcessEnvironment env = busEnvironment();
        if (service) {
            for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
                env.remove(QString::fromLatin1(name));
            }
            return start(QStringLiteral(TINTORA_SERVICE), {}, env);
        }
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return start(QStringLiteral(TINTORA_PROGRAM), {}, env);
    }
    struct Result {
        int exitCode = -1;
        std::string out;
        std::string err;
    };
    Result run(const QString& program, const QStringList& arguments) {
        QProcess& process = start(program, arguments, busEnvironment());
        EXPECT_TRUE(process.waitForFinished(20000));
        return {process.exitCode(), process.readAllStandardOutput().toStdString(),
                process.readAllStandardError().toStdString()};
    }
    Result cli(const QStringList& arguments) { return run(QStringLiteral(TINTORA_CLI), arguments); }

    // What the ringer says sounds, through the interface's Status, as a desktop tool reads it.
    std::string sounding() {
        return run(QStringLiteral("gdbus"),
                   {QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"),
                    QStringLiteral("org.tintora.Tintora.Bells"), QStringLiteral("--object-path"),
                    QStringLiteral("/org/tintora/Tintora/Bells"), QStringLiteral("--method"),
                    QStringLiteral("org.tintora.Tintora.Bells1.Status")})
            .out;
    }

    PrivateSessionBus bus;
    SoundFiles sounds;
};

TEST_F(ControlTest, WithNothingRingingEveryRequestSaysSo) {
    for (const QStringList& arguments :
         {QStringList{QStringLiteral("stop")},
          QStringList{QStringLiteral("emergency"), QStringLiteral("lockdown")}}) {
        const Result result = cli(arguments);
        EXPECT_EQ(result.exitCode, 3);
        EXPECT_NE(result.err.find("no program rings the bells of this user"), std::string::npos)
            << result.err;
    }
}

// Ring now, an emergency tone that silences a scheduled bell and refuses ring now, and stop:
// through the service and through a window that rings, as the command line asks.
TEST_F(ControlTest, RingNowEmergencyAndStopReachWhicheverProcessRings) {
    for (const bool service : {true, false}) {
        SCOPED_TRACE(service ? "service" : "window");
        const std::string tag = service ? "service-" : "window-";
        const std::size_t round = service ? 1 : 2; // the log lines of both rounds add up
        const std::string byHand = sounds.tone(tag + "by-hand.wav", 0.4);
        const AlRec scheduled =
            bellIn(9, tag + "scheduled", sounds.tone(tag + "scheduled.wav", 0.4));
        writeFile(bellFile(), BellFileText(tablesWith({scheduled})));
        SinkRecorder office("office");
        office.start();
        QProcess& ringer = startRinger(service);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return run(QStringLiteral("gdbus"),
                           {QStringLiteral("introspect"), QStringLiteral("--session"),
                            QStringLiteral("--dest"), QStringLiteral("org.tintora.Tintora.Bells"),
                            QStringLiteral("--object-path"),
                            QStringLiteral("/org/tintora/Tintora/Bells")})
                           .exitCode == 0;
            },
            20000))
            << logText();
        const Result introspected =
            run(QStringLiteral("gdbus"),
                {QStringLiteral("introspect"), QStringLiteral("--session"),
                 QStringLiteral("--dest"), QStringLiteral("org.tintora.Tintora.Bells"),
                 QStringLiteral("--object-path"), QStringLiteral("/org/tintora/Tintora/Bells")});
        for (const char* member : {"interface org.tintora.Tintora.Bells1", "RingNow(", "Stop(",
                                   "StartEmergency(", "Status(", "Reload("}) {
            EXPECT_NE(introspected.out.find(member), std::string::npos) << introspected.out;
        }
        // The ringer keeps a stream standing by in the emergency tones' format, so that a tone
        // asked for is heard at once.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return run(QStringLiteral("pactl"),
                           {QStringLiteral("list"), QStringLiteral("sink-inputs")})
                           .out.find("s16le 1ch 44100Hz") != std::string::npos;
            },
            5000));

        Result result = cli({QStringLiteral("ring"), QString::fromStdString(byHand)});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        ASSERT_TRUE(waitForLog("Bell rung by hand by tintora-cli (pid ", round));
        QTest::qWait(600); // heard to its end
        result = cli({QStringLiteral("ring"), QStringLiteral("no such bell")});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.err.find("No bell is named \"no such bell\""), std::string::npos)
            << result.err;
        result = cli({QStringLiteral("emergency"), QStringLiteral("fire")});
        EXPECT_EQ(result.exitCode, 1);

        // A bell rung by hand for a minute sounds; the emergency tone cuts it.
        result = cli({QStringLiteral("ring"), QString::fromStdString(byHand),
                      QStringLiteral("--repeat"), QStringLiteral("60")});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_NE(sounding().find("a bell rung by hand"), std::string::npos) << sounding();
        result = cli({QStringLiteral("emergency"), QStringLiteral("lockdown")});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        ASSERT_TRUE(waitForLog("Emergency tone lockdown started by tintora-cli (pid ", round));
        EXPECT_NE(sounding().find("the emergency tone lockdown"), std::string::npos) << sounding();
        result = cli({QStringLiteral("ring"), QString::fromStdString(byHand)});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.err.find("The emergency tone lockdown is sounding"), std::string::npos)
            << result.err;
        const std::string missed =
            "Missed scheduled event - " + scheduled.alname + ": emergency tone sounding";
        ASSERT_TRUE(waitForLog(missed, 1, 15000)) << logText();

        result = cli({QStringLiteral("stop")});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        ASSERT_TRUE(waitForLog("Emergency tone lockdown stopped by tintora-cli (pid ", round));
        QTest::qWait(1000);
        const SinkSound heard = office.finish();
        EXPECT_EQ(logCount("Playing scheduled event - Sound File: " + scheduled.mu.wavfile), 0u);
        // The bell by hand, then the repeated one and the tone without a break until stop, then
        // silence.
        EXPECT_EQ(heard.bursts(), 2);
        EXPECT_GE(heard.audibleSeconds(), 3.0);
        ASSERT_GT(heard.audibleBlocks.size(), 80u);
        EXPECT_TRUE(std::none_of(heard.audibleBlocks.end() - 80, heard.audibleBlocks.end(),
                                 [](bool audible) { return audible; }));

        ringer.terminate();
        ASSERT_TRUE(ringer.waitForFinished(20000));
    }
}

} // namespace
} // namespace tintora::test
