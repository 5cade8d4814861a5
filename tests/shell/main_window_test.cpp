// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: both grids, the commands and their enabling, the trigger's timers.
#include "main_window_fixture.h"
#include "runtime/ringer_lock.h"
#include "shell/registry_store.h"
#include "shell/settings.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolTip>
#include <array>

namespace tintora::test {
namespace {

// Returns a changed copy of the bell. The default sound path does not exist, so a played bell logs
// that its file cannot be found instead of making a sound.
AlRec named(AlRec bell, const std::string& name,
            const std::string& sound = "/nonexistent/ding.wav") {
    bell.alname = name;
    bell.mu.wavfile = sound;
    return bell;
}

// Three bells: Morning daily at 08:00 from 1 January, Lessons daily at 08:05 until 30 June, and
// Assembly once on 15 January at 10:30. The clock starts at 07:00 that day, so all three are still
// ahead.
class BellsTest : public MainWindowTest {
protected:
    void SetUp() override {
        AlRec once = named(daily(1, encodeDate(2025, 1, 15), encodeTime(10, 30, 0)), "Assembly");
        // With this end type, Assembly rings only once, at its start date and time.
        once.tm.AlEndType = AlarmRepTypes::Individual;
        AlRec until = named(daily(1, encodeDate(2025, 1, 1), encodeTime(8, 5, 0)), "Lessons");
        until.tm.AlEndType = AlarmRepTypes::SDate;
        until.tm.AlEndDate = encodeDate(2025, 6, 30);
        // The written order fixes the rows: Morning 0, Lessons 1, Assembly 2. The editors and
        // currentBell number the same bells 1, 2 and 3.
        writeBells(
            {named(daily(1, encodeDate(2025, 1, 1), encodeTime(8, 0, 0)), "Morning"), until, once});
        start();
    }
    MainWindow& window() { return program->mainWindow(); }
    void selectRow(int row) { find<QTableWidget>("grAlarms")->selectRow(row); }
};

TEST_F(BellsTest, BothGridsShowTheBellsAndTheSchedule) {
    auto* bells = find<QTableWidget>("grAlarms");
    ASSERT_EQ(bells->rowCount(), 3);
    EXPECT_EQ(cell("grAlarms", 0, 2), "Morning");
    EXPECT_EQ(cell("grAlarms", 2, 2), "Assembly");
    EXPECT_EQ(bells->item(0, 0)->checkState(), Qt::Checked);
    // Every bell row has an icon in column 1. The Morning and Lessons icons must not be the same
    // image, which the differing cache keys show.
    for (int row = 0; row < 3; ++row) {
        EXPECT_FALSE(bells->item(row, 1)->icon().isNull());
    }
    EXPECT_NE(bells->item(0, 1)->icon().cacheKey(), bells->item(1, 1)->icon().cacheKey());
    EXPECT_TRUE(find<QLabel>("pnNoAlarms")->isHidden());
    EXPECT_TRUE(find<QLabel>("pnNoAlarms2")->isHidden());

    auto* events = find<QTableWidget>("grEvents");
    // The schedule holds 40 rows. Traced from 07:00 on 15 January: Morning 08:00, Lessons 08:05,
    // Assembly 10:30, then the next day's Morning. Single-digit hours are padded with a space,
    // which gives the double space.
    EXPECT_EQ(events->rowCount(), 40);
    const std::vector<std::array<QString, 3>> expected = {{"1", "1/15/2025  8:00:00AM", "Morning"},
                                                          {"2", "1/15/2025  8:05:00AM", "Lessons"},
                                                          {"3", "1/15/2025 10:30:00AM", "Assembly"},
                                                          {"4", "1/16/2025  8:00:00AM", "Morning"}};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 3; ++column) {
            EXPECT_EQ(cell("grEvents", row, column), expected[row][column]) << row << "," << column;
        }
    }
    EXPECT_EQ(events->currentRow(), 0);
}

