// SPDX-License-Identifier: GPL-3.0-or-later
// One process's bells: the parts wired once, for the window and the service alike.
#include "runtime/bell_runtime.h"

#include "runtime/bells_control.h"
#include "runtime/daily_clock_update.h"
#include "runtime/file_watcher.h"
#include "runtime/log_messages.h"
#include "runtime/sleep_watch.h"
#include "runtime/trigger_checks.h"
#include "shell/app_paths.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <filesystem>

namespace tintora {
namespace {

// This gives the log wording for takeover messages.
std::string thisProcess(RingerRole role) {
    return role == RingerRole::Service ? "the background service" : "this window";
}

} // namespace

// Members are built in the header's declaration order, and that order follows their dependencies.
// store_ uses scheduleClock_, priority_ uses the player, duty_ comes before ringer_, and ringer_
// comes before trigger_. checks_ comes after both timers. Reordering the fields would hand a
// member to one that is not yet built.
BellRuntime::BellRuntime(BellTables& tables, Settings& settings, LogSink& log,
                         const RuntimeParts& parts, const RuntimeOptions& options, QObject* parent)
    : QObject(parent)
    , tables_(tables)
    , settings_(settings)
    , log_(log)
    , options_(options)
    , scheduleClock_(parts.clock)
    , store_(tables, settings.BellFilePath, scheduleClock_)
    , zones_(log)
    , player_(parts.createPlayer(log))
    , priority_(*player_, log)
    , duty_(settings.BellFilePath, options.role, QCoreApplication::applicationPid(), tables,
            parts.clock, scheduleClock_)
    , ringer_(priority_, duty_)
    , trigger_(tables, parts.clock, scheduleClock_, ringer_, log, options.monthFirst)
    , everySecond_(new QTimer(this))
    , precise_(new QTimer(this))
    , checks_(new TriggerChecks(trigger_, duty_, *everySecond_, *precise_, this))
    , bellFileWatch_(new FileWatcher(settings.BellFilePath, FileWatcher::DefaultRecheckMs,
                                     FileWatcher::DefaultSettleMs, this))
    , control_(new BellsControl(*this, QCoreApplication::applicationDirPath().toStdString(),
                                (std::filesystem::path(userConfigDir()) / "Tintora").string(),
                                this)) {
    // The names by which the checks are known to the window's tests and tools.
    everySecond_->setObjectName(QStringLiteral("AlarmCheck"));
    // This runs one check per second. precise_ is a single shot that checks_ aims at a bell's
    // exact moment.
    everySecond_->setInterval(1000);
    everySecond_->setTimerType(Qt::PreciseTimer);
    precise_->setObjectName(QStringLiteral("AlarmPrecise"));
    precise_->setSingleShot(true);
    precise_->setTimerType(Qt::PreciseTimer);
    // Both timers end in checkNow(). Whichever fires, the sleep and clock-step check runs before
    // the due bells are checked.
    connect(everySecond_, &QTimer::timeout, this, &BellRuntime::checkNow);
    connect(precise_, &QTimer::timeout, this, &BellRuntime::checkNow);
    // zones_ is declared before player_. It is therefore destroyed after the player that rings in
    // it.
    player_->setExtraOutputs(&zones_);
    // On a takeover, the zones are applied again because duty_ now rings and feeds them. The
    // control interface is offered, and then the owner hears tookOver().
    connect(checks_, &TriggerChecks::tookOver, this, [this] {
        log_.WriteLog("Bells ring from " + thisProcess(options_.role) + " now");
        applyZones();
        control_->publish();
        emit tookOver();
    });
    connect(bellFileWatch_, &FileWatcher::changed, this, &BellRuntime::reloadBellFile);
    // Every change that goes through the store re-aims the exact-moment check.
    store_.addListener([this] { armPreciseCheck(); });
    watchForSleepAndClockSteps();
    // The update gets ringing() as a callback, so it can ask whether this process rings each time
    // it needs to.
    if (options_.dailyClockUpdate) {
        dailyUpdate_ = new DailyClockUpdate(
            settings_, log_, parts.clock, parts.clockSetter, [this] { return ringing(); }, this);
    }
}

BellRuntime::~BellRuntime() = default;

OpenedBellFile BellRuntime::openBellFile(Messages& messages) {
    return OpenBellFile(bellFile(), tables_, messages);
}

void BellRuntime::start() {
    applySettings();
    bellFileWatch_->acceptCurrent();
    store_.rebuildSchedule();
    // If start fails with a lock problem, the reason is logged. If it fails with an empty problem,
    // or ringing went to another program, the current ringer is logged instead, or "another
    // program" when none is known.
    if (!duty_.start() && !duty_.lockProblem().empty()) {
        log_.WriteLog("Bells do not ring from this program: " + duty_.lockProblem());
    } else if (!duty_.ringing()) {
        log_.WriteLog(
            "Bells ring from " + currentRinger(bellFile()).value_or("another program") +
            (options_.role == RingerRole::Service ? "; the service takes over when it ends" : ""));
    }
    // Only the ringing process offers the control interface.
    if (duty_.ringing()) {
        control_->publish();
    }
    applyZones();
    restartDailyClockUpdate();
}

void BellRuntime::startChecks() {
    // This is guarded by isActive(), so a second call neither restarts the timer nor re-aims the
    // precise check.
    if (!everySecond_->isActive()) {
        everySecond_->start();
        armPreciseCheck();
    }
}

bool BellRuntime::checksRunning() const {
    return everySecond_->isActive();
}

void BellRuntime::checkNow() {
    // A jump that the sleep watch notices is handled and logged before the trigger looks for due
    // bells.
    if (sleepWatch_ != nullptr) {
        sleepWatch_->check();
    }
    checks_->check();
}

void BellRuntime::armPreciseCheck() {
    checks_->armPrecise();
}

// The interface is withdrawn before the duty is released. applyZones() runs after the release, so
// the zones see the duty's new state.
void BellRuntime::stop() {
    control_->withdraw();
    everySecond_->stop();
    precise_->stop();
    duty_.release();
    applyZones();
}

void BellRuntime::applySettings() {
    trigger_.setMissedBellLimit(settings_.MissedBellLimit);
    player_->applySettings(
        {settings_.DedicatedSound, settings_.SoundDeviceName, settings_.SoundDevice});
    applyZones();
}

// Only the process that rings feeds the zones: a zone's source takes one connection.
void BellRuntime::applyZones() {
    zones_.apply(settings_.Zones, sound::zones::SplitZoneNames(settings_.RingZones),
                 settings_.BellFilePath, duty_.ringing());
}

void BellRuntime::restartDailyClockUpdate() {
    if (dailyUpdate_ != nullptr) {
        dailyUpdate_->start();
    }
}

void BellRuntime::reloadBellFile() {
    LogMessages messages(log_);
    // If the file is unchanged, nothing happens. If it is unreadable, the tables and schedule read
    // before stay and only a log line is written.
    switch (store_.reload(messages)) {
    case BellStore::Reload::Unchanged:
        return;
    case BellStore::Reload::Unreadable:
        log_.WriteLog("Bell file " + bellFile() + " cannot be read: the bells read before stay");
        return;
    case BellStore::Reload::Reloaded:
        break;
    }
    log_.WriteLog("Bell file read again: " + std::to_string(tables_.AlarmCount) + " bells");
    // After a reload, the duty is rebuilt from the new tables and the precise check is re-aimed.
    // Only then are listeners told.
    duty_.rebuildAfterReload();
    armPreciseCheck();
    emit bellsReloaded();
}

void BellRuntime::watchForSleepAndClockSteps() {
    sleepWatch_ = new SleepWatch(QDBusConnection::systemBus(), ReadSystemClocks, this);
    // Queued: a check may be the one that noticed the jump.
    const auto checkSoon = [this] { QTimer::singleShot(0, this, &BellRuntime::checkNow); };
    connect(sleepWatch_, &SleepWatch::suspending, this,
            [this] { log_.WriteLog("The computer is going to sleep"); });
    connect(sleepWatch_, &SleepWatch::resumed, this, [this, checkSoon](qint64 sleptMillis) {
        // Values of 0 or below give the plain text. Otherwise whole seconds are logged: 65400 ms
        // becomes "65 s".
        log_.WriteLog(sleptMillis > 0
                          ? "Resumed after sleeping " + std::to_string(sleptMillis / 1000) + " s"
                          : std::string("Resumed from sleep"));
        checkSoon();
    });
    connect(sleepWatch_, &SleepWatch::clockStepped, this, [this, checkSoon](qint64 millis) {
        // The sign picks the direction and the magnitude is logged. For example, -90500 ms is
        // logged as "back by 90 s".
        log_.WriteLog("The clock was set " + std::string(millis > 0 ? "forward" : "back") + " by " +
                      std::to_string((millis > 0 ? millis : -millis) / 1000) + " s");
        checkSoon();
    });
}

} // namespace tintora
