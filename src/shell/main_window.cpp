#include "shell/main_window.h"

#include "core/formats.h"
#include "core/moment_text.h"
#include "shell/about_box.h"
#include "shell/atomic_clock_page.h"
#include "shell/autostart.h"
#include "shell/bell_list_tips.h"
#include "shell/message_boxes.h"
#include "shell/settings.h"
#include "shell/user_guide.h"
#include "shell/web_addresses.h"
#include "shell/window_placement.h"
#include "sound/sound_card_dialog.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

// The icons live in this static library; its resources must be registered by hand.
static void initShellResources() {
    Q_INIT_RESOURCE(shell_icons);
}

namespace tintora {
namespace {

enum Page { PageBellList = 0 };

QIcon repeatIcon(AlarmRepTypes endType) {
    switch (endType) {
    case AlarmRepTypes::Individual:
        return QIcon(QStringLiteral(":/tintora/icons/rep_once.svg")); // imgreponce
    case AlarmRepTypes::SDate:
        return QIcon(QStringLiteral(":/tintora/icons/rep_end.svg")); // imgrepend
    case AlarmRepTypes::Forever:
    case AlarmRepTypes::XTimes:
        break;
    }
    return QIcon(QStringLiteral(":/tintora/icons/rep_forever.svg")); // imgrepforever
}

QTableWidgetItem* textItem(const std::string& text) {
    return new QTableWidgetItem(QString::fromStdString(text));
}

QTableWidgetItem* gridItem(QTableWidget* grid, int row, int column) {
    QTableWidgetItem* item = grid->item(row, column);
    if (item == nullptr) {
        item = new QTableWidgetItem;
        grid->setItem(row, column, item);
    }
    return item;
}

} // namespace

TfrmMain::TfrmMain(ShellContext& context, const MainWindowServices& services)
    : ctx_(context)
    , clock_(services.clock)
    , scheduleClock_(services.clock)
    , bells_(context.tables, context.settings.BellFilePath, scheduleClock_)
    , opener_(services.opener)
    , editors_(services.editors)
    , clockSetter_(services.clockSetter)
    , hookApplication_(services.hookApplication)
    , ownMessages_(services.messages ? nullptr : std::make_unique<MessageBoxes>(this))
    , recordedMessages_(services.messages)
    , notices_(services.messages ? *services.messages : *ownMessages_)
    , messages_(notices_)
    , log_(logFolder(context.appDir), services.clock)
    , player_(services.createPlayer(log_))
    , ringerDuty_(context.settings.BellFilePath, RingerRole::Window,
                  QCoreApplication::applicationPid(), context.tables, services.clock,
                  scheduleClock_)
    , ringer_(*player_, ringerDuty_)
    , trigger_(context.tables, services.clock, scheduleClock_, ringer_, log_, context.MonthFirst) {
    initShellResources();
    setObjectName(QStringLiteral("frmMain"));
    setWindowRole(objectName()); // lets desktop tools find the window by its name
    setAccessibleName(QStringLiteral("Tintora"));
    setWindowTitle(QStringLiteral("Tintora"));
    setWindowIcon(QIcon(QStringLiteral(":/tintora/icons/tintora.svg")));

    createActions();
    createMenus();
    createToolBar();

    auto* centre = new QWidget;
    centre->setObjectName(QStringLiteral("pnCentre"));
    auto* row = new QHBoxLayout(centre);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    InspectorBar1 = new QListWidget;
    InspectorBar1->setObjectName(QStringLiteral("InspectorBar1"));
    InspectorBar1->setAccessibleName(QStringLiteral("Functions"));
    InspectorBar1->setFixedWidth(83);
    InspectorBar1->setViewMode(QListView::IconMode);
    InspectorBar1->setFlow(QListView::TopToBottom);
    InspectorBar1->setMovement(QListView::Static);
    InspectorBar1->setIconSize(QSize(40, 40));
    InspectorBar1->setGridSize(QSize(80, 76));
    InspectorBar1->setWrapping(false);
    InspectorBar1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    InspectorBar1->setWordWrap(true);
    InspectorBar1->setToolTip(QStringLiteral("Functions"));
    for (const auto& [text, icon] :
         {std::pair{"Bell List", ":/tintora/icons/bell_list.svg"},
          std::pair{"Bell Schedule", ":/tintora/icons/schedule.svg"},
          std::pair{"Atomic Clock", ":/tintora/icons/atomic_clock.svg"}}) {
        auto* item =
            new QListWidgetItem(QIcon(QString::fromLatin1(icon)), QString::fromLatin1(text));
        item->setTextAlignment(Qt::AlignHCenter);
        InspectorBar1->addItem(item);
    }
    row->addWidget(InspectorBar1);

    auto* right = new QVBoxLayout;
    right->setSpacing(0);
    Notebook11 = new QStackedWidget;
    Notebook11->setObjectName(QStringLiteral("Notebook11"));
    Notebook11->setAccessibleName(QStringLiteral("Pages"));
    Notebook11->addWidget(createBellListPage());
    Notebook11->addWidget(createSchedulePage());
    Notebook11->addWidget(createAtomicClockPage());
    right->addWidget(Notebook11, 1);
    right->addWidget(createStopBar());
    row->addLayout(right, 1);
    setCentralWidget(centre);
    // The stored size wins over the layout's wish; the pages scroll or clip when it is small.
    setMinimumSize(320, 240);
    createStatusBar();
    createTimers();
    checks_ = new TriggerChecks(trigger_, ringerDuty_, *AlarmCheck, *AlarmPrecise, this);
    connect(checks_, &TriggerChecks::tookOver, this, [this] {
        log_.WriteLog("Bells ring from this window now");
        showRinger();
        LoadEvents();
    });

    connect(InspectorBar1, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { InspectorBar1ItemClick(InspectorBar1->row(item)); });
    connect(grAlarms, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (item->column() == 0) {
            grAlarmsCheckClick(item->row() + 1, item->checkState() == Qt::Checked);
        }
    });
    connect(grAlarms, &QTableWidget::cellDoubleClicked, this, [this] {
        if (ctx_.tables.AlarmCount > 0) {
            EditBellClick();
        }
    });
    connect(grAlarms, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { grAlarmsRightClick(pos); });

