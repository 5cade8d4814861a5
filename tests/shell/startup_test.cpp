// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: the bell file, the hidden start, the first-run welcome and the fixed formats.
#include "main_window_fixture.h"

#include <QSystemTrayIcon>
#include <sys/stat.h>

namespace tintora::test {
namespace {

// Checks what the program does at start-up. This covers which command lines mean a hidden start,
// what a first run writes and shows, and how a damaged, foreign or old bell file or an oversized
// settings file is handled. It also checks the fixed date formats, log lines, window placement,
// autostart entry and cleanup of leftover files. Most tests write files into the test folder and
// call start(), with arguments where needed. They then read the files, the log, the warnings
// gathered in messages and the window's widgets, found by object name. Start-up messages are
// logged at once but appear as warnings only when the user first sees the window.
TEST(HiddenStart, OnlyTheWordStartupInAnyCase) {
    // Only the word startup in any case counts, either as the second argument or as a lone program
    // path. /startup and a three-argument line with --startup are not hidden starts.
    const std::vector<std::pair<QStringList, bool>> cases = {
        {{"tintora"}, false},
        {{"tintora", "startup"}, true},
        {{"tintora", "STARTUP"}, true},
        {{"tintora", "Startup"}, true},
        {{"tintora", "/startup"}, false},
        {{"startup"}, true}, // the program's own path counts too
        {{"tintora", "--startup", "other"}, false},
    };
    for (const auto& [arguments, hidden] : cases) {
        EXPECT_EQ(isHiddenStart(arguments), hidden) << arguments.join(' ').toStdString();
    }
}

TEST_F(MainWindowTest, FirstRunCreatesTheEmptyBellFileAndWelcomesOnce) {
    ModalAnswerer welcome;
    MainWindow& window = start();
    // A missing bell file is created holding only the header: the version, the wake flag and zero
    // exception and bell counts, with CRLF line ends.
    EXPECT_EQ(readFile(bellFile()),
              "[Alarm Info]\r\nVersion=1.10\r\nallowWake=1\r\ngExCnt=0\r\nAlarm Count=0\r\n");
    EXPECT_TRUE(window.isVisible());
    ASSERT_TRUE(welcome.waitForAnswer());
    EXPECT_EQ(welcome.seen, "frmStartFirst");

    // Closing and showing again must not bring the welcome back: no modal appears within 800 ms.
    window.close();
    window.show();
    ModalAnswerer again;
    EXPECT_FALSE(again.waitForAnswer(800));
}

// The welcome waits for the user's first look at the window; the off-screen show does not count.
TEST_F(MainWindowTest, AHiddenFirstRunRunsTheTriggerAndWelcomesOnlyWhenOpened) {
    ModalAnswerer welcome;
    MainWindow& window = start({"tintora", "STARTUP"});
    EXPECT_EQ(program->context().ShownCount, 0);
    EXPECT_FALSE(window.isVisible());
    QTimer* alarmCheck = window.findChild<QTimer*>(QStringLiteral("AlarmCheck"));
    // The AlarmCheck timer running shows that start-up has finished, yet the window stays hidden
    // and no welcome appears for a full second.
    ASSERT_TRUE(QTest::qWaitFor([&] { return alarmCheck->isActive(); }, 5000));
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(welcome.waitForAnswer(1000));

    window.findChild<QAction*>(QStringLiteral("Details1"))->trigger(); // the tray's command
    ASSERT_TRUE(welcome.waitForAnswer());
    EXPECT_EQ(welcome.seen, "frmStartFirst");
}

TEST_F(MainWindowTest, AnUnreadableBellFileLeavesNoBellsAndTheFileUntouched) {
    writeFile(bellFile(), "not a bell file\r\n");
    MainWindow& window = start();
    // The original stays in place and unchanged. A copy is kept beside it with .bad appended, and
    // its path is logged. FirstRun stays false and the empty-list label shows.
    EXPECT_EQ(readFile(bellFile()), "not a bell file\r\n");
    EXPECT_EQ(program->context().tables.AlarmCount, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !messages.warnings.empty(); }, 5000));
    EXPECT_FALSE(program->context().FirstRun);
    EXPECT_FALSE(find<QLabel>("pnNoAlarms")->isHidden());
    EXPECT_EQ(readFile(bellFile() + ".bad"), "not a bell file\r\n");
    EXPECT_NE(logText().find("its original is kept as " + bellFile() + ".bad"), std::string::npos);
    (void)window;
}

