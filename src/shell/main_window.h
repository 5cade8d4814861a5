#pragma once

#include "clock/clock_setter.h"
#include "core/bell_book.h"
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
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QStackedWidget;
class QSystemTrayIcon;
class QTableWidget;
class QTimeEdit;
class QTimer;
class QToolButton;

namespace tintora {

class AtomicClockPage;
class TfrmMain;

// What the main window is built on; everything outlives the window.
struct MainWindowServices {
    const Clock& clock;
    // Makes the bell player that logs to the window's log.
    std::function<std::unique_ptr<sound::BellPlayer>(LogSink& log)> createPlayer;
    DesktopOpener& opener;
    EditorLauncher& editors;
    clock::ClockSetter& clockSetter;
    // Null: message boxes over the main window.
    Messages* messages = nullptr;
    // Connects the outside requests (second start, termination signals) to the window while it
    // is being created, before anything in its creation can wait on the user.
    std::function<void(TfrmMain&)> hookApplication = {};
};

// The program's one main window: bell list, schedule, atomic clock page, the bell trigger's
// timers, the notification-area icon, hiding and ending.
class TfrmMain final : public QMainWindow, private RingerListener, private TriggerListener {
    Q_OBJECT
public:
    TfrmMain(ShellContext& context, const MainWindowServices& services);
    ~TfrmMain() override;

    // Refill the bell grid and the schedule grid.
    void LoadList();
    void LoadEvents();

    // Commands.
    void AddBellClick();
    void EditBellClick();
    void DuplicateBellClick();
    void DeleteBellClick();
    void TestBellClick();
    void HolidaysExceptions1Click();
    void SoundCardOptions1Click();
    void ViewLogFolder1Click();
    // "Start with the desktop": the user's own switch for the autostart entry.
    void AutoStart1Click(bool on);
    void OnlineSupport1Click();
    void Contents1Click();
    void About1Click();
    void InspectorBar1ItemClick(int index);
    void grAlarmsCheckClick(int row, bool checked);
    void grAlarmsRightClick(const QPoint& gridPos);

    // Hiding, restoring and ending.
    void Details1Click();
    void Exit1Click();
    // A second start asked for the window ("_Restore").
    void RestoreRequested();
    // The counterpart of WM_CLOSE to the application window: SIGTERM, SIGINT, SIGHUP.
    void CloseRequested();

    // Start-up without showing: the off-screen first show 100 ms after the loop starts.
    void startHidden();
    // A message of start-up (the bell file's, say): logged now, shown without blocking when the
    // window first shows on the screen; until then the tray icon is marked.
    void addStartupMessage(const std::string& text);

    // The timers' handlers.
    void STFixTimer();
    void Timer1Timer();
    void Timer2Timer();
    void AlarmCheckTimer();

    int scalarm() const { return player_->currentBell(); }
    LogWriter& log() { return log_; }
    sound::BellPlayer& player() { return *player_; }
    const Clock& scheduleClock() const { return scheduleClock_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Building the window (main_window_layout.cpp).
    void createActions();
    void createMenus();
    void createToolBar();
    QWidget* createBellListPage();
    QWidget* createSchedulePage();
    QWidget* createAtomicClockPage();
    QWidget* createStopBar();
    void createStatusBar();
    void createTray();
    void createTimers();
    void layoutEmptyListPanels();

    // Creation steps.
    void FormCreate();
    void applyPlacement();
    void setEditorCommandsEnabled(bool haveBells);
    int selectedBell() const;
    void keepCurrentRow(int row);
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

    void MediaPlayer1StopClick();

    ShellContext& ctx_;
    const Clock& clock_;
    ScheduleClock scheduleClock_;
    BellBook bells_; // every change of bells and exceptions
    DesktopOpener& opener_;
    EditorLauncher& editors_;
    clock::ClockSetter& clockSetter_;
    std::function<void(TfrmMain&)> hookApplication_;
    std::unique_ptr<Messages> ownMessages_;
    Messages* recordedMessages_; // the tests' recorder, or null for boxes
    StartupNotices notices_;
    Messages& messages_;
    LogWriter log_;
    EventLogFile eventLog_;
    std::unique_ptr<sound::BellPlayer> player_;
    // Rings only while no background service does.
    RingerDuty ringerDuty_;
    GuardedRinger ringer_;
    BellTrigger trigger_;
    // Shown on the screen at least once (the off-screen show of a hidden start does not count):
    // until then the stored placement is the window's, whatever the platform reports.
    bool shownOnScreen_ = false;
    SleepWatch* sleepWatch_ = nullptr;

    // Navigation, pages and grids.
    QListWidget* InspectorBar1 = nullptr;
    QStackedWidget* Notebook11 = nullptr;
    QTableWidget* grAlarms = nullptr;
    QTableWidget* grEvents = nullptr;
    QLabel* pnNoAlarms = nullptr;
    QLabel* pnNoAlarms2 = nullptr;
    // Atomic Clock page.
    QComboBox* cboTimeServer = nullptr;
    QCheckBox* chkSynch = nullptr;
    QTimeEdit* dtSynch = nullptr;
    QGroupBox* gbSystemTime = nullptr;
    QLabel* lblTime = nullptr;
    QPushButton* Button1 = nullptr;
    AtomicClockPage* clockPage_ = nullptr;
    // Stop bar and status bar.
    QToolButton* MediaPlayer1 = nullptr;
    QLabel* Label12 = nullptr;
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

    QTimer* STFix = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;
    QTimer* AlarmCheck = nullptr;
    // Single shot at the exact moment of the first entry when it falls due before the next tick.
    QTimer* AlarmPrecise = nullptr;
    TriggerChecks* checks_ = nullptr; // drives the trigger with AlarmCheck and AlarmPrecise
};

} // namespace tintora
