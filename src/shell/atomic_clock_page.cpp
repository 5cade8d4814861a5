// SPDX-License-Identifier: GPL-3.0-or-later
// The "Atomic Clock" page's controls, SynchTimer and settings, tied to the time synchroniser
#include "shell/atomic_clock_page.h"

#include "shell/page_widgets.h"
#include "ui/named_widget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace tintora {

// Builds the Atomic Clock page's controls and hands every decision to a TimeSynchroniser, which
// sees the page only through its two private interfaces. The view side reads and sets the
// controls. The settings side reads and writes the shared Settings and saves them to the registry.
// User actions on the server box, check box, time edit and button go to the synchroniser, and a
// 5-second SynchTimer drives its ticks only while ringsHere says this process rings. Setters that
// change controls block their signals, so the synchroniser's own writes do not come back to it as
// user edits.
AtomicClockPage::AtomicClockPage(Settings& settings, RegistryStore& registry, Messages& messages,
                                 LogSink& log, const Clock& clock, clock::ClockSetter& setter,
                                 QLabel* statusPanel, std::function<bool()> ringsHere)
    : statusPanel_(statusPanel)
    , settings_(settings)
    , registry_(registry)
    , ringsHere_(std::move(ringsHere)) {
    // Controls come first, because the connections below use these control pointers.
    buildControls();
    SynchTimer = new QTimer(this);
    SynchTimer->setObjectName(QStringLiteral("SynchTimer"));
    // 5000 ms between ticks. The timer is created stopped and starts only through startSynchTimer.
    SynchTimer->setInterval(5000);
    synchroniser_ = std::make_unique<clock::TimeSynchroniser>(
        static_cast<clock::AtomicClockView&>(*this), static_cast<clock::SynchSettings&>(*this),
        messages, log, clock, setter);

    connect(SynchTimer, &QTimer::timeout, this, [this] {
        // Checked at each tick rather than once, so a change in which process rings takes effect
        // without restarting the timer.
        if (ringsHere_()) {
            synchroniser_->synchTick();
        }
    });
    connect(updateButton_, &QPushButton::clicked, this,
            [this] { synchroniser_->updateSystemTimeClicked(); });
    connect(chkSynch, &QCheckBox::clicked, this, [this] { synchroniser_->autoSynchClicked(); });
    // activated fires for a choice from the list and textEdited for typing; both report only user
    // actions, not text set by code.
    connect(cboTimeServer, &QComboBox::activated, this,
            [this] { synchroniser_->timeServerChanged(); });
    connect(cboTimeServer->lineEdit(), &QLineEdit::textEdited, this,
            [this] { synchroniser_->timeServerChanged(); });
    connect(dtSynch, &QTimeEdit::timeChanged, this,
            [this] { synchroniser_->resynchTimeChanged(); });
}

AtomicClockPage::~AtomicClockPage() = default;

