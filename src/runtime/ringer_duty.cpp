// SPDX-License-Identifier: GPL-3.0-or-later
// Whether this process rings the bells it schedules, and the hand-over between two ringers.
#include "runtime/ringer_duty.h"

#include "core/schedule_builder.h"

namespace tintora {

RingerDuty::RingerDuty(const std::string& bellFilePath, RingerRole role, long pid,
                       BellTables& tables, const Clock& wall, ScheduleClock& scheduleClock)
    : lock_(bellFilePath, role, pid)
    , tables_(tables)
    , wall_(wall)
    , scheduleClock_(scheduleClock) {}

// Returns false without rebuilding when another process holds the lock. Once the lock is taken, a
// recorded last bell moves the schedule back to startFrom(now, last). For example, a last bell at
// 08:00:00.000 and a start at 08:05 rebuild from 08:00:00.001. With no record, the schedule is
// left as already built.
bool RingerDuty::start() {
    if (!lock_.tryAcquire()) {
        return false;
    }
    lastFired_ = lock_.previousLastFired();
    if (lastFired_) {
        rebuildFrom(startFrom(wall_.now(), *lastFired_));
    }
    return ringing();
}

// Is true only on the call that takes the lock. A later call returns false at once through
// ringing(). takeOverFrom caps the look-back: with a last bell at 10:00:00 and now 10:00:30, the
// rebuild starts at 10:00:20.
bool RingerDuty::beforeCheck() {
    if (ringing() || !lock_.tryAcquire()) {
        return false;
    }
    lastFired_ = lock_.previousLastFired();
    rebuildFrom(takeOverFrom(wall_.now(), lastFired_));
    return true;
}

bool RingerDuty::claim(TDateTime moment) {
    if (!ringing()) {
        return false;
    }
    // Keeps the latest moment, so claiming an older entry never moves the restart point back.
    if (!lastFired_ || toMillis(moment) > toMillis(*lastFired_)) {
        lastFired_ = moment;
    }
    lock_.recordFired(moment);
    return true;
}

void RingerDuty::rebuildAfterReload() {
    // For example, with now 12:00:05.000 and a last bell at 12:00:04.500, earliest is 12:00:03.000
    // and after is 12:00:04.501, so the rebuild starts at 12:00:04.501. With no bell fired, it
    // starts at earliest.
    const std::int64_t earliest = toMillis(wall_.now()) - ReloadGraceMillis;
    const std::int64_t after = lastFired_ ? toMillis(*lastFired_) + 1 : earliest;
    rebuildFrom(fromMillis(std::max(earliest, after)));
}

void RingerDuty::rebuildFrom(TDateTime moment) {
    // Whatever rebuilds the schedule before the next check starts from the same moment.
    scheduleClock_.checkedUpTo(fromMillis(toMillis(moment) - 1));
    // back is how far the local moment lies before local now. Subtracting it from utcNow gives the
    // matching UTC start without converting zones, for example 10 s back from each.
    const std::int64_t back = toMillis(wall_.now()) - toMillis(moment);
    BuildScheduleFrom(tables_, moment, fromMillis(toMillis(wall_.utcNow()) - back));
}

} // namespace tintora