// The pointer resting on a row: a bell without an entry says why; a scheduled one says nothing.
TEST_F(BellsTest, TheBellListTipSaysWhyASwitchedOnBellDoesNotRing) {
    auto* bells = find<QTableWidget>("grAlarms");
    // Sends a ToolTip help event at the centre of the row's name cell, as resting the pointer
    // there would.
    const auto hover = [bells](int row) {
        const QPoint at = bells->visualItemRect(bells->item(row, 2)).center();
        QHelpEvent event(QEvent::ToolTip, at, bells->viewport()->mapToGlobal(at));
        QApplication::sendEvent(bells->viewport(), &event);
    };
    // Waits up to 3 s for no tooltip to be showing.
    const auto noTip = [] { return QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 3000); };
    hover(2);
    EXPECT_TRUE(noTip());

    // After the day moves on and the bells are checked again, the schedule has no entry left for
    // the one-time Assembly, so its row explains why.
    clock.set(at(2025, 1, 16, 7)); // the day after the one-time Assembly
    window().checkBells();
    hover(2);
    ASSERT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text().toStdString(),
              "It has ended: it rings once, at 1/15/2025 10:30:00AM, which has passed.");
    hover(0);
    EXPECT_TRUE(noTip()); // scheduled
}

TEST_F(BellsTest, UntickingABellStoresItAndDropsItFromTheSchedule) {
    // Unticking Morning writes the file at once. The schedule then starts with Lessons.
    find<QTableWidget>("grAlarms")->item(0, 0)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(cell("grEvents", 0, 2), "Lessons");
    BellTables stored;
    ASSERT_EQ(ReadBellFile(bellFile(), stored, messages), 0);
    // Morning is the first bell, so the stored table counts from one: index 1 is now off and index
    // 2, Lessons, stays on.
    EXPECT_FALSE(stored.Alarms[1].enabled);
    EXPECT_TRUE(stored.Alarms[2].enabled);
}

TEST_F(BellsTest, ABellFileThatCannotBeWrittenUndoesTheTickAndSaysWhy) {
    // A folder in the file's place: the replacing rename fails, whoever runs the test.
    std::filesystem::remove(bellFile());
    std::filesystem::create_directory(bellFile());
    find<QTableWidget>("grAlarms")->item(0, 0)->setCheckState(Qt::Unchecked);
    // The write fails, and the warning names the path and says the change was not made.
    EXPECT_EQ(messages.warnings,
              std::vector<std::string>{"Bell file " + bellFile() +
                                       " is a folder, not a file: it was not read. Your change "
                                       "was not made."});
    // The tick comes back and the schedule still starts with Morning, so the window agrees with
    // the unchanged file.
    EXPECT_EQ(find<QTableWidget>("grAlarms")->item(0, 0)->checkState(), Qt::Checked);
    EXPECT_EQ(cell("grEvents", 0, 2), "Morning");
}

TEST_F(BellsTest, DeleteAsksFirstAndRemovesTheSelectedBell) {
    selectRow(1);
    // Answering no deletes nothing: the count stays at 3.
    messages.confirmAnswer = false;
    window().deleteBell();
    EXPECT_EQ(messages.confirmations,
              std::vector<std::string>{"Are you sure you want to delete the bell \"Lessons\"?"});
    EXPECT_EQ(program->context().tables.AlarmCount, 3);

    messages.confirmAnswer = true;
    // Answering yes removes Lessons. The rows below move up, the schedule's second entry becomes
    // Assembly, and the file stores 2 bells.
    window().deleteBell();
    EXPECT_EQ(find<QTableWidget>("grAlarms")->rowCount(), 2);
    EXPECT_EQ(cell("grAlarms", 0, 2), "Morning");
    EXPECT_EQ(cell("grAlarms", 1, 2), "Assembly");
    EXPECT_EQ(cell("grEvents", 1, 2), "Assembly");
    BellTables stored;
    ASSERT_EQ(ReadBellFile(bellFile(), stored, messages), 0);
    EXPECT_EQ(stored.AlarmCount, 2);
}

