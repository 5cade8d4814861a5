// SPDX-License-Identifier: GPL-3.0-or-later
// tintora --service: the bells rung with no window and no display.
#include "shell/bell_service.h"

#include "clock/system_clock_setter.h"
#include "core/bell_file.h"
#include "core/schedule_builder.h"
#include "shell/app_paths.h"
#include "shell/program.h"
#include "shell/registry_store.h"
#include "shell/ringer_lock.h"
#include "shell/termination_signals.h"
#include "sound/system_sound.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <cstdio>
#include <unistd.h>

namespace tintora {

namespace {

// The bell file reader's messages, as log lines.
class LogMessages final : public Messages {
public:
    explicit LogMessages(LogSink& log)
        : log_(log) {}
    void warning(const std::string& text) override { log_.WriteLog(text); }
    void information(const std::string& text) override { log_.WriteLog(text); }
    // No one is present to answer, so every question is logged and answered no.
    bool confirm(const std::string& text) override {
        log_.WriteLog(text);
        return false;
    }

private:
    LogSink& log_;
};

} // namespace

// Members are built in header order; the log exists before the player, which receives it. The body
// then starts logging, loads defaults, then the user and machine registry, applies sound settings,
// reads the bell file, rebuilds the schedule, and only after that tries to take the ringer duty.
BellService::BellService(const ServiceInputs& inputs, const Clock& clock,
                         const PlayerFactory& createPlayer, clock::ClockSetter& clockSetter)
    : inputs_(inputs)
    , bellFile_(BellFilePath(inputs.appDir))
    , clock_(clock)
    , scheduleClock_(clock)
    , log_(logFolder(inputs.appDir), clock)
    , player_(createPlayer(log_))
    , duty_(bellFile_, RingerRole::Service, ::getpid(), tables_, clock, scheduleClock_)
    , ringer_(*player_, duty_)
    , trigger_(tables_, clock, scheduleClock_, ringer_, log_, monthFirst(inputs.locale))
    , synch_(settings_, log_, clock, clockSetter)
    , bellFileWatcher_(bellFile_)
    , settingsWatcher_(inputs.userRegistryPath) {
    log_.StartLogging();
    log_.LogVersion();

    SetDefaults(settings_, inputs_.appDir);
    RegistryStore user(inputs_.userRegistryPath, "HKEY_CURRENT_USER", true);
    RegistryStore machine(inputs_.machineRegistryPath, "HKEY_LOCAL_MACHINE", false);
    user.load();
    machine.load();
    LoadSettingsAtStart(settings_, user, machine);
    settingsWatcher_.acceptCurrent();
    player_->applySettings(soundSettings());

    readBellFile(true);
    book_.rebuildSchedule();
    // true means this process rings, possibly without the lock when lockProblem is set. false
    // means another process rings and the service waits.
    if (duty_.start()) {
        if (!duty_.lockProblem().empty()) {
            log_.WriteLog("Bells ring unguarded: " + duty_.lockProblem());
        }
    } else {
        log_.WriteLog("Bells ring from " + currentRinger(bellFile_).value_or("another program") +
                      "; the service takes over when it ends");
    }
    synch_.start();

    connect(&bellFileWatcher_, &FileWatcher::changed, this, [this] { readBellFile(false); });
    connect(&settingsWatcher_, &FileWatcher::changed, this, [this] { readSettings(); });
    // A precise one-second check runs, and checks_ arms the single-shot precise timer in between.
    check_.setInterval(1000);
    check_.setTimerType(Qt::PreciseTimer);
    preciseCheck_.setSingleShot(true);
    preciseCheck_.setTimerType(Qt::PreciseTimer);
    connect(&check_, &QTimer::timeout, &checks_, &TriggerChecks::check);
    connect(&preciseCheck_, &QTimer::timeout, &checks_, &TriggerChecks::check);
    connect(&checks_, &TriggerChecks::tookOver, this,
            [this] { log_.WriteLog("Bells ring from the background service now"); });
    stopWait_.setInterval(100);
    connect(&stopWait_, &QTimer::timeout, this, &BellService::waitForQuiet);
    check_.start();
    checks_.armPrecise();
    log_.WriteLog("Background service started for " + bellFile_);
}

BellService::~BellService() {
    log_.StopLogging();
}

// The first call stores done; a second call, such as a second signal, runs done at once. Timers
// stop and the duty is released before waiting, so another process can take over during the wait.
// The first check runs immediately, so an idle player ends the service without delay.
void BellService::stop(std::function<void()> done) {
    if (stopped_) {
        done(); // a second signal: end at once
        return;
    }
    stopped_ = std::move(done);
    check_.stop();
    preciseCheck_.stop();
    duty_.release();
    log_.WriteLog("Bells no longer ring from the background service");
    stopping_.start();
    stopWait_.start();
    waitForQuiet();
}

// Quiet means the player is idle with no timers of its own. After StopWaitMs (15 s), done runs
// even if a bell still sounds.
void BellService::waitForQuiet() {
    const bool quiet = player_->state() == sound::PlayerState::Idle && !player_->timersActive();
    if (quiet || stopping_.elapsed() >= StopWaitMs) {
        stopWait_.stop();
        stopped_();
    }
}

// Reads into a fresh table, so a failed read keeps the bells read before. Result 254 is reported
// as "cannot be read" and any other non-zero result as "not a bell file". At start the constructor
// rebuilds the schedule; on a reload the duty rebuilds and the precise check is re-armed.
void BellService::readBellFile(bool atStart) {
    BellTables fresh;
    LogMessages messages(log_);
    bellFileWatcher_.acceptCurrent();
    const int result = ReadBellFile(bellFile_, fresh, messages);
    if (result != 0) {
        log_.WriteLog(
            "Bell file " + bellFile_ + (result == 254 ? " cannot be read" : " is not a bell file") +
            (atStart ? ": no bells ring until it can be read" : ": the bells read before stay"));
        return;
    }
    tables_ = std::move(fresh);
    if (!atStart) {
        log_.WriteLog("Bell file read again: " + std::to_string(tables_.AlarmCount) + " bells");
        duty_.rebuildAfterReload();
        checks_.armPrecise();
    }
}

// Only the user store is read again. Sound settings are applied on every change, but clock synch
// restarts only when autosynch, autotime or autoserver differ.
void BellService::readSettings() {
    Settings fresh;
    SetDefaults(fresh, inputs_.appDir);
    RegistryStore user(inputs_.userRegistryPath, "HKEY_CURRENT_USER", false);
    user.load();
    LoadSettings(fresh, user);
    const bool synchChanged = fresh.autosynch != settings_.autosynch ||
                              fresh.autotime != settings_.autotime ||
                              fresh.autoserver != settings_.autoserver;
    settings_ = fresh;
    player_->applySettings(soundSettings());
    if (synchChanged) {
        synch_.start();
    }
}

sound::SoundSettings BellService::soundSettings() const {
    return {settings_.DedicatedSound, settings_.SoundDeviceName, settings_.SoundDevice};
}

// One service per bell file is enforced through a lock file that holds the pid. If another holder
// exists, the service prints that pid and exits with 1. If locking itself fails, it prints the
// problem and runs anyway.
int runService(int argc, char** argv) {
    // The FFmpeg backend of this Qt crashes without a sound server.
    sound::pinGStreamerBackend();
    QCoreApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Tintora"));

    ServiceInputs inputs;
    inputs.appDir = AppDir();
    inputs.userRegistryPath = userRegistryPath();
    inputs.machineRegistryPath = machineRegistryPath();
    inputs.locale = userLocaleFormats(QLocale::system());
    installProcessFormats(programFormatSettings(inputs.locale));

    const std::string bellFile = BellFilePath(inputs.appDir);
    FileLock serviceLock(serviceLockPath(bellFile));
    if (!serviceLock.tryLock()) {
        if (serviceLock.problem().empty()) {
            // Only the first line of the lock file's content, the pid, is printed.
            const std::string pid = serviceLock.content();
            std::fprintf(stderr,
                         "tintora --service: a background service (pid %s) already rings the "
                         "bells of %s\n",
                         pid.substr(0, pid.find('\n')).c_str(), bellFile.c_str());
            return 1;
        }
        std::fprintf(stderr, "tintora --service: %s\n", serviceLock.problem().c_str());
    }
    serviceLock.setContent(std::to_string(::getpid()) + "\n");

    SystemClock clock;
    clock::SystemClockSetter clockSetter;
    int status = 0;
    {
        BellService service(inputs, clock, sound::createSystemBellPlayer, clockSetter);
        TerminationSignals termination(
            [&service] { service.stop([] { QCoreApplication::quit(); }); });
        status = app.exec();
    }
    return status;
}

} // namespace tintora