TEST_F(MainWindowTest, ABellFileReadWithWarningsKeepsItsOriginalBeforeItIsRewritten) {
    writeBells({daily(1, encodeDate(2025, 1, 1), encodeTime(8, 0, 0))});
    std::string damaged = readFile(bellFile());
    // 20 is the length of AlStartDate=1/1/2025 (12 characters of key and 8 of value), so only the
    // date is replaced, leaving a file that still reads but with a warning.
    damaged.replace(damaged.find("AlStartDate=1/1/2025"), 20, "AlStartDate=banana");
    writeFile(bellFile(), damaged);

    MainWindow& window = start();
    EXPECT_EQ(program->context().tables.AlarmCount, 1);
    // Logged at once; shown when the window shows, after the trigger started.
    EXPECT_NE(logText().find("Message: Start-up message: Error converting date value: banana"),
              std::string::npos);
    EXPECT_TRUE(find<QTimer>("AlarmCheck")->isActive());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.warnings.empty(); }, 5000));
    ASSERT_EQ(messages.warnings, std::vector<std::string>{"Error converting date value: banana"});
    window.switchBell(1, true); // rewrites the file from what was read
    EXPECT_EQ(readFile(bellFile()).find("banana"), std::string::npos);
    // The .bad copy keeps the damaged text exactly as it was before the rewrite.
    EXPECT_EQ(readFile(bellFile() + ".bad"), damaged);
}

TEST_F(MainWindowTest, ABellFileThatIsNotAFileIsRefusedAtOnceWithAMessage) {
    std::filesystem::create_directories(appDir());
    ASSERT_EQ(::mkfifo(bellFile().c_str(), 0600), 0); // an ordinary open would wait for ever
    MainWindow& window = start();
    EXPECT_EQ(program->context().tables.AlarmCount, 0);
    const std::string message =
        "Bell file " + bellFile() + " is a named pipe, not a file: it was not read.";
    EXPECT_NE(logText().find("Message: Start-up message: " + message), std::string::npos);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.warnings.empty(); }, 5000));
    EXPECT_EQ(messages.warnings, std::vector<std::string>{message});
    // The pipe is refused before any read, so unlike the unreadable file above no .bad copy is
    // made.
    EXPECT_FALSE(std::filesystem::exists(bellFile() + ".bad"));
    (void)window;
}

TEST_F(MainWindowTest, ASettingsFileAboveOneMegabyteIsSetAsideWithAMessage) {
    writeBells({});
    std::filesystem::create_directories(std::filesystem::path(userRegistry()).parent_path());
    // One value of 2 * 1024 * 1024 characters puts the file well above the 1 MB limit the warning
    // names.
    writeFile(userRegistry(), "Windows Registry Editor Version 5.00\n\n"
                              "[HKEY_CURRENT_USER\\SOFTWARE\\Tintora]\n\"x\"=\"" +
                                  std::string(2 * 1024 * 1024, 'x') + "\"\n");
    start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.warnings.empty(); }, 5000));
    EXPECT_NE(messages.warnings.front().find("is damaged (larger than 1 MB)"), std::string::npos)
        << messages.warnings.front();
    EXPECT_TRUE(std::filesystem::exists(userRegistry() + ".bad"));
    EXPECT_LT(std::filesystem::file_size(userRegistry()), 4096u); // the defaults, saved anew
}

TEST_F(MainWindowTest, AHiddenStartKeepsStartupMessagesForTheFirstRealShow) {
    writeBells({daily(1, encodeDate(2025, 1, 1), encodeTime(8, 0, 0))});
    std::string damaged = readFile(bellFile());
    damaged.replace(damaged.find("AlStartDate=1/1/2025"), 20, "AlStartDate=banana");
    writeFile(bellFile(), damaged);

    MainWindow& window = start({"tintora", "startup"});
    QTimer* alarmCheck = find<QTimer>("AlarmCheck");
    ASSERT_TRUE(QTest::qWaitFor([&] { return alarmCheck->isActive(); }, 5000));
    QTest::qWait(200); // the off-screen show has come and gone
    EXPECT_TRUE(messages.warnings.empty());
    EXPECT_NE(logText().find("Message: Start-up message: Error converting date value: banana"),
              std::string::npos);
    auto* tray = window.findChild<QSystemTrayIcon*>(QStringLiteral("TrayIcon"));
    ASSERT_NE(tray, nullptr);
    // Until the first real show, the tray tooltip counts the waiting messages. After showFromTray
    // they appear as warnings and the tooltip is back to the bare name.
    EXPECT_EQ(tray->toolTip(), "Tintora: 1 start-up message(s); open the window to read them");

    window.showFromTray();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.warnings.empty(); }, 5000));
    EXPECT_EQ(messages.warnings, std::vector<std::string>{"Error converting date value: banana"});
    EXPECT_EQ(tray->toolTip(), "Tintora");
}