TEST_F(BellsTest, DeletingEveryBellShowsTheEmptyListPanels) {
    // Deleting row 0 three times empties the list, with each confirmation given the default
    // answer.
    for (int i = 0; i < 3; ++i) {
        selectRow(0);
        window().deleteBell();
    }
    EXPECT_FALSE(find<QLabel>("pnNoAlarms")->isHidden());
    EXPECT_FALSE(find<QLabel>("pnNoAlarms2")->isHidden());
    // The grid keeps a placeholder row with a hint in the name column. The commands that need a
    // bell are disabled, while Add Bell stays enabled.
    EXPECT_EQ(cell("grAlarms", 0, 2), "Please click on the Add Bell button to create a bell.");
    EXPECT_EQ(program->context().tables.SchedCount, 0);
    for (const char* action : {"btnEditBell", "btnDeleteBell", "btnTestBell"}) {
        EXPECT_FALSE(enabled(action)) << action;
    }
    EXPECT_TRUE(enabled("btnAddBell"));
}

TEST_F(BellsTest, EditorCommandsHandOverWhichBellAndHow) {
    // With row 1 (Lessons) selected, Add passes the next free number 4, flagged new. Edit passes
    // 2, Duplicate passes 2 flagged dup, and Holidays passes no bell.
    selectRow(1);
    window().addBell();
    window().editBell();
    window().duplicateBell();
    window().showHolidays();
    EXPECT_EQ(editors.calls,
              (std::vector<std::string>{"wizard 4 new", "wizard 2", "wizard 2 dup", "holidays"}));
}

TEST_F(BellsTest, TheToolbarActsOnARowFromTheStartAndAfterEachDelete) {
    auto* grid = find<QTableWidget>("grAlarms");
    const auto press = [this](const char* button) {
        QTest::mouseClick(find<QToolButton>(button), Qt::LeftButton);
    };
    // Traced: Edit hands over bell 1, Morning, which is current from the start. Delete removes it,
    // and Edit then hands over bell 1 again, now Lessons.
    press("btnEditBellButton");
    press("btnDeleteBellButton"); // deletes the current row 1, "Morning"
    press("btnEditBellButton");   // the same row number: now "Lessons"
    // Clicking the second remaining row makes Assembly current. After it is deleted, Lessons is
    // the only row left and is current again, so the last Edit also hands over bell 1.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualItemRect(grid->item(1, 2)).center());
    press("btnDeleteBellButton"); // the last row: the new last row becomes current
    press("btnEditBellButton");
    EXPECT_EQ(editors.calls, (std::vector<std::string>{"wizard 1", "wizard 1", "wizard 1"}));
    EXPECT_EQ(cell("grAlarms", 0, 2), "Lessons");
    // Two confirmations were asked, one for each delete.
    EXPECT_EQ(messages.confirmations.size(), 2u);
}

TEST_F(BellsTest, NavigationSwitchesPagesAndToolbarButtons) {
    const char* toolbar[] = {"btnAddBell", "btnEditBell", "btnDeleteBell", "btnTestBell"};
    // Pages 1 and 2 of Notebook11 disable the four bell actions. Going back to page 0 enables them
    // again.
    window().showPage(1);
    EXPECT_EQ(find<QStackedWidget>("Notebook11")->currentIndex(), 1);
    for (const char* action : toolbar) {
        EXPECT_FALSE(enabled(action)) << action;
    }
    window().showPage(2);
    EXPECT_EQ(find<QStackedWidget>("Notebook11")->currentIndex(), 2);
    window().showPage(0);
    for (const char* action : toolbar) {
        EXPECT_TRUE(enabled(action)) << action;
    }
}

