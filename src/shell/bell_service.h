// SPDX-License-Identifier: GPL-3.0-or-later
// tintora --service: the bells rung with no window and no display.
#pragma once

#include "clock/clock_setter.h"
#include "core/bell_store.h"
#include "core/bell_trigger.h"
#include "core/clock.h"
#include "core/formats.h"
#include "shell/file_watcher.h"
#include "shell/guarded_ringer.h"
#include "shell/log_writer.h"
#include "shell/ringer_duty.h"
#include "shell/service_clock_synch.h"
#include "shell/settings.h"
#include "shell/trigger_checks.h"
#include "sound/bell_player.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

namespace tintora {

// Where the service finds its folder and settings: the same as the window's.
struct ServiceInputs {
    std::string appDir; // with a trailing "/"
    std::string userRegistryPath;
    std::string machineRegistryPath;
    UserLocaleFormats locale;
};

// The bell trigger, the player, the log and the daily clock update of one program folder, with
// no window. It rings while it holds the ringer lock of the bell file and otherwise waits to
// take over from the window that rings. It reads the bell file and the settings again whenever
// another process changes them.
class BellService final : public QObject {
    Q_OBJECT
public:
    using PlayerFactory = std::function<std::unique_ptr<sound::BellPlayer>(LogSink& log)>;

    BellService(const ServiceInputs& inputs, const Clock& clock, const PlayerFactory& createPlayer,
                clock::ClockSetter& clockSetter);
    // Writes the exit lines.
    ~BellService() override;

    bool ringing() const { return duty_.ringing(); }

    // The end of the service (SIGTERM): the ringing is left to another process at once, a bell
    // that sounds is let finish (at most StopWaitMs), then `done` is called.
    void stop(std::function<void()> done);
    static constexpr int StopWaitMs = 15000;
    const BellTables& tables() const { return tables_; }

private:
    void readBellFile(bool atStart);
    void readSettings();
    void waitForQuiet();
    sound::SoundSettings soundSettings() const;

    ServiceInputs inputs_;
    std::string bellFile_;
    const Clock& clock_;
    ScheduleClock scheduleClock_;
    Settings settings_;
    BellTables tables_;
    BellStore book_{tables_, bellFile_, scheduleClock_}; // rebuilds only: the window edits
    LogWriter log_;
    std::unique_ptr<sound::BellPlayer> player_;
    RingerDuty duty_;
    GuardedRinger ringer_;
    BellTrigger trigger_;
    ServiceClockSynch synch_;
    FileWatcher bellFileWatcher_;
    FileWatcher settingsWatcher_;
    QTimer check_;
    QTimer preciseCheck_;
    TriggerChecks checks_{trigger_, duty_, check_, preciseCheck_};
    QTimer stopWait_;
    QElapsedTimer stopping_;
    std::function<void()> stopped_;
};

// The whole run of "tintora --service": the application object without a display, one service
// per bell file, SIGTERM, SIGINT and SIGHUP end it. Returns the exit status.
int runService(int argc, char** argv);

} // namespace tintora
