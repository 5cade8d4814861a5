// SPDX-License-Identifier: GPL-3.0-or-later
// The built program as a separate process on a private display and sound server.
#include "core/bell_file.h"
#include "core/clock.h"
#include "core/schedule_test_support.h"
#include "gui_sandbox.h"
#include "program_process_fixture.h"
#include "shell/log_writer.h"
#include "shell/registry_store.h"
#include "shell/settings.h"
#include "shell_fixture.h"
#include "sink_recorder.h"
#include "sound_files.h"
#include "status_notifier_watcher.h"

#include <QProcess>
#include <QTest>
#include <cmath>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace tintora::test {
namespace {

// Each test first starts a private display. A non-empty answer from start() is the reason it
// failed, and it fails the test.
class ProgramTest : public ProgramProcessTest {
protected:
    void SetUp() override {
        ProgramProcessTest::SetUp();
        const std::string displayProblem = display.start();
        ASSERT_EQ(displayProblem, "") << "private display";
    }

    // The xcb platform puts the program's windows on the private display, where the window tools
    // can find them. The program's error output is passed through to the test's output.
    QProcess& launch(const QStringList& arguments = {}) {
        QProcessEnvironment env = environment(display.environment());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        return start(QStringLiteral(TINTORA_PROGRAM), arguments, env,
                     QProcess::ForwardedErrorChannel);
    }
    // Gives the ids of visible windows whose title matches the anchored pattern exactly, one per
    // line. The answer is empty while the main window is hidden.
    std::string visibleMainWindows() {
        return display.run({QStringLiteral("xdotool"), QStringLiteral("search"),
                            QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                            QStringLiteral("^Tintora$")});
    }
    // Whether one of the program's visible windows carries the role (its object name).
    bool visibleWindowWithRole(const QProcess& program, const std::string& role) {
        // Lists the process's visible window ids, then reads each window's WM_WINDOW_ROLE. The
        // role is matched with its quotes, so it must equal the whole value rather than a part of
        // it.
        const QString ids = QString::fromStdString(display.run(
            {QStringLiteral("xdotool"), QStringLiteral("search"), QStringLiteral("--onlyvisible"),
             QStringLiteral("--pid"), QString::number(program.processId())}));
        for (const QString& id : ids.split('\n', Qt::SkipEmptyParts)) {
            const std::string property =
                display.run({QStringLiteral("xprop"), QStringLiteral("-id"), id,
                             QStringLiteral("WM_WINDOW_ROLE")});
            if (property.find('"' + role + '"') != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    GuiSandbox display;
};

TEST_F(ProgramTest, ABellAFewSecondsAheadRingsOnTimeNeverEarly) {
    SoundFiles sounds;
    const std::string wav = sounds.tone("bell.wav", 1.0);
    SystemClock clock;
    // Rounds the current time down to a whole second and adds 6 s. For example, 12:00:03.700 gives
    // 12:00:09.000, so the bell falls on a whole second a few seconds ahead.
    const std::int64_t momentMillis = (toMillis(clock.now()) / 1000 + 6) * 1000;
    const TDateTime moment = fromMillis(momentMillis);
    AlRec bell = daily(1, dateOf(moment), timeOf(moment));
    bell.alname = "Soon";
    bell.mu.wavfile = wav;
    writeFile(bellFile(), BellFileText(tablesWith({bell})));

    // Records what reaches the sound sink named "office" while the program runs.
    SinkRecorder office("office");
    office.start();
    launch();
    const std::string line = "Playing scheduled event - Sound File: " + wav;
    ASSERT_TRUE(waitForLog(line));
    // Waiting 2 s lets the one-second tone finish before the recording stops.
    QTest::qWait(2000);
    const SinkSound sound = office.finish();
    const std::optional<std::int64_t> handedOver = loggedMillis(line);
    ASSERT_TRUE(handedOver);
    // The logged hand-over may not come before the bell's moment: ringing early fails the test.
    EXPECT_GE(*handedOver, momentMillis);
    // More than half of the one-second tone must be audible.
    EXPECT_GT(sound.audibleSeconds(), 0.5);
}

// At logon, with nobody to click OK: a damaged bell file and a daily time sync without a server
// give start-up messages, yet the good bell rings on time and the messages are logged.
TEST_F(ProgramTest, AHiddenStartWithStartupMessagesStillRingsOnTime) {
    SoundFiles sounds;
    const std::string wav = sounds.tone("bell.wav", 1.0);
    SystemClock clock;
    const std::int64_t momentMillis = (toMillis(clock.now()) / 1000 + 6) * 1000;
    const TDateTime moment = fromMillis(momentMillis);
    AlRec bell = daily(1, dateOf(moment), timeOf(moment));
    bell.alname = "Soon";
    bell.mu.wavfile = wav;
    std::string file = BellFileText(tablesWith({bell}));
    // Replaces exactly the 20 characters of the end-date entry with a value that cannot be
    // converted, so start-up reports it.
    file.replace(file.find("AlEndDate=12/30/1899"), 20, "AlEndDate=13/45/abcd");
    writeFile(bellFile(), file);
    Settings settings;
    SetDefaults(settings, appDir());
    settings.autosynch = true; // and no server chosen
    RegistryStore user(dir / "config/Tintora/registry.reg", "HKEY_CURRENT_USER", true);
    ASSERT_TRUE(SaveSettings(settings, user));

    SinkRecorder office("office");
    office.start();
    // "startup" is the hidden start, with no window shown.
    QProcess& program = launch({QStringLiteral("startup")});
    const std::string line = "Playing scheduled event - Sound File: " + wav;
    ASSERT_TRUE(waitForLog(line));
    QTest::qWait(2000);
    const SinkSound sound = office.finish();
    const std::string log = logText();
    const std::optional<std::int64_t> handedOver = loggedMillis(line);
    ASSERT_TRUE(handedOver);
    EXPECT_GE(*handedOver, momentMillis);
    // The bell must also be handed over within one second after its moment, even though start-up
    // messages are waiting.
    EXPECT_LE(*handedOver, momentMillis + 1000);
    EXPECT_GT(sound.audibleSeconds(), 0.5);
    EXPECT_NE(log.find("Message: Start-up message: Error converting date value: 13/45/abcd"),
              std::string::npos);
    EXPECT_NE(log.find("Message: Start-up message: Please select or enter a time server first."),
              std::string::npos);
    // The main window is still hidden.
    EXPECT_EQ(visibleMainWindows(), "");

    // Nothing blocks the end either.
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(20000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

TEST_F(ProgramTest, ASecondStartRestoresTheFirstAndEndsWithoutWriting) {
    // The first instance starts hidden. The registry file is read before the second start so it
    // can be compared afterwards.
    QProcess& first = launch({QStringLiteral("startup")});
    ASSERT_TRUE(waitForLog("Build Number: 2a"));
    QTest::qWait(1000); // the off-screen first show
    EXPECT_EQ(visibleMainWindows(), "");
    const std::string registry = readFile(dir / "config/Tintora/registry.reg");

    QProcess& second = launch();
    // The second start ends by itself with code 0, and the first instance's window becomes
    // visible.
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !visibleMainWindows().empty(); }, 10000));
    EXPECT_EQ(first.state(), QProcess::Running);
    const std::string log = logText();
    std::size_t starts = 0;
    // Each search starts one past the previous hit, so every occurrence is counted once. Only the
    // first instance may log a new start.
    for (std::size_t at = log.find("Starting New Instance"); at != std::string::npos;
         at = log.find("Starting New Instance", at + 1)) {
        ++starts;
    }
    EXPECT_EQ(starts, 1u);
    // The second start must not change the registry file.
    EXPECT_EQ(readFile(dir / "config/Tintora/registry.reg"), registry);
}

TEST_F(ProgramTest, SigtermEndsWithTheExitLinesAndThePlacementSaved) {
    writeFile(bellFile(), BellFileText(tablesWith({})));
    QProcess& program = launch();
    ASSERT_TRUE(waitForLog("Build Number: 2a"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !visibleMainWindows().empty(); }, 10000));
    // Takes the first listed main window and moves it to 300,200.
    const QString window = QString::fromStdString(visibleMainWindows()).split('\n').front();
    display.run({QStringLiteral("xdotool"), QStringLiteral("windowmove"), window,
                 QStringLiteral("300"), QStringLiteral("200")});
    QTest::qWait(500);

    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(20000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    const std::string log = logText();
    // Both exit lines end in a carriage return and line feed.
    EXPECT_NE(log.find("Message: Exiting Tintora\r\n"), std::string::npos);
    EXPECT_NE(log.find("Message: Tintora logging shutting down\r\n"), std::string::npos);

    RegistryStore store(dir / "config/Tintora/registry.reg", "HKEY_CURRENT_USER", false);
    store.load();
    const auto left = store.readDword(MainKey, "Left");
    const auto top = store.readDword(MainKey, "Top");
    ASSERT_TRUE(left && top);
    // The stored position must be within 20 pixels of 300 across and within 40 pixels of 200 down.
    EXPECT_NEAR(static_cast<int>(*left), 300, 20);
    EXPECT_NEAR(static_cast<int>(*top), 200, 40);
}

TEST_F(ProgramTest, AFirstRunCreatesTheEmptyBellFileAndOpensTheWelcome) {
    // With no bell file, the first run writes one holding an empty table. The exact bytes, line
    // endings included, are checked.
    launch();
    ASSERT_TRUE(QTest::qWaitFor([&] { return exists(bellFile()); }, 20000));
    EXPECT_EQ(readFile(bellFile()),
              "[Alarm Info]\r\nVersion=1.10\r\nallowWake=1\r\ngExCnt=0\r\nAlarm Count=0\r\n");
    // The welcome window on top of the main window.
    QProcess& program = *processes.back();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return visibleWindowWithRole(program, "frmStartFirst"); }, 20000));
    EXPECT_FALSE(visibleMainWindows().empty());
}