// What a right mouse button press on the grid's rows delivers.
void rightClick(QTableWidget* grid, const QPoint& pos) {
    // Sends the context-menu event straight to the viewport, which is what the grid gets from a
    // right button press, so no real pointer is needed.
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, grid->viewport()->mapToGlobal(pos));
    QApplication::sendEvent(grid->viewport(), &event);
}

TEST_F(MainWindowTest, WithoutBellsDoubleAndRightClickDoNothing) {
    // With no bells, the grid's only row is the placeholder. A double click on it opens no editor,
    // and a right click on it shows no menu.
    writeBells({});
    start();
    auto* grid = find<QTableWidget>("grAlarms");
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {},
                       grid->visualItemRect(grid->item(0, 2)).center());
    EXPECT_TRUE(editors.calls.empty());
    rightClick(grid, grid->visualItemRect(grid->item(0, 2)).center());
    EXPECT_FALSE(find<QMenu>("PopupMenu2")->isVisible());
}

TEST_F(BellsTest, RightClickSelectsTheRowAndOpensTheBellMenu) {
    auto* grid = find<QTableWidget>("grAlarms");
    // The right click moves the current row to the clicked one before the menu opens.
    rightClick(grid, grid->visualItemRect(grid->item(2, 2)).center());
    EXPECT_EQ(grid->currentRow(), 2);
    auto* menu = find<QMenu>("PopupMenu2");
    EXPECT_TRUE(menu->isVisible());
    menu->close();
}

TEST_F(BellsTest, SupportAndLogFolderCommands) {
    // A failed open of the support page is reported to the user with the text checked here.
    opener.succeed = false;
    window().openSupportPage();
    EXPECT_EQ(messages.informations, std::vector<std::string>{"Error starting player program."});
    opener.succeed = true;
    window().openLogFolder();
    // The log folder is opened by its path, without a trailing slash.
    EXPECT_EQ(opener.opened.back().toStdString(), appDir() + "logs");
}

TEST_F(BellsTest, SoundCardOptionsOpensTheDialogAndOkSavesTheChoice) {
    // Runs inside the dialog's modal loop: it ticks chkDedicated and clicks BitBtn2, which is
    // expected to accept the dialog and save the choice.
    ModalAnswerer dialog([](QWidget* modal) {
        auto* dedicated = modal->findChild<QCheckBox*>(QStringLiteral("chkDedicated"));
        ASSERT_NE(dedicated, nullptr);
        dedicated->setChecked(true);
        auto* ok = modal->findChild<QPushButton*>(QStringLiteral("BitBtn2"));
        ASSERT_NE(ok, nullptr);
        ok->click();
    });
    window().chooseSoundCard();
    EXPECT_EQ(dialog.seen, "frmSoundCard");
    EXPECT_TRUE(program->context().settings.DedicatedSound);
    // A new store is loaded from the file, so the check sees what reached the disk rather than the
    // program's memory.
    RegistryStore store(userRegistry(), "HKEY_CURRENT_USER", false);
    store.load();
    EXPECT_EQ(store.readDword(ProductKey, "DedicatedSound"), 1u);
}

TEST_F(BellsTest, ADueBellIsHandedToThePlayerAndTheTimerRunsOn) {
    auto* alarmCheck = window().findChild<QTimer*>(QStringLiteral("AlarmCheck"));
    ASSERT_TRUE(alarmCheck->isActive());
    // At 08:00, Morning is due. It goes to the player, the missing sound file is logged and shown
    // in the status panel, bell 1 becomes current and the schedule moves on to Lessons at 08:05.
    clock.set(at(2025, 1, 15, 8));
    window().checkBells();
    const std::string log = logText();
    EXPECT_NE(log.find("Message: Playing scheduled event - Sound File: /nonexistent/ding.wav"),
              std::string::npos);
    EXPECT_NE(log.find("Message: Unable to find sound file: /nonexistent/ding.wav"),
              std::string::npos);
    EXPECT_EQ(find<QLabel>("StatusBar1Panel2")->text(),
              "Unable to find sound file: /nonexistent/ding.wav");
    EXPECT_EQ(window().currentBell(), 1);
    EXPECT_EQ(cell("grEvents", 0, 1), "1/15/2025  8:05:00AM");
    EXPECT_TRUE(alarmCheck->isActive());
    // The next bell falls due before the next tick: the precise single shot takes it.
    clock.set(at(2025, 1, 15, 8, 4, 59) + 0.5 / 86400);
    window().checkBells();
    auto* precise = window().findChild<QTimer*>(QStringLiteral("AlarmPrecise"));
    EXPECT_TRUE(precise->isActive());
    EXPECT_EQ(precise->interval(), 500);
}

