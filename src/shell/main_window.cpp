// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's behaviour: its commands, their enabling, and what it shows of the bells
#include "shell/main_window.h"

#include "shell/about_box.h"
#include "shell/atomic_clock_page.h"
#include "shell/autostart.h"
#include "shell/bell_list_page.h"
#include "shell/bell_list_tips.h"
#include "shell/help_window.h"
#include "shell/message_boxes.h"
#include "shell/schedule_page.h"
#include "shell/settings.h"
#include "shell/stop_bar.h"
#include "shell/user_guide.h"
#include "shell/web_addresses.h"
#include "shell/window_placement.h"
#include "sound/sound_card_dialog.h"
#include "sound/zones/zone.h"

#include <QApplication>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenu>
#include <QScreen>
#include <QStackedWidget>
#include <QSystemTrayIcon>
#include <QTimer>
#include <filesystem>

// The icons live in this static library; its resources must be registered by hand.
static void initShellResources() {
    // Q_INIT_RESOURCE cannot be used inside a namespace, which is why this helper sits outside
    // tintora. The constructor calls it before loading the window icon from the resource path.
    Q_INIT_RESOURCE(shell_icons);
}

namespace tintora {
namespace {

// Index 0 in both the page list and the page stack, because createPages adds the bell list first
// to each. The schedule (1) and atomic clock (2) pages are reached only by plain index.
enum Page { PageBellList = 0 };

} // namespace

// Members initialise in header declaration order, so ownMessages_ exists before notices_ binds to
// it. With services.messages set, no MessageBoxes are made and the recorder is used instead.
// messages_ refers to notices_, so every message the window gives passes through StartupNotices.
MainWindow::MainWindow(ShellContext& context, const MainWindowServices& services, LogWriter& log,
                       std::unique_ptr<BellRuntime> runtime)
    : ctx_(context)
    , clock_(services.clock)
    , opener_(services.opener)
    , editors_(services.editors)
    , clockSetter_(services.clockSetter)
    , hookApplication_(services.hookApplication)
    , ownMessages_(services.messages ? nullptr : std::make_unique<MessageBoxes>(this))
    , recordedMessages_(services.messages)
    , notices_(services.messages ? *services.messages : *ownMessages_)
    , messages_(notices_)
    , log_(log)
    , runtime_(runtime.release()) {
    // From here the runtime has the window as its QObject parent. The destructor deletes it
    // explicitly first; deleting a child removes it from its parent, so Qt's cleanup of children
    // does not delete it again.
    runtime_->setParent(this);
    // Must run before the icon below is loaded from the ":/tintora" resource path.
    initShellResources();
    setObjectName(QStringLiteral("frmMain"));
    setWindowRole(objectName()); // lets desktop tools find the window by its name
    setAccessibleName(QStringLiteral("Tintora"));
    setWindowTitle(QStringLiteral("Tintora"));
    setWindowIcon(QIcon(QStringLiteral(":/tintora/icons/tintora.svg")));

    // The order matters. Actions exist before the menus and toolbar add them. createMenus makes
    // soundCommands_, which createTray later uses. The status bar comes before the pages because
    // the clock page is handed problemPanel_, which would still be null otherwise.
    createActions();
    createMenus();
    createToolBar();
    createStatusBar();
    setCentralWidget(createPages());
    // The stored size wins over the layout's wish; the pages scroll or clip when it is small.
    setMinimumSize(320, 240);
    // Timers must exist before startUp starts clockTimer_ and before any show event can start
    // welcomeTimer_.
    createTimers();
    connect(runtime_, &BellRuntime::tookOver, this, [this] {
        showRinger();
        refreshSchedule();
    });
    connect(runtime_, &BellRuntime::bellsReloaded, this, &MainWindow::bellsReloaded);

    // The clicked row's number is used directly as the stack index, which holds because items and
    // pages are added in the same order.
    connect(pageList_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { showPage(pageList_->row(item)); });
    bellList_->bellSwitched = [this](int bell, bool on) { switchBell(bell, on); };
    bellList_->editRequested = [this] { editBell(); };
    // Enabling follows the selection only while the bell list page is current; on other pages
    // showPage keeps the toolbar commands disabled.
    bellList_->selectionChanged = [this] {
        if (pageStack_->currentIndex() == PageBellList) {
            setEditorCommandsEnabled(ctx_.tables.AlarmCount > 0);
        }
    };
    bellList_->menuRequested = [this](const QPoint& at) { bellMenu_->popup(at); };
    // The stop bar acts on the runtime's priority part, the same one testBell goes through.
    stopBar_->stopPressed = [this] { runtime_->priority().stop(); };

    startUp();
    // This runs after every start-up step, so the tray icon reflects whatever start-up messages
    // are still pending.
    notices_.finishStartup();
    markTrayForStartupMessages();
}

// The tray icon is hidden before the runtime is deleted; the runtime's player still calls this
// window while it ends.
MainWindow::~MainWindow() {
    if (TrayIcon != nullptr) {
        TrayIcon->hide();
    }
    // The player tells its listeners (this window) as it ends: while the window is whole.
    delete runtime_;
}

// Listeners and the log are attached before runtime_->start(), so events from the runtime's start
// reach the window. The store listener is added only after the first refresh.
void MainWindow::startUp() {
    if (hookApplication_) {
        hookApplication_(*this);
    }
    runtime_->player().addListener(*this);
    runtime_->trigger().addListener(*this);
    notices_.attachLog(log_);

    // The item is checked only when the setting is on and the desktop has not disabled the user's
    // autostart entry.
    AutoStart1->setChecked(ctx_.settings.AutoStart &&
                           !autostartDisabledByDesktop(ctx_.autostart.userEntry));
    applyPlacement();
    clockPage_->restoreAtStartup();

    // The list is filled before the tips attach to its grid and before the runtime starts.
    refreshBellList();
    new BellListTips(bellList_->grid(), ctx_.tables, runtime_->scheduleClock());
    runtime_->start();
    refreshSchedule();
    runtime_->store().addListener([this] { bellsChanged(); });
    showRinger();
    createTray();
    // setCurrentRow only selects the row; the stack switches through itemClicked, which this does
    // not emit, so showPage is called directly.
    pageList_->setCurrentRow(PageBellList);
    showPage(PageBellList);
    // One tick right away gives the clock display a value before the timer's first 1000 ms
    // timeout.
    clockTick();
    clockTimer_->start();
}

void MainWindow::applyPlacement() {
    // The primary screen's size bounds the stored placement. A maximised placement ignores its
    // bounds and returns early.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const WindowPlacement placement = PlaceWindow(ctx_.settings, screen.width(), screen.height());
    if (placement.maximised) {
        setWindowState(Qt::WindowMaximized);
        return;
    }
    move(placement.bounds.left, placement.bounds.top);
    resize(placement.bounds.width, placement.bounds.height);
}

// ---- Bell list and schedule ------------------------------------------------------------------

void MainWindow::setEditorCommandsEnabled(bool haveBells) {
    // Add Bell and Holidays/Exceptions need no selected bell, so both stay enabled here.
    btnAddBell->setEnabled(true);
    // The commands act on the selected bell: none while no row is selected.
    const bool bellChosen = haveBells && bellList_->selectedBell() > 0;
    for (QAction* action : {btnEditBell, EditBell2, DuplicateBell1, btnDeleteBell, DeleteBell2,
                            btnTestBell, TestBell2}) {
        action->setEnabled(bellChosen);
    }
    HolidaysExceptions1->setEnabled(true);
}

void MainWindow::refreshBellList() {
    setWindowTitle(QStringLiteral("Tintora"));
    const bool haveBells = ctx_.tables.AlarmCount > 0;
    bellList_->fill(ctx_.tables);
    // The schedule page shows its no-bells panel exactly when AlarmCount is 0.
    schedule_->showNoBellsPanel(!haveBells);
    setEditorCommandsEnabled(haveBells);
}

void MainWindow::refreshSchedule() {
    schedule_->fill(ctx_.tables);
}

void MainWindow::switchBell(int bell, bool on) {
    // The store reports a refusal through messages_; when it accepts the change, its listener
    // refreshes both lists via bellsChanged.
    runtime_->store().setEnabled(bell, on, messages_);
}

void MainWindow::bellsChanged() {
    refreshBellList();
    refreshSchedule();
}

void MainWindow::bellsReloaded() {
    // A dialog works on the bells it opened with (the store refuses what no longer applies); the
    // lists follow once it has closed.
    if (QApplication::activeModalWidget() != nullptr) {
        // While any modal widget is open, this retries every 250 ms. It refreshes once none is
        // open, so each reload signal ends in exactly one refresh.
        QTimer::singleShot(250, this, &MainWindow::bellsReloaded);
        return;
    }
    bellsChanged();
}

// ---- Commands --------------------------------------------------------------------------------

void MainWindow::openBellWizard(const BellEdit& edit) {
    // Every editor gets the window as parent, the runtime's store and the window's messages.
    EditorHost host{this, runtime_->store(), messages_};
    editors_.openBellWizard(host, edit);
}

void MainWindow::addBell() {
    // A new bell takes the number after the last one: with 5 bells the wizard is opened for bell
    // 6.
    openBellWizard({.CurAlarm = ctx_.tables.AlarmCount + 1, .NewAlarm = true, .DupAlarm = false});
}

void MainWindow::editBell() {
    // The guard matches the enabling rule, so a trigger with no row selected does nothing.
    if (const int n = bellList_->selectedBell(); n > 0) {
        openBellWizard({.CurAlarm = n, .NewAlarm = false, .DupAlarm = false});
    }
}

void MainWindow::duplicateBell() {
    if (const int n = bellList_->selectedBell(); n > 0) {
        openBellWizard({.CurAlarm = n, .NewAlarm = false, .DupAlarm = true});
    }
}

void MainWindow::showHolidays() {
    EditorHost host{this, runtime_->store(), messages_};
    editors_.openHolidays(host);
}

void MainWindow::deleteBell() {
    const int n = bellList_->selectedBell();
    // Alarms is indexed from 1 by bell number. With AlarmCount 4, only n from 1 to 4 reaches the
    // index below.
    if (ctx_.tables.AlarmCount == 0 || n < 1 || n > ctx_.tables.AlarmCount) {
        return;
    }
    const AlRec& bell = ctx_.tables.Alarms[static_cast<std::size_t>(n)];
    // A declined confirmation returns without touching the store.
    if (!messages_.confirm("Are you sure you want to delete the bell \"" + bell.alname + "\"?")) {
        return;
    }
    runtime_->store().remove(n, messages_); // the list keeps the row number, or the new last row
}

void MainWindow::testBell() {
    const int n = bellList_->selectedBell();
    if (n < 1 || n > ctx_.tables.AlarmCount) {
        return;
    }
    const AlRec& bell = ctx_.tables.Alarms[static_cast<std::size_t>(n)];
    // An empty string means the test was accepted. Otherwise the reason takes the same path as the
    // runtime's own problems, into the status bar panel.
    const std::string refused = runtime_->priority().testBell({n, bell.mu, bell.alname});
    if (!refused.empty()) {
        problemShown(refused);
    }
}

sound::SoundSettings MainWindow::soundSettings() const {
    return {ctx_.settings.DedicatedSound, ctx_.settings.SoundDeviceName, ctx_.settings.SoundDevice};
}

// The zones every bell rings in, chosen beside the card; kept by the card's save that follows.
sound::RingInChoice MainWindow::ringInChoice() {
    sound::RingInChoice choice;
    // The offered zones are the names parsed from the Zones setting; the current choice comes from
    // RingZones.
    for (const sound::zones::Zone& zone : sound::zones::ParseZones(ctx_.settings.Zones).zones) {
        choice.zones.push_back(zone.name);
    }
    choice.everyBell = sound::zones::SplitZoneNames(ctx_.settings.RingZones);
    choice.save = [this](const std::vector<std::string>& chosen) {
        // This changes only ctx_.settings in memory; nothing is written to the registry here.
        ctx_.settings.RingZones = sound::zones::JoinZoneNames(chosen);
    };
    return choice;
}

void MainWindow::chooseSoundCard() {
    sound::chooseSoundCard(
        this, runtime_->player().soundDevices(), soundSettings(),
        [this](const sound::SoundSettings& chosen) {
            // The three sound fields are copied, the whole settings block is saved to the user
            // registry, and only then does the runtime apply the settings.
            ctx_.settings.DedicatedSound = chosen.DedicatedSound;
            ctx_.settings.SoundDeviceName = chosen.SoundDeviceName;
            ctx_.settings.SoundDevice = chosen.SoundDevice;
            SaveSettings(ctx_.settings, *ctx_.userRegistry);
            runtime_->applySettings();
        },
        ringInChoice());
}

void MainWindow::openLogFolder() {
    opener_.openPath(QString::fromStdString(logFolder(ctx_.appDir)));
}

void MainWindow::switchAutoStart(bool on) {
    ctx_.settings.AutoStart = on;
    // The setting is saved before the desktop entry is changed.
    SaveSettings(ctx_.settings, *ctx_.userRegistry);
    const std::string problem = SetAutoStart(ctx_.autostart, ctx_.executablePath, on);
    if (!problem.empty()) {
        // setChecked emits toggled, not triggered, so reverting the check does not re-enter this
        // method. ctx_.settings.AutoStart and the saved value keep on.
        AutoStart1->setChecked(!on);
        messages_.warning("Start with the desktop could not be changed: " + problem);
    }
}

void MainWindow::openSupportPage() {
    if (!opener_.openUrl(QString::fromLatin1(SupportPageAddress))) {
        messages_.information("Error starting player program.");
    }
}

void MainWindow::openUserGuide() {
    const std::string guide = userGuidePath(ctx_.executablePath);
    // The guide's path is checked on every request, even after the help window exists.
    if (!std::filesystem::is_regular_file(guide)) {
        messages_.warning("Unable to open help file: " + guide);
        return;
    }
    // Made once, then reused; as a child of the window it is destroyed with it.
    if (help_ == nullptr) {
        help_ = new HelpWindow(QString::fromStdString(guide), opener_, this);
    }
    help_->showContents();
}

void MainWindow::showAbout() {
    // The box runs modally on the stack and is destroyed when exec returns.
    AboutBox about(this, opener_, messages_);
    about.exec();
}

void MainWindow::showPage(int index) {
    pageStack_->setCurrentIndex(index);
    if (index == PageBellList) {
        setEditorCommandsEnabled(ctx_.tables.AlarmCount > 0);
        return;
    }
    // Only the four toolbar actions are disabled; the row menu's actions keep the state they last
    // had.
    for (QAction* action : {btnAddBell, btnEditBell, btnDeleteBell, btnTestBell}) {
        action->setEnabled(false);
    }
}

} // namespace tintora