    FormCreate();
    notices_.finishStartup();
    markTrayForStartupMessages();
}

TfrmMain::~TfrmMain() {
    // Destruction at the end of the program: the exit lines, then the icon goes.
    log_.StopLogging();
    if (TrayIcon != nullptr) {
        TrayIcon->hide();
    }
}

void TfrmMain::FormCreate() {
    Label12->clear();
    MediaPlayer1->hide();
    player_->addListener(*this);
    trigger_.addListener(*this);

    log_.StartLogging();
    log_.LogVersion();
    if (hookApplication_) {
        hookApplication_(*this);
    }
    notices_.attachLog(log_);
    trigger_.setMissedBellLimit(ctx_.settings.MissedBellLimit);
    watchForSleepAndClockSteps();
    OpenEventLog(eventLog_, ctx_.appDir, messages_);
    const std::string autostartProblem =
        RegisterAutoStart(ctx_.autostart, ctx_.executablePath, ctx_.settings.AutoStart);
    (void)autostartProblem; // start-up goes on whatever the desktop's autostart folder allows
    AutoStart1->setChecked(ctx_.settings.AutoStart &&
                           !autostartDisabledByDesktop(ctx_.autostart.userEntry));
    applyPlacement();
    clockPage_ = new AtomicClockPage(
        AtomicClockControls{cboTimeServer, chkSynch, dtSynch, lblTime, Button1, StatusPanel2},
        ctx_.settings, *ctx_.userRegistry, messages_, log_, clock_, clockSetter_, this);
    clockPage_->restoreAtStartup();

    player_->applySettings(soundSettings());

    LoadList();
    new BellListTips(grAlarms, ctx_.tables, scheduleClock_);
    bells_.rebuildSchedule();
    LoadEvents();
    bells_.addListener([this] { bellsChanged(); });
    if (!ringerDuty_.start()) {
        log_.WriteLog("Bells ring from " +
                      currentRinger(ctx_.settings.BellFilePath).value_or("another program"));
    }
    showRinger();
    createTray();
    InspectorBar1->setCurrentRow(PageBellList);
    InspectorBar1ItemClick(PageBellList);
    Timer1Timer();
    Timer1->start();
}

