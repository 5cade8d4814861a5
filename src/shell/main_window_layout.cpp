// SPDX-License-Identifier: GPL-3.0-or-later
// Building the main window's frame: commands, menus, toolbar, pages, status bar, tray, timers.
#include "shell/atomic_clock_page.h"
#include "shell/bell_list_page.h"
#include "shell/main_window.h"
#include "shell/schedule_page.h"
#include "shell/sound_commands.h"
#include "shell/stop_bar.h"
#include "ui/elided_label.h"
#include "ui/named_widget.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTableWidget>
#include <QTimeEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tintora {
namespace {

// The object name gives each action a findable name. An empty icon path leaves the action without
// an icon.
QAction* makeAction(QObject* parent, const QString& objectName, const QString& text,
                    const QString& icon = {}) {
    auto* action = new QAction(text, parent);
    action->setObjectName(objectName);
    if (!icon.isEmpty()) {
        action->setIcon(QIcon(icon));
    }
    return action;
}

} // namespace

// Every action is a child of the window, and every connection uses the window as context. Qt drops
// the connections when the window is destroyed.
void MainWindow::createActions() {
    btnAddBell = makeAction(this, QStringLiteral("btnAddBell"), QStringLiteral("Add Bell"),
                            QStringLiteral(":/tintora/icons/add_bell.svg"));
    btnEditBell = makeAction(this, QStringLiteral("btnEditBell"), QStringLiteral("Edit Bell"),
                             QStringLiteral(":/tintora/icons/edit_bell.svg"));
    btnDeleteBell = makeAction(this, QStringLiteral("btnDeleteBell"), QStringLiteral("Delete Bell"),
                               QStringLiteral(":/tintora/icons/delete_bell.svg"));
    btnTestBell = makeAction(this, QStringLiteral("btnTestBell"), QStringLiteral("Test Bell"),
                             QStringLiteral(":/tintora/icons/test_bell.svg"));
    // The actions without icons serve the bell row menu; each calls the same method as its toolbar
    // twin.
    EditBell2 = makeAction(this, QStringLiteral("EditBell2"), QStringLiteral("Edit Bell"));
    TestBell2 = makeAction(this, QStringLiteral("TestBell2"), QStringLiteral("Test Bell"));
    DeleteBell2 = makeAction(this, QStringLiteral("DeleteBell2"), QStringLiteral("Delete Bell"));
    DuplicateBell1 =
        makeAction(this, QStringLiteral("DuplicateBell1"), QStringLiteral("Duplicate Bell..."));
    CloseWindow1 =
        makeAction(this, QStringLiteral("CloseWindow1"), QStringLiteral("&Close Window"));
    Exit1 = makeAction(this, QStringLiteral("Exit1"), QStringLiteral("E&xit Tintora"));
    HolidaysExceptions1 = makeAction(this, QStringLiteral("HolidaysExceptions1"),
                                     QStringLiteral("&Holidays/Exceptions..."));
    SoundCardOptions1 = makeAction(this, QStringLiteral("SoundCardOptions1"),
                                   QStringLiteral("Sound Card Options..."));
    ViewLogFolder1 =
        makeAction(this, QStringLiteral("ViewLogFolder1"), QStringLiteral("View Log Folder..."));
    AutoStart1 =
        makeAction(this, QStringLiteral("AutoStart1"), QStringLiteral("Start with the desktop"));
    // Being checkable makes triggered carry the new check state, which switchAutoStart receives.
    AutoStart1->setCheckable(true);
    OnlineSupport1 =
        makeAction(this, QStringLiteral("OnlineSupport1"), QStringLiteral("Online Support..."));
    Contents1 = makeAction(this, QStringLiteral("Contents1"), QStringLiteral("Contents..."));
    About1 = makeAction(this, QStringLiteral("About1"), QStringLiteral("About Tintora..."));
    Details1 = makeAction(this, QStringLiteral("Details1"), QStringLiteral("&View Tintora Window"));
    // The tray's Exit is a separate action named "Exit2", with the same text and slot as Exit1.
    trayExit_ = makeAction(this, QStringLiteral("Exit2"), QStringLiteral("E&xit Tintora"));

    for (QAction* action : {btnAddBell, btnEditBell, btnDeleteBell, btnTestBell}) {
        action->setToolTip(action->text());
    }
    connect(btnAddBell, &QAction::triggered, this, [this] { addBell(); });
    connect(btnEditBell, &QAction::triggered, this, [this] { editBell(); });
    connect(EditBell2, &QAction::triggered, this, [this] { editBell(); });
    connect(DuplicateBell1, &QAction::triggered, this, [this] { duplicateBell(); });
    connect(btnDeleteBell, &QAction::triggered, this, [this] { deleteBell(); });
    connect(DeleteBell2, &QAction::triggered, this, [this] { deleteBell(); });
    connect(btnTestBell, &QAction::triggered, this, [this] { testBell(); });
    connect(TestBell2, &QAction::triggered, this, [this] { testBell(); });
    // close() goes through closeEvent, which hides the window to the tray unless AllowClose or
    // Exiting is set.
    connect(CloseWindow1, &QAction::triggered, this, [this] { close(); });
    connect(Exit1, &QAction::triggered, this, [this] { exitProgram(); });
    connect(trayExit_, &QAction::triggered, this, [this] { exitProgram(); });
    connect(HolidaysExceptions1, &QAction::triggered, this, [this] { showHolidays(); });
    connect(SoundCardOptions1, &QAction::triggered, this, [this] { chooseSoundCard(); });
    connect(ViewLogFolder1, &QAction::triggered, this, [this] { openLogFolder(); });
    connect(AutoStart1, &QAction::triggered, this, [this](bool on) { switchAutoStart(on); });
    connect(OnlineSupport1, &QAction::triggered, this, [this] { openSupportPage(); });
    connect(Contents1, &QAction::triggered, this, [this] { openUserGuide(); });
    connect(About1, &QAction::triggered, this, [this] { showAbout(); });
    connect(Details1, &QAction::triggered, this, [this] { showFromTray(); });
}