void AtomicClockPage::buildControls() {
    named(this, QStringLiteral("pgAtomicClock"), QStringLiteral("Atomic Clock"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        pageTitle(QStringLiteral("Internet Time Synchronizer"), QStringLiteral("lblClockTitle")));
    layout->addWidget(pageNote(QStringLiteral("Select any time server below and set your PC to "
                                              "the the atomic clock's time."),
                               QStringLiteral("lblClockNote")));
    layout->addWidget(
        pageNote(QStringLiteral("Please select a time server to retrieve your time from:"),
                 QStringLiteral("lblTimeServer")));
    cboTimeServer =
        named(new QComboBox, QStringLiteral("cboTimeServer"), QStringLiteral("Time server"));
    cboTimeServer->setEditable(true);
    // NoInsert keeps typed servers out of the list, so a typed name stays only edit text and
    // selectedServerIndex can tell it apart.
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
    // A 12-hour display with an AM/PM marker.
    dtSynch->setDisplayFormat(QStringLiteral("hh:mm:ss AP"));
    autoLayout->addWidget(dtSynch);
    layout->addWidget(automatic);

    gbSystemTime = named(new QGroupBox(QStringLiteral("System Time:")),
                         QStringLiteral("gbSystemTime"), QStringLiteral("System Time:"));
    auto* timeLayout = new QHBoxLayout(gbSystemTime);
    lblTime = named(new QLabel, QStringLiteral("lblTime"), QStringLiteral("System time"));
    QFont big = lblTime->font();
    // 1.6 times the inherited size; for example, 9 pt becomes 14.4 pt.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    lblTime->setFont(big);
    timeLayout->addWidget(lblTime);
    layout->addWidget(gbSystemTime);

    updateButton_ = named(new QPushButton(QStringLiteral("Update System Time")),
                          QStringLiteral("Button1"), QStringLiteral("Update System Time"));
    layout->addWidget(updateButton_, 0, Qt::AlignLeft);
    layout->addStretch();
}

void AtomicClockPage::restoreAtStartup() {
    synchroniser_->restoreAtStartup();
}

void AtomicClockPage::refreshSystemTime() {
    synchroniser_->refreshSystemTime();
}

void AtomicClockPage::setServerEntries(const std::vector<std::string>& entries) {
    // Blocked so that refilling the list does not report a server change; the list ends with no
    // entry selected.
    const QSignalBlocker block(cboTimeServer);
    cboTimeServer->clear();
    for (const std::string& entry : entries) {
        cboTimeServer->addItem(QString::fromStdString(entry));
    }
    cboTimeServer->setCurrentIndex(-1);
}

int AtomicClockPage::selectedServerIndex() const {
    const QComboBox* box = cboTimeServer;
    const int index = box->currentIndex();
    // A selected entry counts only while the edit text still matches it. If item "a" at index 0 is
    // picked and then edited to "ab", the result is -1.
    if (index >= 0 && box->currentText() == box->itemText(index)) {
        return index;
    }
    return -1;
}

std::string AtomicClockPage::serverText() const {
    return cboTimeServer->currentText().toStdString();
}

void AtomicClockPage::selectServerEntry(int index) {
    const QSignalBlocker block(cboTimeServer);
    cboTimeServer->setCurrentIndex(index);
}

void AtomicClockPage::setServerText(const std::string& text) {
    const QSignalBlocker block(cboTimeServer);
    // Index -1 is set first, so the edit text is not tied to any list entry.
    cboTimeServer->setCurrentIndex(-1);
    cboTimeServer->setEditText(QString::fromStdString(text));
}

bool AtomicClockPage::synchChecked() const {
    return chkSynch->isChecked();
}

void AtomicClockPage::setSynchChecked(bool checked) {
    const QSignalBlocker block(chkSynch);
    chkSynch->setChecked(checked);
}

TDateTime AtomicClockPage::synchTime() const {
    const QTime time = dtSynch->time();
    return encodeTime(time.hour(), time.minute(), time.second());
}

void AtomicClockPage::setSynchTime(TDateTime time) {
    const QSignalBlocker block(dtSynch);
    // Blocked so that loading the stored time does not fire resynchTimeChanged.
    const TimeParts parts = decodeTime(time);
    dtSynch->setTime(QTime(parts.hour, parts.minute, parts.second));
}

void AtomicClockPage::setSynchTimeEnabled(bool enabled) {
    dtSynch->setEnabled(enabled);
}

void AtomicClockPage::setSystemTimeText(const std::string& text) {
    lblTime->setText(QString::fromStdString(text));
}

void AtomicClockPage::setStatusText(const std::string& text) {
    // Writes to the shared status bar panel, not to a control on this page.
    statusPanel_->setText(QString::fromStdString(text));
}

void AtomicClockPage::startSynchTimer() {
    SynchTimer->start();
}

void AtomicClockPage::stopSynchTimer() {
    SynchTimer->stop();
}

std::string AtomicClockPage::autoserver() const {
    return settings_.autoserver;
}

void AtomicClockPage::setAutoserver(const std::string& server) {
    // Changes only the in-memory settings; the registry is written only by SaveSettings.
    settings_.autoserver = server;
}

bool AtomicClockPage::autosynch() const {
    return settings_.autosynch;
}

void AtomicClockPage::setAutosynch(bool on) {
    settings_.autosynch = on;
}

TDateTime AtomicClockPage::autotime() const {
    return settings_.autotime;
}

void AtomicClockPage::setAutotime(TDateTime time) {
    settings_.autotime = time;
}

void AtomicClockPage::SaveSettings() {
    // The qualified name calls the free function, not this member recursively.
    tintora::SaveSettings(settings_, registry_);
}

} // namespace tintora
