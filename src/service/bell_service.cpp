// SPDX-License-Identifier: GPL-3.0-or-later
// The background service: the bell runtime of one program folder, with no window.
#include "service/bell_service.h"

#include "runtime/log_messages.h"
#include "shell/app_paths.h"
#include "shell/registry_store.h"
#include "web/web_config.h"
#include "web/web_page_service.h"

#include <QCoreApplication>
#include <filesystem>

namespace tintora {
namespace {

// Builds and runs one service instance. The constructor loads settings from the user and machine
// stores, starts logging and opens the bell file. It then starts the runtime and its checks, and
// watches the user settings file and the web config file. A settings change goes through
// readSettings, which rebuilds the settings from defaults and the user store but keeps the bell
// file path. stop halts the runtime at once, then polls every 100 ms through waitForQuiet until
// the player is quiet or StopWaitMs has passed, and only then calls the caller's callback.
Settings startedSettings(const ServiceInputs& inputs) {
    Settings settings;
    RegistryStore user(inputs.userRegistryPath, "HKEY_CURRENT_USER", true);
    RegistryStore machine(inputs.machineRegistryPath, "HKEY_LOCAL_MACHINE", false);
    StartSettings(settings, inputs.appDir, user, machine);
    return settings;
}

} // namespace

BellService::BellService(const ServiceInputs& inputs, const Clock& clock,
                         const RuntimeParts::PlayerFactory& createPlayer,
                         clock::ClockSetter& clockSetter)
    : inputs_(inputs)
    , settings_(startedSettings(inputs))
    , log_(logFolder(inputs.appDir), clock)
    , runtime_(tables_, settings_, log_, RuntimeParts{clock, createPlayer, clockSetter},
               RuntimeOptions{.role = RingerRole::Service,
                              .monthFirst = monthFirst(inputs.locale),
                              .dailyClockUpdate = true})
    , settingsWatcher_(inputs.userRegistryPath)
    , settingsDir_(std::filesystem::path(inputs.userRegistryPath).parent_path().string())
    , webSettingsWatcher_(web::webConfigFile(settingsDir_)) {
    // Logging starts before the bell file is opened, so the version line and any open problem
    // reach the log.
    log_.StartLogging();
    log_.LogVersion();
    settingsWatcher_.acceptCurrent();

    LogMessages messages(log_);
    const OpenedBellFile opened = runtime_.openBellFile(messages);
    if (!opened.problem.empty()) {
        log_.WriteLog(opened.problem);
    }
    // An unreadable bell file does not end the service: the runtime still starts and its checks
    // still run, and the log says why nothing rings.
    if (!opened.read) {
        log_.WriteLog("Bell file " + settings_.BellFilePath +
                      " cannot be read: no bells ring until it can be read");
    }
    runtime_.start();
    runtime_.startChecks();

    connect(&settingsWatcher_, &FileWatcher::changed, this, &BellService::readSettings);
    // The 100 ms poll runs only after stop. It ends at the latest when StopWaitMs (15000 ms) has
    // passed, which is about 150 polls.
    stopWait_.setInterval(100);
    connect(&stopWait_, &QTimer::timeout, this, &BellService::waitForQuiet);
    log_.WriteLog("Background service started for " + settings_.BellFilePath);
    webSettingsWatcher_.acceptCurrent();
    connect(&webSettingsWatcher_, &FileWatcher::changed, this, &BellService::startWebPage);
    // Called once directly so that a page web.conf already turns on runs without waiting for a
    // file change.
    startWebPage();
}

void BellService::startWebPage() {
    // A file touched but not changed keeps the page and its sessions.
    if (webPage_ && webPage_->config() == web::readWebConfig(web::webConfigFile(settingsDir_))) {
        return;
    }
    // The old page lets its port go before the new one takes it.
    webPage_.reset();
    // The pages come from share/tintora/web next to the executable's folder, for example
    // /usr/bin/../share/tintora/web.
    webPage_ = std::make_unique<web::WebPageService>(
        runtime_,
        web::WebPagePlaces{.settingsDir = settingsDir_,
                           .pagesDir = QCoreApplication::applicationDirPath().toStdString() +
                                       "/../share/tintora/web",
                           .appDir = inputs_.appDir});
}

BellService::~BellService() {
    log_.StopLogging();
}

void BellService::stop(std::function<void()> done) {
    // A non-empty stopped_ means stop already ran; the first callback stays stored and
    // waitForQuiet may still call it.
    if (stopped_) {
        done(); // a second signal: end at once
        return;
    }
    stopped_ = std::move(done);
    runtime_.stop();
    log_.WriteLog("Bells no longer ring from the background service");
    stopping_.start();
    stopWait_.start();
    // Checked once right away, so a player that is already silent ends the wait without a 100 ms
    // delay.
    waitForQuiet();
}

void BellService::waitForQuiet() {
    const sound::BellPlayer& player = runtime_.player();
    const bool quiet = player.state() == sound::PlayerState::Idle && !player.timersActive();
    // Either condition ends the wait: with a bell still sounding at 15000 ms, the callback runs
    // anyway.
    if (quiet || stopping_.elapsed() >= StopWaitMs) {
        stopWait_.stop();
        stopped_();
    }
}

void BellService::readSettings() {
    Settings fresh;
    SetDefaults(fresh, inputs_.appDir);
    // Only the user store is read here, on top of the defaults. The machine store is not read
    // again, so defaults replace anything only it supplied.
    RegistryStore user(inputs_.userRegistryPath, "HKEY_CURRENT_USER", false);
    user.load();
    LoadSettings(fresh, user);
    // Compared before the overwrite, because the old values are gone after it. Only these three
    // synch settings restart the daily clock update.
    const bool synchChanged = fresh.autosynch != settings_.autosynch ||
                              fresh.autotime != settings_.autotime ||
                              fresh.autoserver != settings_.autoserver;
    // The bell file stays the one whose ringer lock this service holds.
    fresh.BellFilePath = settings_.BellFilePath;
    settings_ = fresh;
    runtime_.applySettings();
    if (synchChanged) {
        runtime_.restartDailyClockUpdate();
    }
}

} // namespace tintora