// Started hidden on an empty folder: nothing shows until the user opens the window from the
// tray; then the welcome opens, over the window.
TEST_F(ProgramTest, AHiddenFirstRunWelcomesWhenTheWindowIsFirstOpened) {
    // Hidden start: the process's only visible window is the tray icon, so the search must return
    // exactly one id.
    QProcess& program = launch({QStringLiteral("startup")});
    ASSERT_TRUE(waitForLog("Build Number: 2a"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return exists(bellFile()); }, 20000));
    QString icon;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            icon = QString::fromStdString(
                       display.run({QStringLiteral("xdotool"), QStringLiteral("search"),
                                    QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                    QString::number(program.processId())}))
                       .trimmed();
            return !icon.isEmpty() && !icon.contains('\n');
        },
        20000))
        << "not the tray icon alone: " << icon.toStdString();
    // Before the window is opened, neither the welcome nor the main window shows.
    QTest::qWait(1500); // the off-screen first show and more
    EXPECT_FALSE(visibleWindowWithRole(program, "frmStartFirst"));
    EXPECT_EQ(visibleMainWindows(), "");

    // Two clicks of button 1, 80 ms apart, at 4,4 inside the icon.
    display.run({QStringLiteral("xdotool"), QStringLiteral("mousemove"), QStringLiteral("--window"),
                 icon, QStringLiteral("4"), QStringLiteral("4"), QStringLiteral("click"),
                 QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("--delay"),
                 QStringLiteral("80"), QStringLiteral("1")});
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return visibleWindowWithRole(program, "frmStartFirst"); }, 10000));
    EXPECT_FALSE(visibleMainWindows().empty());
}

