// SPDX-License-Identifier: GPL-3.0-or-later
// tintora-cli bell while the background service rings, on a private sound server: what the
// command changes is what the service rings, and what it refuses leaves the file alone.
#include "core/bell_file.h"
#include "core/clock.h"
#include "core/schedule_test_support.h"
#include "program_process_fixture.h"
#include "sink_recorder.h"
#include "sound_files.h"

#include <QProcess>
#include <QTest>
#include <cstdio>
#include <gtest/gtest.h>

namespace tintora::test {
namespace {

const std::string Playing = "Playing scheduled event - Sound File: ";

class BellsFromTheCommandLine : public ProgramProcessTest {
protected:
    void startService() {
        QProcessEnvironment env = environment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
            env.remove(QString::fromLatin1(name));
        }
        start(QStringLiteral(TINTORA_SERVICE), {}, env);
    }
    struct Run {
        int exitCode = -1;
        std::string err;
    };
    // tintora-cli on the program folder's own bell file, as an administrator runs it.
    Run cli(const QStringList& arguments) {
        QProcess& process = start(QStringLiteral(TINTORA_CLI), arguments, environment());
        EXPECT_TRUE(process.waitForFinished(20000));
        return {process.exitCode(), process.readAllStandardError().toStdString()};
    }

    // A whole second `secondsAhead` from now.
    static std::int64_t secondIn(int secondsAhead) {
        return (toMillis(SystemClock().now()) / 1000 + secondsAhead) * 1000;
    }
    // As --start takes it.
    static QString startText(std::int64_t millis) {
        const TDateTime moment = fromMillis(millis);
        const DateParts d = decodeDate(moment);
        const TimeParts t = decodeTime(moment);
        char text[32];
        std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", d.year, d.month, d.day,
                      t.hour, t.minute, t.second);
        return QString::fromLatin1(text);
    }

    SoundFiles sounds;
};

TEST_F(BellsFromTheCommandLine, TheServiceRingsABellAddedAndNotOneSwitchedOff) {
    const std::int64_t existingMoment = secondIn(8);
    AlRec existing =
        daily(1, dateOf(fromMillis(existingMoment)), timeOf(fromMillis(existingMoment)));
    existing.alname = "Existing";
    existing.tm.AlEndType = AlarmRepTypes::Individual;
    existing.mu.wavfile = sounds.tone("existing.wav", 0.4);
    writeFile(bellFile(), BellFileText(tablesWith({existing})));
    SinkRecorder office("office");
    office.start();
    startService();
    ASSERT_TRUE(waitForLog("Background service started"));

    const std::string added = sounds.tone("added.wav", 0.4);
    const auto bellAt = [&](std::int64_t moment, const char* name) {
        return QStringList{QStringLiteral("bell"),    QStringLiteral("add"),
                           QStringLiteral("--name"),  QString::fromLatin1(name),
                           QStringLiteral("--sound"), QString::fromStdString(added),
                           QStringLiteral("--start"), startText(moment)};
    };
    // A bell the wizard would refuse: the file stays as it is, to the byte.
    const std::string before = readFile(bellFile());
    const Run taken = cli(bellAt(secondIn(4), "Existing"));
    EXPECT_EQ(taken.exitCode, 1);
    EXPECT_EQ(taken.err, "tintora-cli bell add: A bell already exists under the same.  Please "
                         "rename the bell.\n");
    EXPECT_EQ(readFile(bellFile()), before);

    // Due 1.2 to 2.2 seconds after the command: it rings on time only when the service has read
    // the change that soon.
    const std::int64_t addedMoment = (toMillis(SystemClock().now()) + 1200) / 1000 * 1000 + 1000;
    const Run add = cli(bellAt(addedMoment, "Added"));
    ASSERT_EQ(add.exitCode, 0) << add.err;
    const Run off =
        cli({QStringLiteral("bell"), QStringLiteral("off"), QStringLiteral("Existing")});
    ASSERT_EQ(off.exitCode, 0) << off.err;

    ASSERT_TRUE(waitForLog(Playing + added)) << logText();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return toMillis(SystemClock().now()) >= existingMoment + 1500; }, 15000));
    EXPECT_EQ(logCount(Playing + added), 1u);
    EXPECT_GE(*loggedMillis(Playing + added), addedMoment);
    EXPECT_LT(*loggedMillis(Playing + added), addedMoment + 1000);
    EXPECT_EQ(logCount(Playing + existing.mu.wavfile), 0u) << logText();
    EXPECT_EQ(office.finish().bursts(), 1);
}

} // namespace
} // namespace tintora::test