TEST_F(BellsTest, TestBellPlaysTheSelectedBellWithoutTheStopControl) {
    // Row 2 is bell 3, Assembly. Playing it writes the same log line as a scheduled play, but the
    // MediaPlayer1 stop control stays hidden.
    selectRow(2);
    window().testBell();
    EXPECT_EQ(window().currentBell(), 3);
    EXPECT_NE(logText().find("Playing scheduled event - Sound File: /nonexistent/ding.wav"),
              std::string::npos);
    EXPECT_TRUE(find<QToolButton>("MediaPlayer1")->isHidden());
}

TEST_F(MainWindowTest, WhileTheServiceRingsTheWindowOnlyEditsAndTakesOverWhenItEnds) {
    writeBells({named(daily(1, encodeDate(2025, 1, 1), encodeTime(8, 0, 0)), "Morning"),
                named(daily(1, encodeDate(2025, 1, 1), encodeTime(8, 5, 0)), "Lessons")});
    std::filesystem::create_directories(appDir());
    // A lock held by the service role with pid 4242, taken before start(), makes the window start
    // without ringing. The status panel and the log say so.
    auto service = std::make_unique<RingerLock>(bellFile(), RingerRole::Service, 4242);
    ASSERT_TRUE(service->tryAcquire());
    MainWindow& window = start();
    auto* panel = find<QLabel>("StatusBar1Panel1");
    EXPECT_EQ(panel->text(), "Bells ring from the background service");
    // The panel text must fit inside the panel's width without being cut off.
    EXPECT_LE(panel->fontMetrics().horizontalAdvance(panel->text()), panel->contentsRect().width());
    EXPECT_NE(logText().find("Message: Bells ring from the background service (pid 4242)"),
              std::string::npos);
    const std::string playing = "Playing scheduled event - Sound File: /nonexistent/ding.wav";

    // At 08:00 the window plays nothing but still moves its schedule on to 08:05.
    clock.set(at(2025, 1, 15, 8));
    window.checkBells();
    EXPECT_EQ(logText().find(playing), std::string::npos);
    EXPECT_TRUE(find<QToolButton>("MediaPlayer1")->isHidden());
    EXPECT_EQ(cell("grEvents", 0, 1), "1/15/2025  8:05:00AM");
    find<QTableWidget>("grAlarms")->selectRow(0);
    // Test Bell still plays while the service holds the ringing.
    window.testBell();
    EXPECT_NE(logText().find(playing), std::string::npos);

    // The service rings 08:05 and ends; the window's next check takes over after that bell.
    service->recordFired(at(2025, 1, 15, 8, 5));
    service.reset();
    clock.set(at(2025, 1, 15, 8, 5, 0) + 0.8 / 86400);
    window.checkBells();
    EXPECT_NE(logText().find("Message: Bells ring from this window now"), std::string::npos);
    EXPECT_EQ(panel->text(), "");
    EXPECT_EQ(logText().rfind(playing), logText().find(playing)); // only the Test Bell
    // The next day's 08:00 rings from the window, which gives a second play line.
    clock.set(at(2025, 1, 16, 8));
    window.checkBells();
    EXPECT_NE(logText().rfind(playing), logText().find(playing));
}