void TfrmMain::applyPlacement() {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const WindowPlacement placement = PlaceWindow(ctx_.settings, screen.width(), screen.height());
    if (placement.maximised) {
        setWindowState(Qt::WindowMaximized);
        return;
    }
    move(placement.bounds.left, placement.bounds.top);
    resize(placement.bounds.width, placement.bounds.height);
}

// ---- Bell grid -------------------------------------------------------------------------------

void TfrmMain::setEditorCommandsEnabled(bool haveBells) {
    btnAddBell->setEnabled(true);
    for (QAction* action : {btnEditBell, EditBell2, DuplicateBell1, btnDeleteBell, DeleteBell2,
                            btnTestBell, TestBell2}) {
        action->setEnabled(haveBells);
    }
    HolidaysExceptions1->setEnabled(true);
}

void TfrmMain::LoadList() {
    setWindowTitle(QStringLiteral("Tintora"));
    const int currentRow = std::max(0, grAlarms->currentRow());
    const QSignalBlocker block(grAlarms);
    const BellTables& tables = ctx_.tables;
    if (tables.AlarmCount == 0) {
        grAlarms->clearContents();
        grAlarms->setRowCount(1);
        grAlarms->setItem(0, 2, textItem("Please click on the Add Bell button to create a bell."));
        setEditorCommandsEnabled(false);
        pnNoAlarms->show();
        pnNoAlarms2->show();
        return;
    }
    pnNoAlarms->hide();
    pnNoAlarms2->hide();
    setEditorCommandsEnabled(true);
    grAlarms->setRowCount(tables.AlarmCount);
    for (int n = 1; n <= tables.AlarmCount; ++n) {
        const AlRec& bell = tables.Alarms[static_cast<std::size_t>(n)];
        // Items are refilled in place: a refill may run inside the check box's own signal.
        QTableWidgetItem* check = gridItem(grAlarms, n - 1, 0);
        check->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        check->setCheckState(bell.enabled ? Qt::Checked : Qt::Unchecked);
        check->setData(Qt::AccessibleTextRole, QStringLiteral("Bell on"));
        gridItem(grAlarms, n - 1, 1)->setIcon(repeatIcon(bell.tm.AlEndType));
        gridItem(grAlarms, n - 1, 2)->setText(QString::fromStdString(bell.alname));
    }
    keepCurrentRow(currentRow);
}

void TfrmMain::keepCurrentRow(int row) {
    // The toolbar's commands act on the current row: there always is one while there are bells.
    grAlarms->setCurrentCell(std::clamp(row, 0, ctx_.tables.AlarmCount - 1), 2);
}

void TfrmMain::LoadEvents() {
    const BellTables& tables = ctx_.tables;
    if (tables.AlarmCount == 0) {
        return;
    }
    grEvents->clearContents();
    grEvents->setRowCount(std::max(1, tables.SchedCount));
    for (int i = 1; i <= tables.SchedCount; ++i) {
        const AlarmSchedT& entry = tables.AlarmSched[static_cast<std::size_t>(i)];
        grEvents->setItem(i - 1, 0, textItem(std::to_string(i)));
        grEvents->setItem(i - 1, 1, textItem(MomentText(entry.altime)));
        grEvents->setItem(i - 1, 2,
                          textItem(tables.Alarms[static_cast<std::size_t>(entry.alnumber)].alname));
    }
    // The design's 138 pixels were measured for another font: never cut a moment text.
    const int widest =
        grEvents->fontMetrics().horizontalAdvance(QStringLiteral("12/30/2099 12:00:00AM"));
    grEvents->setColumnWidth(1, std::max(138, widest + 12));
    grEvents->selectRow(0);
}

int TfrmMain::selectedBell() const {
    return grAlarms->currentRow() + 1;
}

void TfrmMain::grAlarmsCheckClick(int row, bool checked) {
    bells_.setEnabled(row, checked, messages_);
}

void TfrmMain::bellsChanged() {
    LoadList();
    LoadEvents();
    armPreciseCheck();
}

void TfrmMain::grAlarmsRightClick(const QPoint& gridPos) {
    const int row = grAlarms->rowAt(gridPos.y());
    if (row < 0 || row + 1 > ctx_.tables.AlarmCount) {
        return;
    }
    grAlarms->selectRow(row);
    QCoreApplication::processEvents();
    PopupMenu2->popup(grAlarms->viewport()->mapToGlobal(gridPos));
}

