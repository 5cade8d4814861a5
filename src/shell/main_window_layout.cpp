// Building the main window's controls; the behaviour is in main_window.cpp.
#include "shell/main_window.h"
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

QAction* makeAction(QObject* parent, const QString& objectName, const QString& text,
                    const QString& icon = {}) {
    auto* action = new QAction(text, parent);
    action->setObjectName(objectName);
    if (!icon.isEmpty()) {
        action->setIcon(QIcon(icon));
    }
    return action;
}

QLabel* title(const QString& text, const QString& objectName) {
    auto* label = named(new QLabel(text), objectName, text);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.4);
    label->setFont(font);
    return label;
}

QLabel* note(const QString& text, const QString& objectName) {
    auto* label = named(new QLabel(text), objectName, text);
    label->setWordWrap(true);
    return label;
}

QLabel* emptyListPanel(QWidget* grid, const QString& objectName) {
    const QString text =
        QStringLiteral("Please click on the Add Bell button to begin creating bells.");
    auto* panel = named(new QLabel(text, grid), objectName, text);
    panel->setAutoFillBackground(true);
    panel->setStyleSheet(QStringLiteral("background: white; color: black; padding: 6px;"));
    panel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    panel->setWordWrap(true);
    return panel;
}

QTableWidget* grid(const QString& objectName, const QString& accessibleName,
                   const QStringList& headers) {
    auto* table =
        named(new QTableWidget(1, static_cast<int>(headers.size())), objectName, accessibleName);
    table->setHorizontalHeaderLabels(headers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setAlternatingRowColors(true);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->horizontalHeader()->setSectionsClickable(false);
    table->setStyleSheet(QStringLiteral("QTableWidget { alternate-background-color: #eef3fb; }"));
    return table;
}

} // namespace

void TfrmMain::createActions() {
    btnAddBell = makeAction(this, QStringLiteral("btnAddBell"), QStringLiteral("Add Bell"),
                            QStringLiteral(":/tintora/icons/add_bell.svg"));
    btnEditBell = makeAction(this, QStringLiteral("btnEditBell"), QStringLiteral("Edit Bell"),
                             QStringLiteral(":/tintora/icons/edit_bell.svg"));
    btnDeleteBell = makeAction(this, QStringLiteral("btnDeleteBell"), QStringLiteral("Delete Bell"),
                               QStringLiteral(":/tintora/icons/delete_bell.svg"));
    btnTestBell = makeAction(this, QStringLiteral("btnTestBell"), QStringLiteral("Test Bell"),
                             QStringLiteral(":/tintora/icons/test_bell.svg"));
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
    AutoStart1->setCheckable(true);
    OnlineSupport1 =
        makeAction(this, QStringLiteral("OnlineSupport1"), QStringLiteral("Online Support..."));
    Contents1 = makeAction(this, QStringLiteral("Contents1"), QStringLiteral("Contents..."));
    About1 = makeAction(this, QStringLiteral("About1"), QStringLiteral("About Tintora..."));
    Details1 = makeAction(this, QStringLiteral("Details1"), QStringLiteral("&View Tintora Window"));
    Exit2 = makeAction(this, QStringLiteral("Exit2"), QStringLiteral("E&xit Tintora"));

    for (QAction* action : {btnAddBell, btnEditBell, btnDeleteBell, btnTestBell}) {
        action->setToolTip(action->text());
    }
    connect(btnAddBell, &QAction::triggered, this, [this] { AddBellClick(); });
    connect(btnEditBell, &QAction::triggered, this, [this] { EditBellClick(); });
    connect(EditBell2, &QAction::triggered, this, [this] { EditBellClick(); });
    connect(DuplicateBell1, &QAction::triggered, this, [this] { DuplicateBellClick(); });
    connect(btnDeleteBell, &QAction::triggered, this, [this] { DeleteBellClick(); });
    connect(DeleteBell2, &QAction::triggered, this, [this] { DeleteBellClick(); });
    connect(btnTestBell, &QAction::triggered, this, [this] { TestBellClick(); });
    connect(TestBell2, &QAction::triggered, this, [this] { TestBellClick(); });
    connect(CloseWindow1, &QAction::triggered, this, [this] { close(); });
    connect(Exit1, &QAction::triggered, this, [this] { Exit1Click(); });
    connect(Exit2, &QAction::triggered, this, [this] { Exit1Click(); });
    connect(HolidaysExceptions1, &QAction::triggered, this, [this] { HolidaysExceptions1Click(); });
    connect(SoundCardOptions1, &QAction::triggered, this, [this] { SoundCardOptions1Click(); });
    connect(ViewLogFolder1, &QAction::triggered, this, [this] { ViewLogFolder1Click(); });
    connect(AutoStart1, &QAction::triggered, this, [this](bool on) { AutoStart1Click(on); });
    connect(OnlineSupport1, &QAction::triggered, this, [this] { OnlineSupport1Click(); });
    connect(Contents1, &QAction::triggered, this, [this] { Contents1Click(); });
    connect(About1, &QAction::triggered, this, [this] { About1Click(); });
    connect(Details1, &QAction::triggered, this, [this] { Details1Click(); });
}

