// SPDX-License-Identifier: GPL-3.0-or-later
// The bell trigger, its schedule clock and the status line shown while no bell sounds
#pragma once

#include "bell_ringer.h"
#include "clock.h"
#include "log_sink.h"
#include "overdue_bells.h"
#include "records.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tintora {

// Hears what the trigger shows: the status line and the schedule after each rebuild.
class TriggerListener {
public:
    virtual ~TriggerListener() = default;
    // Written each check while no rung bell is active.
    virtual void statusLineChanged(const std::string& text) = 0;
    // The schedule was rebuilt after a firing.
    virtual void scheduleRebuilt() = 0;
};

// The clock every schedule build reads. Until the trigger's first check it is the wall clock;
// from then on it is one millisecond after the latest moment a check has dealt with, so that
// every bell after that moment stays in the schedule until a check has fired it or logged it
// as missed: one due while a hand-over was slow, or before a change to the bells, is not lost.
// It never goes back, so after the clock was set back nothing rings twice.
class ScheduleClock final : public Clock {
public:
    explicit ScheduleClock(const Clock& wall)
        : wall_(wall) {}
    TDateTime now() const override;
    TDateTime utcNow() const override { return wall_.utcNow(); }
    // Every entry up to `moment` has been fired or missed.
    void checkedUpTo(TDateTime moment);

private:
    const Clock& wall_;
    std::optional<std::int64_t> floorMillis_;
};

// The status line while no bell sounds: the next bell, or that there is none, then the time of day.
std::string triggerStatusLine(TDateTime timeOfDay, const std::optional<TDateTime>& nextBell,
                              bool monthFirst);

// Fires due schedule entries. Every decision of the one-second check lives here; the window
// only runs the timers.
class BellTrigger {
public:
    static constexpr int MaxFiringsPerTick = 6;
    // How long before its moment a bell's sound is loaded.
    static constexpr std::int64_t PrepareAheadMillis = 5000;

    BellTrigger(BellTables& tables, const Clock& wall, ScheduleClock& scheduleClock,
                BellRinger& ringer, LogSink& log, bool monthFirst);

    // `listener` must outlive the trigger or be removed first.
    void addListener(TriggerListener& listener);
    void removeListener(TriggerListener& listener);

    // One check at the wall clock's NOW: ring the due entries (at most six, in schedule order,
    // none overdue beyond the limit), log the others as missed, then rebuild the schedule from
    // just after NOW, whatever the clock reads by then; otherwise refresh the status line.
    // A ring that throws is logged and does not stop the remaining due entries. When the first
    // entry is due within PrepareAheadMillis, its sound is prepared once.
    void tick();

    // Entries overdue by more than this are missed instead of ringing; 0 rings them (six at
    // most at once) however late.
    void setMissedBellLimit(std::int64_t seconds) { policy_.limitMillis = seconds * 1000; }

    // Milliseconds from the wall clock's now to the first entry's moment (0 or less when due);
    // nothing without entries.
    std::optional<std::int64_t> millisUntilFirstDue() const;

private:
    bool due(int index, std::int64_t nowMillis) const;
    void prepareNext(std::int64_t nowMillis);
    void showStatus(const std::string& text);
    RingingBell bell(std::int32_t number) const;
    // How far the wall clock moved since the last check because the zone's offset changed.
    std::int64_t zoneShiftSinceLastCheck();
    void logMissed(std::int32_t bell, const std::string& reason);

    BellTables& tables_;
    const Clock& wall_;
    ScheduleClock& scheduleClock_;
    BellRinger& ringer_;
    LogSink& log_;
    std::vector<TriggerListener*> listeners_;
    bool monthFirst_;
    OverduePolicy policy_{MaxFiringsPerTick};
    std::optional<std::int64_t> lastZoneOffset_;
    std::optional<std::pair<std::int32_t, std::int64_t>> prepared_; // bell and moment
};

} // namespace tintora