// A runtime folder that is a link is no place for the ringer lock: the window rings nothing and
// says why, in its status panel and its log.
TEST_F(MainWindowTest, WithoutASafeRuntimeFolderTheWindowRingsNothingAndSaysWhy) {
    writeBells({named(daily(1, encodeDate(2025, 1, 1), encodeTime(8, 0, 0)), "Morning")});
    std::filesystem::create_directory_symlink(runtimeDir.folder.path(), dir / "run-link");
    ::setenv("XDG_RUNTIME_DIR", (dir / "run-link").c_str(), 1);
    MainWindow& window = start();
    // The same reason appears as the panel's tooltip and at the end of the log line.
    const std::string why = "the folder " + (dir / "run-link") + " cannot be used: it is a link";
    auto* panel = find<QLabel>("StatusBar1Panel1");
    EXPECT_EQ(panel->text(), "Bells do not ring from this window");
    EXPECT_LE(panel->fontMetrics().horizontalAdvance(panel->text()), panel->contentsRect().width());
    EXPECT_EQ(panel->toolTip().toStdString(), why);
    EXPECT_NE(logText().find("Message: Bells do not ring from this program: " + why),
              std::string::npos)
        << logText();

    // At the bell's time, nothing is played.
    clock.set(at(2025, 1, 15, 8));
    window.checkBells();
    EXPECT_EQ(logText().find("Playing scheduled event"), std::string::npos);
}

// Only the process that rings sets the clock daily: never both the service and a window.
TEST_F(MainWindowTest, WhileTheServiceRingsTheWindowLeavesTheDailyClockUpdateToIt) {
    // Saved before start(): a daily time update at 07:00 from a local address.
    Settings settings;
    SetDefaults(settings, appDir());
    settings.autosynch = true;
    settings.autotime = encodeTime(7, 0, 0);
    settings.autoserver = "127.0.0.1";
    RegistryStore store(userRegistry(), "HKEY_CURRENT_USER", true);
    ASSERT_TRUE(SaveSettings(settings, store));
    writeBells({});
    auto service = std::make_unique<RingerLock>(bellFile(), RingerRole::Service, 4242);
    ASSERT_TRUE(service->tryAcquire());
    MainWindow& window = start();
    // 07:00:05 falls within the minute of the daily update.
    clock.set(at(2025, 1, 15, 7, 0, 5)); // within the minute of the daily update
    auto* synchTimer = find<QTimer>("SynchTimer");
    ASSERT_TRUE(synchTimer->isActive());
    // A 10 ms interval means the 200 ms wait covers many ticks. None of them may start a time
    // retrieval while the service holds the lock.
    synchTimer->setInterval(10);
    const std::string retrieving = "Retrieving Time From Server...";

    QTest::qWait(200);
    EXPECT_EQ(logText().find(retrieving), std::string::npos);

    // Once the lock is gone and checkBells has taken over the ringing, a later tick starts the
    // retrieval within 2 s.
    service.reset();
    window.checkBells(); // takes the ringing over
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return logText().find(retrieving) != std::string::npos; }, 2000));
}

TEST_F(BellsTest, TimersShowTheTimeAndTheStatusLine) {
    // clockTick shows the time in 12-hour form with seconds, for example 14:15:07 as 02:15:07PM.
    clock.set(at(2025, 1, 15, 14, 15, 7));
    window().clockTick();
    EXPECT_EQ(find<QLabel>("lblTime")->text(), "02:15:07PM");
    // checkBells writes the next bell and the current time into Label12, with a lowercase am or
    // pm.
    clock.set(at(2025, 1, 15, 7, 58, 3));
    window().checkBells();
    EXPECT_EQ(find<QLabel>("Label12")->text(),
              "Next Bell Time: 1/15/2025 8:00:00am    Current Time: 7:58:03am");
}

} // namespace
} // namespace tintora::test
