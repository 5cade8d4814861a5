// SPDX-License-Identifier: GPL-3.0-or-later
// Whether this process rings the bells it schedules, and the hand-over between two ringers.
#pragma once

#include "core/bell_trigger.h"
#include "core/clock.h"
#include "core/records.h"
#include "runtime/ringer_lock.h"

#include <string>

namespace tintora {

// The background service and a window both run the bell trigger on the same bell file; only
// the holder of the ringer lock hands due bells to its player. The other lets them pass
// (its schedule and status line stay current) and tries to take the lock before each check, so
// it takes over within one check once the ringer ends. On taking over it rebuilds the schedule
// from just after the last bell the previous ringer fired, so the next check fires what fell due
// in between; nothing is rung twice, since every ringer records each bell before ringing it.
class RingerDuty {
public:
    // How far back a rebuild after the bell file changed on disk looks for due bells the
    // trigger has not reached yet.
    static constexpr std::int64_t ReloadGraceMillis = 2000;

    RingerDuty(const std::string& bellFilePath, RingerRole role, long pid, BellTables& tables,
               const Clock& wall, ScheduleClock& scheduleClock);

    // At start-up: takes the lock when it is free, and then rebuilds the schedule from just
    // after the last bell any ringer fired (see startFrom), so that the first check rings or
    // logs as missed what fell due while nobody rang.
    bool start();
    // Before each check: takes the lock when it is free; true when this call took it over.
    bool beforeCheck();
    // This process rings: it holds the lock. Without a lock taken safely it never rings.
    bool ringing() const { return lock_.held(); }

    // A due entry of `moment` is about to be handed to the player. True when this process rings
    // it; the moment is then recorded for a later ringer.
    bool claim(TDateTime moment);

    // The tables were read anew from the bell file: rebuild from just after the last fired bell
    // (at most ReloadGraceMillis back), so a bell falling due during the reload is not skipped.
    void rebuildAfterReload();

    // Leaves the ringing to another process from now on.
    void release() { lock_.release(); }

    // Why the ringer lock cannot be taken safely; empty when it can.
    const std::string& lockProblem() const { return lock_.problem(); }

private:
    void rebuildFrom(TDateTime moment);

    RingerLock lock_;
    BellTables& tables_;
    const Clock& wall_;
    ScheduleClock& scheduleClock_;
    std::optional<TDateTime> lastFired_;
};

} // namespace tintora
