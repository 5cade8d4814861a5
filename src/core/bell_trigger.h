#pragma once

#include "clock.h"
#include "records.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace tintora {

// What the trigger needs of the main window: the stop display, the status line, the player and
// the schedule grid.
class TriggerView {
public:
    virtual ~TriggerView() = default;
    // A bell is sounding (the stop control is visible); the status line is then left alone.
    virtual bool bellActive() const = 0;
    virtual void showStatus(const std::string& text) = 0;
    // Shows the stop display and hands bell `bellNumber` to the player.
    virtual void handOver(std::int32_t bellNumber) = 0;
    // The hand-over threw; the trigger goes on with the next due entry.
    virtual void handOverFailed(std::int32_t bellNumber, const std::string& reason) = 0;
    // The schedule was rebuilt; the grid is refilled from it.
    virtual void scheduleRebuilt() = 0;
    // Bell `bellNumber` falls due within a few seconds: load its sound so it starts at once.
    virtual void prepare(std::int32_t bellNumber) = 0;
};

// The clock every schedule build reads: the wall clock, but never earlier than one millisecond
// after the latest moment the trigger fired, so a bell fired on its exact moment cannot come
// back in a build made within that same millisecond (or after the clock was set back).
class ScheduleClock final : public Clock {
public:
    explicit ScheduleClock(const Clock& wall)
        : wall_(wall) {}
    TDateTime now() const override;
    TDateTime utcNow() const override { return wall_.utcNow(); }
    void firedAt(TDateTime moment);

private:
    const Clock& wall_;
    std::optional<std::int64_t> floorMillis_;
};

// The status line while no bell sounds: the time of day and the next bell, or that there is none.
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
                TriggerView& view, bool monthFirst);

    // One check: fire the due entries (at most six, in schedule order), then rebuild the
    // schedule strictly after the latest fired moment; otherwise refresh the status line.
    // A hand-over that throws does not stop the remaining due entries. When the first entry is
    // due within PrepareAheadMillis, its sound is prepared once.
    void tick();

    // Milliseconds from the wall clock's now to the first entry's moment (0 or less when due);
    // nothing without entries.
    std::optional<std::int64_t> millisUntilFirstDue() const;

private:
    bool due(int index, std::int64_t nowMillis) const;
    void prepareNext(std::int64_t nowMillis);

    BellTables& tables_;
    const Clock& wall_;
    ScheduleClock& scheduleClock_;
    TriggerView& view_;
    bool monthFirst_;
    std::optional<std::pair<std::int32_t, std::int64_t>> prepared_; // bell and moment
};

} // namespace tintora