void MainWindow::createMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("File1"));
    // soundCommands_ is made here and reused by createTray, so createMenus must run first; the
    // constructor calls it before startUp.
    soundCommands_ = new SoundCommands(*runtime_, messages_, this);
    file->addAction(soundCommands_->ringNowAction());
    // Each menu gets its own emergency submenu parented to it, while both share the one ring-now
    // action.
    file->addMenu(soundCommands_->createEmergencyMenu(file));
    file->addSeparator();
    file->addAction(CloseWindow1);
    file->addSeparator();
    file->addAction(Exit1);
    QMenu* options = menuBar()->addMenu(QStringLiteral("&Options"));
    options->setObjectName(QStringLiteral("Options1"));
    options->addAction(HolidaysExceptions1);
    options->addAction(SoundCardOptions1);
    options->addAction(ViewLogFolder1);
    options->addAction(AutoStart1);
    QMenu* links = menuBar()->addMenu(QStringLiteral("&Links"));
    links->setObjectName(QStringLiteral("Links1"));
    links->addAction(OnlineSupport1);
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("Help1"));
    help->addAction(Contents1);
    help->addSeparator();
    help->addAction(About1);

    // Shown at the pointer through the bell list's menuRequested callback.
    bellMenu_ = new QMenu(this);
    bellMenu_->setObjectName(QStringLiteral("PopupMenu2"));
    bellMenu_->setAccessibleName(QStringLiteral("Bell menu"));
    bellMenu_->addAction(EditBell2);
    bellMenu_->addAction(TestBell2);
    bellMenu_->addAction(DeleteBell2);
    bellMenu_->addAction(DuplicateBell1);
}