TEST_F(MainWindowTest, AFileOlderThanVersionOneIsRewrittenInTheCurrentFormAtOnce) {
    writeBells({daily(1, encodeDate(2025, 1, 1), encodeTime(8, 0, 0))});
    const std::string current = readFile(bellFile());
    std::string old = current;
    // 12 is the length of Version=1.10, so only the version number changes. start() must write the
    // file back byte for byte in the current form.
    old.replace(old.find("Version=1.10"), 12, "Version=0.90");
    writeFile(bellFile(), old);
    start();
    EXPECT_EQ(readFile(bellFile()), current);
}

TEST_F(MainWindowTest, ACleanBellFileGetsNoCopy) {
    writeBells({daily(1, encodeDate(2025, 1, 1), encodeTime(8, 0, 0))});
    start();
    EXPECT_FALSE(std::filesystem::exists(bellFile() + ".bad"));
}

TEST_F(MainWindowTest, DayFirstLocaleShowsDayFirstStatusButKeepsTheFileMonthFirst) {
    // A day-first short date format turns the status line day-first, while the events grid and the
    // file stay month first.
    locale.shortDateFormat = "dd.MM.yyyy";
    writeBells({daily(1, encodeDate(2025, 1, 1), encodeTime(8, 0, 0))});
    MainWindow& window = start();
    EXPECT_FALSE(program->context().MonthFirst);
    window.checkBells();
    EXPECT_EQ(find<QLabel>("Label12")->text().toStdString(),
              "Next Bell Time: 15/1/2025 8:00:00am    Current Time: 7:00:00am");
    EXPECT_EQ(cell("grEvents", 0, 1), "1/15/2025  8:00:00AM");
    window.switchBell(1, true); // rewrites the file
    EXPECT_NE(readFile(bellFile()).find("1/1/2025"), std::string::npos);
}

TEST_F(MainWindowTest, CreationLogsStartsAutostartAndPlacesTheWindow) {
    writeBells({});
    MainWindow& window = start();
    const std::string log = logText();
    EXPECT_NE(log.find("Message: ----------------------Starting New Instance------------------"
                       "----"),
              std::string::npos);
    EXPECT_NE(log.find("Message: Tintora Version: Version 2.00"), std::string::npos);
    EXPECT_TRUE(exists(appDir() + "allog.txt"));
    // With no earlier choice, a desktop entry is written whose command line ends with the startup
    // word.
    EXPECT_NE(readFile(dir / "config/autostart/Tintora.desktop").find(" startup"),
              std::string::npos);
    EXPECT_EQ(window.pos(), QPoint(50, 50));
    EXPECT_EQ(window.size(), QSize(440, 400));
    EXPECT_EQ(window.windowTitle(), "Tintora");
}

TEST_F(MainWindowTest, StartUpClearsOldTemporaryFilesFromInterruptedWrites) {
    writeBells({});
    // One leftover sits beside the bell file and one in the settings folder; both carry the
    // .tintora- prefix.
    const std::string leftovers[] = {appDir() + ".tintora-Ab12Cd",
                                     dir / "config/Tintora/.tintora-Ef34Gh"};
    // Three hours old counts as left over. The file written just now below is taken for a write
    // still under way and must stay.
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(3);
    for (const std::string& path : leftovers) {
        writeFile(path, "half a bell file");
        std::filesystem::last_write_time(path, old);
    }
    writeFile(appDir() + ".tintora-recent", "a write under way elsewhere");
    start();
    for (const std::string& path : leftovers) {
        EXPECT_FALSE(exists(path)) << path;
    }
    EXPECT_TRUE(exists(appDir() + ".tintora-recent"));
}

TEST_F(MainWindowTest, StartWithTheDesktopSwitchesTheAutostartEntry) {
    writeBells({});
    start();
    const std::string entry = dir / "config/autostart/Tintora.desktop";
    auto* item = find<QAction>("AutoStart1");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isCheckable());
    EXPECT_TRUE(item->isChecked());
    item->trigger(); // off
    EXPECT_FALSE(item->isChecked());
    EXPECT_FALSE(exists(entry));
    // The choice holds over the next start.
    program.reset();
    start();
    item = find<QAction>("AutoStart1");
    EXPECT_FALSE(item->isChecked());
    EXPECT_FALSE(exists(entry));
    item->trigger(); // on
    EXPECT_NE(readFile(entry).find(" startup"), std::string::npos);
    // Switching it on also records AutoStart in the settings.
    EXPECT_TRUE(program->context().settings.AutoStart);
    // A desktop's own "don't start" survives a start and shows as off.
    writeFile(entry, readFile(entry) + "Hidden=true\n");
    program.reset();
    start();
    EXPECT_FALSE(find<QAction>("AutoStart1")->isChecked());
    EXPECT_NE(readFile(entry).find("Hidden=true"), std::string::npos);
}

} // namespace
} // namespace tintora::test