// ---- Commands --------------------------------------------------------------------------------

void TfrmMain::openBellWizard(const BellEdit& edit) {
    EditorHost host{this, bells_, messages_};
    editors_.openBellWizard(host, edit);
}

void TfrmMain::AddBellClick() {
    openBellWizard({.CurAlarm = ctx_.tables.AlarmCount + 1, .NewAlarm = true, .DupAlarm = false});
}

void TfrmMain::EditBellClick() {
    if (ctx_.tables.AlarmCount > 0) {
        openBellWizard({.CurAlarm = selectedBell(), .NewAlarm = false, .DupAlarm = false});
    }
}

void TfrmMain::DuplicateBellClick() {
    if (ctx_.tables.AlarmCount > 0) {
        openBellWizard({.CurAlarm = selectedBell(), .NewAlarm = false, .DupAlarm = true});
    }
}

void TfrmMain::HolidaysExceptions1Click() {
    EditorHost host{this, bells_, messages_};
    editors_.openHolidays(host);
}

void TfrmMain::DeleteBellClick() {
    const int n = selectedBell();
    if (ctx_.tables.AlarmCount == 0 || n < 1 || n > ctx_.tables.AlarmCount) {
        return;
    }
    if (!messages_.confirm("Are you sure you want to delete this alarm?")) {
        return;
    }
    bells_.remove(n, messages_); // the list keeps the row number, or the new last row
}

void TfrmMain::TestBellClick() {
    const int n = selectedBell();
    if (n < 1 || n > ctx_.tables.AlarmCount) {
        return;
    }
    const AlRec& bell = ctx_.tables.Alarms[static_cast<std::size_t>(n)];
    player_->testBell({n, bell.mu, bell.alname});
}

void TfrmMain::MediaPlayer1StopClick() {
    player_->stop();
}

sound::SoundSettings TfrmMain::soundSettings() const {
    return {ctx_.settings.DedicatedSound, ctx_.settings.SoundDeviceName, ctx_.settings.SoundDevice};
}

void TfrmMain::SoundCardOptions1Click() {
    sound::chooseSoundCard(this, player_->soundDevices(), soundSettings(),
                           [this](const sound::SoundSettings& chosen) {
                               ctx_.settings.DedicatedSound = chosen.DedicatedSound;
                               ctx_.settings.SoundDeviceName = chosen.SoundDeviceName;
                               ctx_.settings.SoundDevice = chosen.SoundDevice;
                               SaveSettings(ctx_.settings, *ctx_.userRegistry);
                               player_->applySettings(chosen);
                           });
}

void TfrmMain::ViewLogFolder1Click() {
    opener_.openPath(QString::fromStdString(logFolder(ctx_.appDir)));
}

void TfrmMain::AutoStart1Click(bool on) {
    ctx_.settings.AutoStart = on;
    SaveSettings(ctx_.settings, *ctx_.userRegistry);
    const std::string problem = SetAutoStart(ctx_.autostart, ctx_.executablePath, on);
    if (!problem.empty()) {
        AutoStart1->setChecked(!on);
        messages_.warning("Start with the desktop could not be changed: " + problem);
    }
}

void TfrmMain::OnlineSupport1Click() {
    if (!opener_.openUrl(QString::fromLatin1(SupportPageAddress))) {
        messages_.information("Error starting player program.");
    }
}

void TfrmMain::Contents1Click() {
    const std::string guide = userGuidePath(ctx_.executablePath);
    if (!opener_.openPath(QString::fromStdString(guide))) {
        messages_.warning("Unable to open help file: " + guide);
    }
}

void TfrmMain::About1Click() {
    TfrmAbout about(this, opener_, messages_);
    about.exec();
}

void TfrmMain::InspectorBar1ItemClick(int index) {
    Notebook11->setCurrentIndex(index);
    if (index == PageBellList) {
        setEditorCommandsEnabled(ctx_.tables.AlarmCount > 0);
        return;
    }
    for (QAction* action : {btnAddBell, btnEditBell, btnDeleteBell, btnTestBell}) {
        action->setEnabled(false);
    }
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == grAlarms || watched == grEvents) && event->type() == QEvent::Resize) {
        layoutEmptyListPanels();
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace tintora