void TfrmMain::createMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("File1"));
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

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    PopupMenu2->setAccessibleName(QStringLiteral("Bell menu"));
    PopupMenu2->addAction(EditBell2);
    PopupMenu2->addAction(TestBell2);
    PopupMenu2->addAction(DeleteBell2);
    PopupMenu2->addAction(DuplicateBell1);
}

void TfrmMain::createToolBar() {
    QToolBar* bar = addToolBar(QStringLiteral("Main"));
    bar->setObjectName(QStringLiteral("tbMain"));
    bar->setAccessibleName(QStringLiteral("Main"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    bar->setIconSize(QSize(24, 24));
    for (QAction* action : {btnAddBell, btnEditBell, btnDeleteBell, btnTestBell}) {
        bar->addAction(action);
        if (QWidget* button = bar->widgetForAction(action)) {
            button->setObjectName(action->objectName() + QStringLiteral("Button"));
            button->setAccessibleName(action->text());
        }
    }
}

QWidget* TfrmMain::createBellListPage() {
    auto* page = named(new QWidget, QStringLiteral("pgBellList"), QStringLiteral("Bell List"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(title(QStringLiteral("Bell List"), QStringLiteral("lblBellListTitle")));
    layout->addWidget(note(QStringLiteral("Click on the Add Bell button to add a bell or "
                                          "double-click on an existing bell to edit the bell:"),
                           QStringLiteral("lblBellListNote")));
    grAlarms = grid(QStringLiteral("grAlarms"), QStringLiteral("Bells"),
                    {QString(), QString(), QStringLiteral("Bell Name")});
    grAlarms->setColumnWidth(0, 30);
    grAlarms->setColumnWidth(1, 30);
    grAlarms->setIconSize(QSize(16, 16));
    grAlarms->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(grAlarms, 1);
    pnNoAlarms = emptyListPanel(grAlarms, QStringLiteral("pnNoAlarms"));
    grAlarms->installEventFilter(this);
    return page;
}

QWidget* TfrmMain::createSchedulePage() {
    auto* page = named(new QWidget, QStringLiteral("pgSchedule"), QStringLiteral("Bell Schedule"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(title(QStringLiteral("Bell Schedule"), QStringLiteral("lblScheduleTitle")));
    layout->addWidget(
        note(QStringLiteral("The list below indicates the next 40 bells which will be activated."),
             QStringLiteral("lblScheduleNote")));
    grEvents = grid(QStringLiteral("grEvents"), QStringLiteral("Bell schedule"),
                    {QStringLiteral("#"), QStringLiteral("Time"), QStringLiteral("Alarm")});
    grEvents->setColumnWidth(0, 30);
    grEvents->setColumnWidth(1, 138);
    grEvents->setColumnWidth(2, 233);
    grEvents->setWordWrap(false);
    layout->addWidget(grEvents, 1);
    pnNoAlarms2 = emptyListPanel(grEvents, QStringLiteral("pnNoAlarms2"));
    grEvents->installEventFilter(this);
    return page;
}

QWidget* TfrmMain::createAtomicClockPage() {
    auto* page =
        named(new QWidget, QStringLiteral("pgAtomicClock"), QStringLiteral("Atomic Clock"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(
        title(QStringLiteral("Internet Time Synchronizer"), QStringLiteral("lblClockTitle")));
    layout->addWidget(note(QStringLiteral("Select any time server below and set your PC to the "
                                          "the atomic clock's time."),
                           QStringLiteral("lblClockNote")));
    layout->addWidget(
        note(QStringLiteral("Please select a time server to retrieve your time from:"),
             QStringLiteral("lblTimeServer")));
    cboTimeServer =
        named(new QComboBox, QStringLiteral("cboTimeServer"), QStringLiteral("Time server"));
    cboTimeServer->setEditable(true);
    cboTimeServer->setInsertPolicy(QComboBox::NoInsert);
    layout->addWidget(cboTimeServer);

    auto* automatic =
        named(new QGroupBox(QStringLiteral("Automatic Update (every 24 hours)")),
              QStringLiteral("gbAutoUpdate"), QStringLiteral("Automatic Update (every 24 hours)"));
    auto* autoLayout = new QHBoxLayout(automatic);
    chkSynch = named(new QCheckBox(QStringLiteral("Auto Synch Time")), QStringLiteral("chkSynch"),
                     QStringLiteral("Auto Synch Time"));
    autoLayout->addWidget(chkSynch);
    autoLayout->addStretch();
    autoLayout->addWidget(named(new QLabel(QStringLiteral("Re-Synch At:")),
                                QStringLiteral("lblResynch"), QStringLiteral("Re-Synch At:")));
    dtSynch = named(new QTimeEdit(QTime(12, 0, 0)), QStringLiteral("dtSynch"),
                    QStringLiteral("Re-Synch At"));
    dtSynch->setDisplayFormat(QStringLiteral("hh:mm:ss AP"));
    autoLayout->addWidget(dtSynch);
    layout->addWidget(automatic);

    gbSystemTime = named(new QGroupBox(QStringLiteral("System Time:")),
                         QStringLiteral("gbSystemTime"), QStringLiteral("System Time:"));
    auto* timeLayout = new QHBoxLayout(gbSystemTime);
    lblTime = named(new QLabel, QStringLiteral("lblTime"), QStringLiteral("System time"));
    QFont big = lblTime->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    lblTime->setFont(big);
    timeLayout->addWidget(lblTime);
    layout->addWidget(gbSystemTime);

    Button1 = named(new QPushButton(QStringLiteral("Update System Time")),
                    QStringLiteral("Button1"), QStringLiteral("Update System Time"));
    layout->addWidget(Button1, 0, Qt::AlignLeft);
    layout->addStretch();
    return page;
}

QWidget* TfrmMain::createStopBar() {
    auto* bar = named(new QWidget, QStringLiteral("pnStopBar"), QStringLiteral("Active bell"));
    bar->setFixedHeight(26);
    MediaPlayer1 =
        named(new QToolButton(bar), QStringLiteral("MediaPlayer1"), QStringLiteral("Stop bell"));
    MediaPlayer1->setIcon(QIcon(QStringLiteral(":/tintora/icons/stop.svg")));
    MediaPlayer1->setToolTip(QStringLiteral("Stop"));
    MediaPlayer1->setGeometry(8, 2, 28, 22);
    connect(MediaPlayer1, &QToolButton::clicked, this, [this] { MediaPlayer1StopClick(); });
    Label12 = named(new QLabel(bar), QStringLiteral("Label12"), QStringLiteral("Status"));
    Label12->setGeometry(8, 4, 2000, 18);
    return bar;
}

void TfrmMain::createStatusBar() {
    StatusPanel1 = named(new QLabel, QStringLiteral("StatusBar1Panel1"), QStringLiteral("Status"));
    StatusPanel1->setMinimumWidth(200); // wider only for a longer text
    StatusPanel2 =
        named(new QLabel, QStringLiteral("StatusBar1Panel2"), QStringLiteral("Messages"));
    StatusPanel2->setMinimumWidth(50);
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->setFixedHeight(20);
    statusBar()->addWidget(StatusPanel1);
    statusBar()->addWidget(StatusPanel2, 1);
}

void TfrmMain::createTray() {
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->setAccessibleName(QStringLiteral("Tintora"));
    PopupMenu1->addAction(Details1);
    PopupMenu1->addAction(Exit2);
    TrayIcon = new QSystemTrayIcon(windowIcon(), this);
    TrayIcon->setObjectName(QStringLiteral("TrayIcon"));
    TrayIcon->setToolTip(QStringLiteral("Tintora"));
    TrayIcon->setContextMenu(PopupMenu1);
    connect(TrayIcon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // An XEmbed tray (the icon is our own window, with a place on the screen)
                // reports a double click, and a Trigger for a single click. A StatusNotifierItem
                // host (KDE Plasma, GNOME's AppIndicator extension, newer Xfce panels) draws the
                // icon itself, so Qt knows no place for it, and reports its one activation as
                // Trigger.
                const bool hostDrawsIcon = TrayIcon->geometry().isEmpty();
                if (reason == QSystemTrayIcon::DoubleClick ||
                    (reason == QSystemTrayIcon::Trigger && hostDrawsIcon)) {
                    Details1Click();
                }
            });
    TrayIcon->show();
}

void TfrmMain::createTimers() {
    const auto timer = [this](const QString& name, int interval, bool singleShot) {
        auto* t = new QTimer(this);
        t->setObjectName(name);
        t->setInterval(interval);
        t->setSingleShot(singleShot);
        return t;
    };
    STFix = timer(QStringLiteral("STFix"), 100, true);
    Timer1 = timer(QStringLiteral("Timer1"), 1000, false);
    Timer2 = timer(QStringLiteral("Timer2"), 250, true);
    AlarmCheck = timer(QStringLiteral("AlarmCheck"), 1000, false);
    AlarmCheck->setTimerType(Qt::PreciseTimer);
    AlarmPrecise = timer(QStringLiteral("AlarmPrecise"), 0, true);
    AlarmPrecise->setTimerType(Qt::PreciseTimer);
    connect(STFix, &QTimer::timeout, this, [this] { STFixTimer(); });
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    connect(Timer2, &QTimer::timeout, this, [this] { Timer2Timer(); });
    connect(AlarmCheck, &QTimer::timeout, this, [this] { AlarmCheckTimer(); });
    connect(AlarmPrecise, &QTimer::timeout, this, [this] { AlarmCheckTimer(); });
}

void TfrmMain::layoutEmptyListPanels() {
    for (auto [table, panel] :
         {std::pair{grAlarms, pnNoAlarms}, std::pair{grEvents, pnNoAlarms2}}) {
        const int header = table->horizontalHeader()->height();
        panel->setGeometry(0, header + 4, table->width() - 4, table->height() - header - 5);
        panel->setMaximumWidth(table->width() - 4);
        panel->setContentsMargins(0, 0, 12, 0);
    }
}

} // namespace tintora
