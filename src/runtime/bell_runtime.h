// SPDX-License-Identifier: GPL-3.0-or-later
// One process's bells from the file to the speaker: store, schedule, trigger, ringer duty, player.
#pragma once

#include "clock/clock_setter.h"
#include "core/bell_file_opening.h"
#include "core/bell_store.h"
#include "core/bell_trigger.h"
#include "core/clock.h"
#include "core/log_sink.h"
#include "runtime/guarded_ringer.h"
#include "runtime/priority_ringer.h"
#include "runtime/ringer_duty.h"
#include "shell/settings.h"
#include "sound/bell_player.h"
#include "sound/zones/zone_outputs.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

namespace tintora {

class BellsControl;
class DailyClockUpdate;
class FileWatcher;
class SleepWatch;
class TriggerChecks;

// What a runtime is built on; everything outlives it.
struct RuntimeParts {
    // Makes the bell player that logs to `log`.
    using PlayerFactory = std::function<std::unique_ptr<sound::BellPlayer>(LogSink& log)>;

    const Clock& clock;
    PlayerFactory createPlayer;
    clock::ClockSetter& clockSetter;
};

struct RuntimeOptions {
    RingerRole role = RingerRole::Window;
    bool monthFirst = true;
    // The daily clock update from the settings, run while this process rings. A window's Atomic
    // Clock page runs its own (and asks ringing() first), so only the service asks for it here.
    bool dailyClockUpdate = false;
};

// Everything that rings the bells of one bell file in one process, the window's or the service's:
// the bell store (every change of bells goes through it), the schedule, the trigger and its
// checks, the one-ringer lock and duty, the player, the watch on the bell file (another program's
// change is read at once), the watch for sleep and clock steps (a check follows at once, and
// what was missed is logged) and, while it rings, the control interface on the session bus. Its
// owner only listens: to the store, the trigger, the player and
// the signals below.
class BellRuntime final : public QObject {
    Q_OBJECT
public:
    // The tables and settings outlive the runtime; the bell file is settings.BellFilePath.
    BellRuntime(BellTables& tables, Settings& settings, LogSink& log, const RuntimeParts& parts,
                const RuntimeOptions& options, QObject* parent = nullptr);
    ~BellRuntime() override;

    // Reads the bell file into the tables at start-up: a missing one is created, one read with
    // warnings is first kept as a copy (tnfile.ini.bad, ...).
    OpenedBellFile openBellFile(Messages& messages);
    // Builds the schedule from the tables and takes the ringing when nobody rings.
    void start();
    // Starts the checks (every second, and on a bell's exact moment); once is enough.
    void startChecks();
    bool checksRunning() const;
    // One check now: sleep and clock steps first, then the due bells.
    void checkNow();
    // The schedule changed: the exact-moment check is aimed anew.
    void armPreciseCheck();
    // Leaves the ringing to another process and stops checking (the end of the service).
    void stop();

    // Reads the bell file again when another program changed it.
    void readBellsAgain() { reloadBellFile(); }

    // The settings' sound choice and missed-bell limit, passed on after they changed.
    void applySettings();
    // The settings of the daily clock update changed: it starts again from them.
    void restartDailyClockUpdate();

    bool ringing() const { return duty_.ringing(); }
    // Why this process cannot ring at all (no ringer lock can be taken safely); empty otherwise.
    const std::string& ringerProblem() const { return duty_.lockProblem(); }
    const std::string& bellFile() const { return settings_.BellFilePath; }
    BellStore& store() { return store_; }
    BellTrigger& trigger() { return trigger_; }
    sound::BellPlayer& player() { return *player_; }
    // The zones of network speakers the bells also ring in (fed only while this process rings).
    const sound::zones::ZoneOutputs& zones() const { return zones_; }
    // Every sound goes through it: ring now, emergency tones, Test Bell, the stop control.
    PriorityRinger& priority() { return priority_; }
    // Ring now, stop and emergency tones, checked; offered on the session bus while this rings.
    BellsControl& control() { return *control_; }
    const BellTables& tables() const { return tables_; }
    LogSink& log() { return log_; }
    const Clock& scheduleClock() const { return scheduleClock_; }

signals:
    // This process has just taken the ringing over from one that ended.
    void tookOver();
    // Another program changed the bell file: the tables are the file's, the schedule rebuilt.
    void bellsReloaded();

private:
    void reloadBellFile();
    void applyZones();
    void watchForSleepAndClockSteps();

    BellTables& tables_;
    Settings& settings_;
    LogSink& log_;
    const RuntimeOptions options_;
    ScheduleClock scheduleClock_;
    BellStore store_;
    // Before the player, which rings in them, so that they outlive it.
    sound::zones::ZoneOutputs zones_;
    std::unique_ptr<sound::BellPlayer> player_;
    PriorityRinger priority_;
    RingerDuty duty_;
    GuardedRinger ringer_;
    BellTrigger trigger_;
    QTimer* everySecond_;
    QTimer* precise_;
    TriggerChecks* checks_;
    FileWatcher* bellFileWatch_;
    SleepWatch* sleepWatch_ = nullptr;
    DailyClockUpdate* dailyUpdate_ = nullptr;
    BellsControl* control_;
};

} // namespace tintora