TEST_F(ProgramTest, SigtermWhileAStartUpBoxIsOpenEndsWithTheExitLines) {
    writeFile(bellFile(), BellFileText(tablesWith({})));
    // A folder in the place of the event log file keeps the log from being appended to, so a
    // message box opens at start.
    std::filesystem::create_directories(appDir() + "allog.txt"); // the event log cannot open
    QProcess& program = launch();
    ASSERT_TRUE(waitForLog("Build Number: 2a"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !display
                        .run({QStringLiteral("xdotool"), QStringLiteral("search"),
                              QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                              QString::number(program.processId())})
                        .empty();
        },
        20000))
        << "the box saying the event log cannot be appended";

    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    // Even with the box open, SIGTERM ends the program normally and the exit line is logged.
    ASSERT_TRUE(program.waitForFinished(20000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_NE(logText().find("Message: Exiting Tintora\r\n"), std::string::npos);
}

TEST_F(ProgramTest, AHiddenStartEndedBySigtermLeavesThePlacementAsStored) {
    writeFile(bellFile(), BellFileText(tablesWith({})));
    QProcess& program = launch({QStringLiteral("startup")});
    ASSERT_TRUE(waitForLog("Build Number: 2a"));
    // Ending a hidden start must not save the off-screen place, so the stored values stay at 50,
    // 50, 440 and 400.
    QTest::qWait(1000); // the off-screen first show
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(20000));
    RegistryStore store(dir / "config/Tintora/registry.reg", "HKEY_CURRENT_USER", false);
    store.load();
    EXPECT_EQ(store.readDword(MainKey, "Left"), 50u);
    EXPECT_EQ(store.readDword(MainKey, "Top"), 50u);
    EXPECT_EQ(store.readDword(MainKey, "Width"), 440u);
    EXPECT_EQ(store.readDword(MainKey, "Height"), 400u);
}

