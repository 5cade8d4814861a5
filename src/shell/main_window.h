// SPDX-License-Identifier: GPL-3.0-or-later
// The program's main window: bell list, schedule, atomic clock page, trigger and tray icon
#pragma once

#include "clock/clock_setter.h"
#include "core/bell_store.h"
#include "core/bell_trigger.h"
#include "core/clock.h"
#include "core/messages.h"
#include "shell/desktop_opener.h"
#include "shell/editor_launcher.h"
#include "shell/guarded_ringer.h"
#include "shell/log_writer.h"
#include "shell/ringer_duty.h"
#include "shell/shell_context.h"
#include "shell/sleep_watch.h"
#include "shell/startup_notices.h"
#include "shell/trigger_checks.h"
#include "sound/bell_player.h"

#include <QMainWindow>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QStackedWidget;
class QSystemTrayIcon;
class QTimer;

namespace tintora {

class AtomicClockPage;
class MainWindow;
class BellListPage;
class SchedulePage;
class StopBar;

// What the main window is built on; everything outlives the window.
struct MainWindowServices {
    const Clock& clock;
    // Makes the bell player that logs to the program's log.
    std::function<std::unique_ptr<sound::BellPlayer>(LogSink& log)> createPlayer;
    DesktopOpener& opener;
    EditorLauncher& editors;
    clock::ClockSetter& clockSetter;
    // Null: message boxes over the main window.
    Messages* messages = nullptr;
    // Connects the outside requests (second start, termination signals) to the window while it
    // is being created, before anything in its creation can wait on the user.
    std::function<void(MainWindow&)> hookApplication = {};
};

// The program's one main window: the pages, their commands, the bell trigger's timers, the
// notification-area icon, hiding and ending. Each page builds its own controls.
class MainWindow final : public QMainWindow, private RingerListener, private TriggerListener {
    Q_OBJECT
public:
    MainWindow(ShellContext& context, const MainWindowServices& services, LogWriter& log);
    ~MainWindow() override;

    // Refill the bell list and the schedule.
    void refreshBellList();
    void refreshSchedule();

    // Commands.
    void addBell();
    void editBell();
    void duplicateBell();
    void deleteBell();
    void testBell();
    void switchBell(int bell, bool on);
    void showHolidays();
    void chooseSoundCard();
    void openLogFolder();
    // "Start with the desktop": the user's own switch for the autostart entry.
    void switchAutoStart(bool on);
    void openSupportPage();
    void openUserGuide();
    void showAbout();
    void showPage(int index);

    // Hiding, restoring and ending.
    void showFromTray();
    void exitProgram();
    // A second start asked for the window ("_Restore").
    void restoreRequested();
    // The counterpart of WM_CLOSE to the application window: SIGTERM, SIGINT, SIGHUP.
    void closeRequested();

    // Start-up without showing: the off-screen first show 100 ms after the loop starts.
    void startHidden();
    // A message of start-up (the bell file's, say): logged now, shown without blocking when the
    // window first shows on the screen; until then the tray icon is marked.
    void addStartupMessage(const std::string& text);

    // The timers' jobs.
    void finishHiddenStart();
    void clockTick();
    void showWelcome();
    void checkBells();

    int scalarm() const { return player_->currentBell(); }
    sound::BellPlayer& player() { return *player_; }
    const Clock& scheduleClock() const { return scheduleClock_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Building the window (main_window_layout.cpp).
    void createActions();
    void createMenus();
    void createToolBar();
    QWidget* createPages();
    void createStatusBar();
    void createTray();
    void createTimers();

    void startUp();
    void applyPlacement();
    void setEditorCommandsEnabled(bool haveBells);
    void openBellWizard(const BellEdit& edit);
    void bellsChanged();
    void recordCloseAndSave();
    void hideToTray();
    void showRestored();
    void armPreciseCheck();
    void showRinger();
    // Runs a check at once after a resume from suspend or a step of the clock (logged).
    void watchForSleepAndClockSteps();
    void showStartupMessages();
    void markTrayForStartupMessages();

    // RingerListener
    void stopControlChanged(bool shown, bool enabled) override;
    void captionChanged(const std::string& caption) override;
    void problemShown(const std::string& text) override;
    // TriggerListener
    void statusLineChanged(const std::string& text) override;
    void scheduleRebuilt() override;
    sound::SoundSettings soundSettings() const;

    ShellContext& ctx_;
    const Clock& clock_;
    ScheduleClock scheduleClock_;
    BellStore bells_; // every change of bells and exceptions
    DesktopOpener& opener_;
    EditorLauncher& editors_;
    clock::ClockSetter& clockSetter_;
    std::function<void(MainWindow&)> hookApplication_;
    std::unique_ptr<Messages> ownMessages_;
    Messages* recordedMessages_; // the tests' recorder, or null for boxes
    StartupNotices notices_;
    Messages& messages_;
    LogWriter& log_;
    std::unique_ptr<sound::BellPlayer> player_;
    // Rings only while no background service does.
    RingerDuty ringerDuty_;
    GuardedRinger ringer_;
    BellTrigger trigger_;
    // Shown on the screen at least once (the off-screen show of a hidden start does not count):
    // until then the stored placement is the window's, whatever the platform reports.
    bool shownOnScreen_ = false;
    SleepWatch* sleepWatch_ = nullptr;

    // Navigation and pages.
    QListWidget* InspectorBar1 = nullptr;
    QStackedWidget* Notebook11 = nullptr;
    BellListPage* bellList_ = nullptr;
    SchedulePage* schedule_ = nullptr;
    AtomicClockPage* clockPage_ = nullptr;
    StopBar* stopBar_ = nullptr;
    QLabel* StatusPanel1 = nullptr;
    QLabel* StatusPanel2 = nullptr;

    // Commands: toolbar, row menu, menus, tray menu.
    QAction* btnAddBell = nullptr;
    QAction* btnEditBell = nullptr;
    QAction* btnDeleteBell = nullptr;
    QAction* btnTestBell = nullptr;
    QAction* EditBell2 = nullptr;
    QAction* TestBell2 = nullptr;
    QAction* DeleteBell2 = nullptr;
    QAction* DuplicateBell1 = nullptr;
    QAction* CloseWindow1 = nullptr;
    QAction* Exit1 = nullptr;
    QAction* HolidaysExceptions1 = nullptr;
    QAction* SoundCardOptions1 = nullptr;
    QAction* ViewLogFolder1 = nullptr;
    QAction* AutoStart1 = nullptr;
    QAction* OnlineSupport1 = nullptr;
    QAction* Contents1 = nullptr;
    QAction* About1 = nullptr;
    QAction* Details1 = nullptr;
    QAction* Exit2 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QSystemTrayIcon* TrayIcon = nullptr;

    // Object names STFix, Timer1, Timer2, AlarmCheck.
    QTimer* hiddenStartTimer_ = nullptr;
    QTimer* clockTimer_ = nullptr;
    QTimer* welcomeTimer_ = nullptr;
    QTimer* bellCheckTimer_ = nullptr;
    // Single shot at the exact moment of the first entry when it falls due before the next tick.
    QTimer* preciseCheckTimer_ = nullptr;
    TriggerChecks* checks_ = nullptr; // drives the trigger with the two check timers
};

} // namespace tintora
