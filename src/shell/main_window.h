// SPDX-License-Identifier: GPL-3.0-or-later
// The program's main window: bell list, schedule, atomic clock page, trigger and tray icon
#pragma once

#include "clock/clock_setter.h"
#include "core/bell_trigger.h"
#include "core/clock.h"
#include "core/messages.h"
#include "runtime/bell_runtime.h"
#include "shell/desktop_opener.h"
#include "shell/editor_launcher.h"
#include "shell/log_writer.h"
#include "shell/shell_context.h"
#include "shell/startup_notices.h"
#include "sound/bell_player.h"
#include "sound/sound_card_dialog.h"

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
class SoundCommands;
class BellListPage;
class HelpWindow;
class SchedulePage;
class StopBar;

// What the main window is built on; everything outlives the window.
struct MainWindowServices {
    const Clock& clock;
    // Makes the bell player of the program's bell runtime, logging to the program's log.
    RuntimeParts::PlayerFactory createPlayer;
    DesktopOpener& opener;
    EditorLauncher& editors;
    clock::ClockSetter& clockSetter;
    // Null: message boxes over the main window.
    Messages* messages = nullptr;
    // Connects the outside requests (second start, termination signals) to the window while it
    // is being created, before anything in its creation can wait on the user.
    std::function<void(MainWindow&)> hookApplication = {};
};

// The program's one main window: the pages, their commands, the notification-area icon, hiding and
// ending. Each page builds its own controls. The bells ring from the window's bell runtime, which
// the window only listens to.
class MainWindow final : public QMainWindow, private RingerListener, private TriggerListener {
    Q_OBJECT
public:
    // The window takes over the runtime its program made and read the bell file with.
    MainWindow(ShellContext& context, const MainWindowServices& services, LogWriter& log,
               std::unique_ptr<BellRuntime> runtime);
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
    // A request from outside to end (SIGTERM, SIGINT, SIGHUP): open boxes are answered as if
    // closed, and the window closes for good, which ends the program.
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

    // The bell the player was handed last, 0 before the first.
    int currentBell() const { return runtime_->player().currentBell(); }
    BellRuntime& runtime() { return *runtime_; }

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
    void showRinger();
    // Another program changed the bell file: the lists show it now, or once no dialog is open.
    void bellsReloaded();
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
    sound::RingInChoice ringInChoice();

    ShellContext& ctx_;
    const Clock& clock_;
    DesktopOpener& opener_;
    EditorLauncher& editors_;
    clock::ClockSetter& clockSetter_;
    std::function<void(MainWindow&)> hookApplication_;
    std::unique_ptr<Messages> ownMessages_;
    Messages* recordedMessages_; // the tests' recorder, or null for boxes
    StartupNotices notices_;
    Messages& messages_;
    LogWriter& log_;
    // Owned as a child, so that its timers are found by name; deleted before the window's parts.
    BellRuntime* runtime_;
    SoundCommands* soundCommands_ = nullptr;
    // Shown on the screen at least once (the off-screen show of a hidden start does not count):
    // until then the stored placement is the window's, whatever the platform reports.
    bool shownOnScreen_ = false;

    // Navigation and pages.
    QListWidget* pageList_ = nullptr;
    QStackedWidget* pageStack_ = nullptr;
    BellListPage* bellList_ = nullptr;
    SchedulePage* schedule_ = nullptr;
    AtomicClockPage* clockPage_ = nullptr;
    StopBar* stopBar_ = nullptr;
    HelpWindow* help_ = nullptr; // made at the first Help, Contents...; a child of the window
    QLabel* ringerPanel_ = nullptr;
    QLabel* problemPanel_ = nullptr;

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
    QAction* trayExit_ = nullptr;
    QMenu* trayMenu_ = nullptr;
    QMenu* bellMenu_ = nullptr;
    QSystemTrayIcon* TrayIcon = nullptr;

    // Object names STFix, Timer1, Timer2.
    QTimer* hiddenStartTimer_ = nullptr;
    QTimer* clockTimer_ = nullptr;
    QTimer* welcomeTimer_ = nullptr;
};

} // namespace tintora