void MainWindow::createToolBar() {
    QToolBar* bar = addToolBar(QStringLiteral("Main"));
    bar->setObjectName(QStringLiteral("tbMain"));
    bar->setAccessibleName(QStringLiteral("Main"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    bar->setIconSize(QSize(24, 24));
    for (QAction* action : {btnAddBell, btnEditBell, btnDeleteBell, btnTestBell}) {
        bar->addAction(action);
        // widgetForAction gives the toolbar's button for the action. The button is named after the
        // action plus "Button", e.g. "btnAddBellButton", so its name differs from the action's.
        if (QWidget* button = bar->widgetForAction(action)) {
            button->setObjectName(action->objectName() + QStringLiteral("Button"));
            button->setAccessibleName(action->text());
        }
    }
}

QWidget* MainWindow::createPages() {
    // Made without a parent; setCentralWidget in the constructor takes ownership.
    auto* centre = new QWidget;
    centre->setObjectName(QStringLiteral("pnCentre"));
    auto* row = new QHBoxLayout(centre);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    pageList_ =
        named(new QListWidget, QStringLiteral("InspectorBar1"), QStringLiteral("Functions"));
    pageList_->setFixedWidth(83);
    // With top-to-bottom flow and wrapping off, the three items stack in one column of 80 by 76
    // cells, each a 40-pixel icon over a wrapped caption.
    pageList_->setViewMode(QListView::IconMode);
    pageList_->setFlow(QListView::TopToBottom);
    pageList_->setMovement(QListView::Static);
    pageList_->setIconSize(QSize(40, 40));
    pageList_->setGridSize(QSize(80, 76));
    pageList_->setWrapping(false);
    pageList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pageList_->setWordWrap(true);
    pageList_->setToolTip(QStringLiteral("Functions"));
    // This item order must match the order of pageStack_->addWidget below, because a clicked row
    // is used as the stack index: 0 is the bell list, 1 the schedule, 2 the atomic clock.
    for (const auto& [text, icon] :
         {std::pair{"Bell List", ":/tintora/icons/bell_list.svg"},
          std::pair{"Bell Schedule", ":/tintora/icons/schedule.svg"},
          std::pair{"Atomic Clock", ":/tintora/icons/atomic_clock.svg"}}) {
        auto* item =
            new QListWidgetItem(QIcon(QString::fromLatin1(icon)), QString::fromLatin1(text));
        item->setTextAlignment(Qt::AlignHCenter);
        pageList_->addItem(item);
    }
    row->addWidget(pageList_);

    auto* right = new QVBoxLayout;
    right->setSpacing(0);
    pageStack_ = named(new QStackedWidget, QStringLiteral("Notebook11"), QStringLiteral("Pages"));
    bellList_ = new BellListPage;
    schedule_ = new SchedulePage;
    // problemPanel_ is already set because createStatusBar runs before createPages. The lambda
    // asks the runtime whether it is ringing at the moment it is called, not now.
    clockPage_ =
        new AtomicClockPage(ctx_.settings, *ctx_.userRegistry, messages_, log_, clock_,
                            clockSetter_, problemPanel_, [this] { return runtime_->ringing(); });
    pageStack_->addWidget(bellList_);
    pageStack_->addWidget(schedule_);
    pageStack_->addWidget(clockPage_);
    // Stretch 1 gives the page stack all spare height, and the stop bar keeps its own height below
    // it.
    right->addWidget(pageStack_, 1);
    stopBar_ = new StopBar;
    right->addWidget(stopBar_);
    row->addLayout(right, 1);
    return centre;
}

void MainWindow::createStatusBar() {
    ringerPanel_ = named(new QLabel, QStringLiteral("StatusBar1Panel1"), QStringLiteral("Status"));
    ringerPanel_->setMinimumWidth(200); // wider only for a longer text
    problemPanel_ =
        named(new ElidedLabel, QStringLiteral("StatusBar1Panel2"), QStringLiteral("Messages"));
    problemPanel_->setMinimumWidth(50);
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    // The status bar has a fixed 20-pixel height, whatever its panels ask for.
    statusBar()->setFixedHeight(20);
    statusBar()->addWidget(ringerPanel_);
    // Stretch 1 gives the problem panel the rest of the width; the ring panel stays at its own
    // width.
    statusBar()->addWidget(problemPanel_, 1);
}

// Called from startUp after the runtime has started; it relies on soundCommands_ from createMenus.
void MainWindow::createTray() {
    trayMenu_ = new QMenu(this);
    trayMenu_->setObjectName(QStringLiteral("PopupMenu1"));
    trayMenu_->setAccessibleName(QStringLiteral("Tintora"));
    trayMenu_->addAction(Details1);
    trayMenu_->addAction(soundCommands_->ringNowAction());
    trayMenu_->addMenu(soundCommands_->createEmergencyMenu(trayMenu_));
    trayMenu_->addAction(trayExit_);
    // The icon starts as the window icon; markTrayForStartupMessages swaps it for a warning icon
    // while start-up messages are pending.
    TrayIcon = new QSystemTrayIcon(windowIcon(), this);
    TrayIcon->setObjectName(QStringLiteral("TrayIcon"));
    TrayIcon->setToolTip(QStringLiteral("Tintora"));
    TrayIcon->setContextMenu(trayMenu_);
    connect(TrayIcon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // An XEmbed tray (the icon is our own window, with a place on the screen)
                // reports a double click, and a Trigger for a single click. A StatusNotifierItem
                // host (KDE Plasma, GNOME's AppIndicator extension, newer Xfce panels) draws the
                // icon itself, so Qt knows no place for it, and reports its one activation as
                // Trigger.
                const bool hostDrawsIcon = TrayIcon->geometry().isEmpty();
                // In an XEmbed tray, a single click (Trigger with a non-empty geometry) does
                // nothing and a double click shows the window. With an empty geometry, the host's
                // single Trigger shows it.
                if (reason == QSystemTrayIcon::DoubleClick ||
                    (reason == QSystemTrayIcon::Trigger && hostDrawsIcon)) {
                    showFromTray();
                }
            });
    TrayIcon->show();
}

void MainWindow::createTimers() {
    // Each timer is a child of the window with a fixed name, interval and shot mode; none is
    // started here.
    const auto timer = [this](const QString& name, int interval, bool singleShot) {
        auto* t = new QTimer(this);
        t->setObjectName(name);
        t->setInterval(interval);
        t->setSingleShot(singleShot);
        return t;
    };
    // startHidden starts the 100 ms one-shot, startUp starts the repeating 1000 ms clock, and the
    // first on-screen show on a first run starts the 250 ms welcome.
    hiddenStartTimer_ = timer(QStringLiteral("STFix"), 100, true);
    clockTimer_ = timer(QStringLiteral("Timer1"), 1000, false);
    welcomeTimer_ = timer(QStringLiteral("Timer2"), 250, true);
    connect(hiddenStartTimer_, &QTimer::timeout, this, [this] { finishHiddenStart(); });
    connect(clockTimer_, &QTimer::timeout, this, [this] { clockTick(); });
    connect(welcomeTimer_, &QTimer::timeout, this, [this] { showWelcome(); });
}

} // namespace tintora
