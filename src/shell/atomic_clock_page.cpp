#include "shell/atomic_clock_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimeEdit>
#include <QTimer>

namespace tintora {

AtomicClockPage::AtomicClockPage(const AtomicClockControls& controls, Settings& settings,
                                 RegistryStore& registry, Messages& messages, LogSink& log,
                                 const Clock& clock, clock::ClockSetter& setter, QObject* parent)
    : QObject(parent)
    , controls_(controls)
    , settings_(settings)
    , registry_(registry) {
    SynchTimer = new QTimer(this);
    SynchTimer->setObjectName(QStringLiteral("SynchTimer"));
    SynchTimer->setInterval(5000);
    synchroniser_ = std::make_unique<clock::TimeSynchroniser>(
        static_cast<clock::AtomicClockView&>(*this), static_cast<clock::SynchSettings&>(*this),
        messages, log, clock, setter);

    connect(SynchTimer, &QTimer::timeout, this, [this] { synchroniser_->SynchTimerTimer(); });
    connect(controls_.Button1, &QPushButton::clicked, this,
            [this] { synchroniser_->Button1Click(); });
    connect(controls_.chkSynch, &QCheckBox::clicked, this,
            [this] { synchroniser_->chkSynchClick(); });
    connect(controls_.cboTimeServer, &QComboBox::activated, this,
            [this] { synchroniser_->cboTimeServerChange(); });
    connect(controls_.cboTimeServer->lineEdit(), &QLineEdit::textEdited, this,
            [this] { synchroniser_->cboTimeServerChange(); });
    connect(controls_.dtSynch, &QTimeEdit::timeChanged, this,
            [this] { synchroniser_->dtSynchChange(); });
}

AtomicClockPage::~AtomicClockPage() = default;

void AtomicClockPage::restoreAtStartup() {
    synchroniser_->restoreAtStartup();
}

void AtomicClockPage::refreshSystemTime() {
    synchroniser_->refreshSystemTime();
}

void AtomicClockPage::setServerEntries(const std::vector<std::string>& entries) {
    const QSignalBlocker block(controls_.cboTimeServer);
    controls_.cboTimeServer->clear();
    for (const std::string& entry : entries) {
        controls_.cboTimeServer->addItem(QString::fromStdString(entry));
    }
    controls_.cboTimeServer->setCurrentIndex(-1);
}

int AtomicClockPage::selectedServerIndex() const {
    const QComboBox* box = controls_.cboTimeServer;
    const int index = box->currentIndex();
    if (index >= 0 && box->currentText() == box->itemText(index)) {
        return index;
    }
    return -1;
}

std::string AtomicClockPage::serverText() const {
    return controls_.cboTimeServer->currentText().toStdString();
}

void AtomicClockPage::selectServerEntry(int index) {
    const QSignalBlocker block(controls_.cboTimeServer);
    controls_.cboTimeServer->setCurrentIndex(index);
}

void AtomicClockPage::setServerText(const std::string& text) {
    const QSignalBlocker block(controls_.cboTimeServer);
    controls_.cboTimeServer->setCurrentIndex(-1);
    controls_.cboTimeServer->setEditText(QString::fromStdString(text));
}

bool AtomicClockPage::synchChecked() const {
    return controls_.chkSynch->isChecked();
}

void AtomicClockPage::setSynchChecked(bool checked) {
    const QSignalBlocker block(controls_.chkSynch);
    controls_.chkSynch->setChecked(checked);
}

TDateTime AtomicClockPage::synchTime() const {
    const QTime time = controls_.dtSynch->time();
    return encodeTime(time.hour(), time.minute(), time.second());
}

void AtomicClockPage::setSynchTime(TDateTime time) {
    const QSignalBlocker block(controls_.dtSynch);
    const TimeParts parts = decodeTime(time);
    controls_.dtSynch->setTime(QTime(parts.hour, parts.minute, parts.second));
}

void AtomicClockPage::setSynchTimeEnabled(bool enabled) {
    controls_.dtSynch->setEnabled(enabled);
}

void AtomicClockPage::setSystemTimeText(const std::string& text) {
    controls_.lblTime->setText(QString::fromStdString(text));
}

void AtomicClockPage::setStatusText(const std::string& text) {
    controls_.statusPanel2->setText(QString::fromStdString(text));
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
    tintora::SaveSettings(settings_, registry_);
}

} // namespace tintora