TEST_F(ProgramTest, OnAStatusNotifierTrayActivatingTheItemShowsTheWindow) {
    StatusNotifierWatcher watcher;
    // A watcher on the private display's session bus receives the program's StatusNotifierItem
    // registration.
    const std::string watcherProblem =
        watcher.start(display.environment().value(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")));
    ASSERT_EQ(watcherProblem, "");
    writeFile(bellFile(), BellFileText(tablesWith({})));
    launch({QStringLiteral("startup")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !watcher.items().isEmpty(); }, 20000))
        << "the program registered no StatusNotifierItem";
    const QString item = watcher.items().front();
    // Calls a method on the registered item through dbus-send and returns the printed reply.
    const auto call = [&](const QString& path, const QString& method, const QStringList& args) {
        return display.run(QStringList{QStringLiteral("dbus-send"), QStringLiteral("--session"),
                                       QStringLiteral("--print-reply"),
                                       QStringLiteral("--dest=") + item, path, method} +
                           args);
    };
    QTest::qWait(1000); // the off-screen first show
    EXPECT_EQ(visibleMainWindows(), "");

    // The icon's menu is exported with its two commands.
    const std::string menuReply =
        call(QStringLiteral("/StatusNotifierItem"),
             QStringLiteral("org.freedesktop.DBus.Properties.Get"),
             {QStringLiteral("string:org.kde.StatusNotifierItem"), QStringLiteral("string:Menu")});
    // The Menu property reply holds the menu's object path after `object path "`, which is 13
    // characters long. The path runs up to the next quote.
    const std::size_t open = menuReply.find("object path \"");
    ASSERT_NE(open, std::string::npos) << menuReply;
    const std::size_t from = open + 13;
    const QString menuPath =
        QString::fromStdString(menuReply.substr(from, menuReply.find('"', from) - from));
    // Asks for the whole menu tree from its root, id 0, at any depth (-1), with only the label
    // property.
    const std::string layout = call(menuPath, QStringLiteral("com.canonical.dbusmenu.GetLayout"),
                                    {QStringLiteral("int32:0"), QStringLiteral("int32:-1"),
                                     QStringLiteral("array:string:label")});
    EXPECT_NE(layout.find("View Tintora Window"), std::string::npos) << layout;
    EXPECT_NE(layout.find("xit Tintora"), std::string::npos) << layout;

    // A click on the icon: the host calls Activate.
    call(QStringLiteral("/StatusNotifierItem"),
         QStringLiteral("org.kde.StatusNotifierItem.Activate"),
         {QStringLiteral("int32:0"), QStringLiteral("int32:0")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !visibleMainWindows().empty(); }, 10000));
}

TEST_F(ProgramTest, OnAnXEmbedTrayADoubleClickShowsTheWindowASingleClickDoesNot) {
    writeFile(bellFile(), BellFileText(tablesWith({})));
    QProcess& program = launch({QStringLiteral("startup")});
    ASSERT_TRUE(waitForLog("Build Number: 2a"));
    // The icon is the program's one visible window while the main window is hidden.
    QString icon;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            icon = QString::fromStdString(
                       display.run({QStringLiteral("xdotool"), QStringLiteral("search"),
                                    QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                    QString::number(program.processId())}))
                       .trimmed();
            return !icon.isEmpty() && !icon.contains('\n');
        },
        20000))
        << "no icon in the tray: " << icon.toStdString();
    const auto clickIcon = [&](const QString& times) {
        display.run({QStringLiteral("xdotool"), QStringLiteral("mousemove"),
                     QStringLiteral("--window"), icon, QStringLiteral("4"), QStringLiteral("4"),
                     QStringLiteral("click"), QStringLiteral("--repeat"), times,
                     QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1")});
    };
    // A single click leaves the window hidden after 1.5 s, while a double click shows it.
    clickIcon(QStringLiteral("1"));
    QTest::qWait(1500);
    EXPECT_EQ(visibleMainWindows(), "");
    clickIcon(QStringLiteral("2"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !visibleMainWindows().empty(); }, 10000));
}

} // namespace
} // namespace tintora::test
