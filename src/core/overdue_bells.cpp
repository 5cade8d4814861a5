// SPDX-License-Identifier: GPL-3.0-or-later
// Which due schedule entries still ring and which are missed, and why.
#include "overdue_bells.h"

#include "fixed_clock.h"
#include "schedule_builder.h"

#include <algorithm>

namespace tintora {
namespace {

// Whole seconds, truncated toward zero: 299999 ms gives "299 s".
std::string seconds(std::int64_t millis) {
    return std::to_string(millis / 1000) + " s";
}

} // namespace

std::string TooManyOverdueReason(int mostAtOnce) {
    return "more than " + std::to_string(mostAtOnce) + " bells were overdue at once";
}

DueEntries SplitDueEntries(const BellTables& tables, std::int64_t nowMillis,
                           std::int64_t zoneShiftMillis, const OverduePolicy& policy) {
    DueEntries due;
    // A backward shift is clamped to 0 so it never adds lateness; only a forward jump is forgiven.
    const std::int64_t shift = std::max<std::int64_t>(zoneShiftMillis, 0);
    std::vector<AlarmSchedT> entries;
    // Entries are taken until the first one later than now; the break relies on the schedule being
    // in time order, which BuildSchedule keeps by always choosing the earliest moment.
    for (std::int32_t i = 1; i <= tables.SchedCount; ++i) {
        const AlarmSchedT& entry = tables.AlarmSched[static_cast<std::size_t>(i)];
        if (toMillis(entry.altime) > nowMillis) {
            break;
        }
        entries.push_back(entry);
    }
    // Asks for just enough entries beyond the schedule to fill both the ring and the report
    // limits; when the schedule already holds more due entries, room is negative and clamped to 0,
    // so no rebuild runs.
    const int room = policy.mostAtOnce + policy.mostReported - static_cast<int>(entries.size());
    for (const AlarmSchedT& entry : DueBeyondSchedule(tables, nowMillis, std::max(room, 0))) {
        entries.push_back(entry);
    }
    for (const AlarmSchedT& entry : entries) {
        const std::int64_t late = nowMillis - toMillis(entry.altime);
        // Example: limit 300000 ms, 400000 ms late, shift 3600000 ms: late minus shift is
        // negative, so the entry rings; with no shift it is missed as "overdue by 400 s, beyond
        // the limit of 300 s".
        if (policy.limitMillis > 0 && late - shift > policy.limitMillis) {
            due.missed.push_back({entry.alnumber, entry.altime,
                                  "overdue by " + seconds(late - shift) + ", beyond the limit of " +
                                      seconds(policy.limitMillis)});
        } else if (static_cast<int>(due.ring.size()) < policy.mostAtOnce) {
            due.ring.push_back(entry);
        } else {
            due.missed.push_back(
                {entry.alnumber, entry.altime, TooManyOverdueReason(policy.mostAtOnce)});
        }
    }
    return due;
}

std::vector<AlarmSchedT> DueBeyondSchedule(const BellTables& tables, std::int64_t nowMillis,
                                           int most) {
    std::vector<AlarmSchedT> beyond;
    // Unless the schedule's last entry is due, the schedule itself shows every due entry.
    if (tables.SchedCount == 0 ||
        toMillis(tables.AlarmSched[static_cast<std::size_t>(tables.SchedCount)].altime) >
            nowMillis) {
        return beyond;
    }
    BellTables copy = tables;
    AlarmSchedT last = tables.AlarmSched[static_cast<std::size_t>(tables.SchedCount)];
    while (static_cast<int>(beyond.size()) < most) {
        // From the last entry's own moment: bells of higher number may share it.
        BuildSchedule(copy, FixedClock(fromMillis(toMillis(last.altime))));
        bool added = false;
        for (std::int32_t i = 1; i <= copy.SchedCount; ++i) {
            const AlarmSchedT& entry = copy.AlarmSched[static_cast<std::size_t>(i)];
            const std::int64_t moment = toMillis(entry.altime);
            if (moment > nowMillis || static_cast<int>(beyond.size()) >= most) {
                return beyond;
            }
            // An entry at the last taken moment with a number not above the last one was already
            // taken in an earlier round.
            if (moment == toMillis(last.altime) && entry.alnumber <= last.alnumber) {
                continue;
            }
            beyond.push_back(entry);
            last = entry;
            added = true;
        }
        // A build that yields nothing new would repeat forever, so the search stops.
        if (!added) {
            break;
        }
    }
    return beyond;
}

std::string MissedBellLine(const std::string& name, const std::string& reason) {
    return "Missed scheduled event - " + name + ": " + reason;
}

} // namespace tintora
