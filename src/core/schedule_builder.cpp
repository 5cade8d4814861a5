// SPDX-License-Identifier: GPL-3.0-or-later
// Builds the schedule: the next bells from a moment, with exceptions applied
#include "schedule_builder.h"

#include "bell_time_filter.h"
#include "fixed_clock.h"
#include "occurrence_rules.h"

#include <algorithm>
#include <vector>

namespace tintora {
namespace {

// A chosen moment later than 31 December 9998 00:00 means every bell is finished.
constexpr Moment LastSchedulable = 2958100 * MillisPerDay;
// AlarmSched always has at least this many slots after a build.
constexpr std::size_t MinimumSchedSlots = 50;

} // namespace

void BuildSchedule(BellTables& tables, const Clock& clock) {
    BuildSchedule(tables, clock, ScheduleSlots);
}

void BuildScheduleFrom(BellTables& tables, TDateTime local, TDateTime utc) {
    BuildSchedule(tables, FixedClock(local, utc));
}

BellTables ScheduledCopy(const BellTables& tables, const Clock& clock) {
    BellTables copy = tables;
    BuildSchedule(copy, clock);
    return copy;
}

void BuildSchedule(BellTables& tables, const Clock& clock, int slots) {
    slots = std::max(slots, 0);
    tables.AlarmSched.resize(std::max(MinimumSchedSlots, static_cast<std::size_t>(slots) + 1));
    const BuildMoment at = BuildMomentOf(clock.now());
    const std::int32_t count = static_cast<std::int32_t>(std::clamp<std::int64_t>(
        tables.AlarmCount, 0,
        std::max<std::int64_t>(static_cast<std::int64_t>(tables.Alarms.size()) - 1, 0)));
    tables.SchedCount = 0;
    if (count == 0) {
        return;
    }

    const BellTimeFilter allowed(tables.gExList);
    std::vector<BellCursor> cursors(static_cast<std::size_t>(count) + 1);
    for (std::int32_t i = 1; i <= count; ++i) {
        StartCursor(tables.Alarms[static_cast<std::size_t>(i)], at,
                    cursors[static_cast<std::size_t>(i)]);
    }
    for (std::int32_t i = 1; i <= count; ++i) {
        NextOccurrence(tables.Alarms[static_cast<std::size_t>(i)], allowed, at,
                       cursors[static_cast<std::size_t>(i)]);
    }

    for (int slot = 1; slot <= slots; ++slot) {
        // Earliest moment; among equal moments the lowest bell number. A NextTime of 0 (never
        // computed) takes part only for bell 1.
        std::int32_t chosen = 1;
        Moment earliest = cursors[1].NextTime;
        for (std::int32_t i = 2; i <= count; ++i) {
            const Moment next = cursors[static_cast<std::size_t>(i)].NextTime;
            if (next != 0 && next < earliest) {
                chosen = i;
                earliest = next;
            }
        }
        if (earliest > LastSchedulable) {
            break;
        }
        AlarmSchedT& entry = tables.AlarmSched[static_cast<std::size_t>(slot)];
        entry.alnumber = chosen;
        entry.altime = fromMillis(earliest);
        tables.SchedCount = slot;

        // Only the chosen bell's cursor moved: NextOccurrence of an unmoved cursor gives the
        // same NextTime again, so the other bells keep theirs.
        const AlRec& bell = tables.Alarms[static_cast<std::size_t>(chosen)];
        BellCursor& cursor = cursors[static_cast<std::size_t>(chosen)];
        AdvanceCursor(bell, cursor);
        NextOccurrence(bell, allowed, at, cursor);
    }
}

} // namespace tintora
