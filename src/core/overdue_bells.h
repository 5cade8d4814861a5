// SPDX-License-Identifier: GPL-3.0-or-later
// Which due schedule entries still ring and which are missed, and why.
#pragma once

#include "records.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tintora {

struct OverduePolicy {
    // Entries handed to the player in one check; later due entries are missed.
    int mostAtOnce = 6;
    // An entry overdue by more than this is missed instead of ringing; 0 rings every entry
    // within mostAtOnce however late.
    std::int64_t limitMillis = 300'000;
    // Missed entries reported at most in one check (a week asleep with a bell every minute).
    int mostReported = 1000;
};

struct MissedBell {
    std::int32_t bell = 0;
    TDateTime moment = 0;
    std::string reason;
};

struct DueEntries {
    std::vector<AlarmSchedT> ring; // in schedule order
    std::vector<MissedBell> missed;
};

// Splits the entries of the schedule that are due at `nowMillis`, and those due after a full
// schedule's last entry (DueBeyondSchedule), into those that ring and those missed.
// `zoneShiftMillis` is how far the wall clock moved forward since the last check because the zone's
// offset changed (spring's daylight-saving change): that jump is not lateness, so a bell in the
// skipped hour rings.
DueEntries SplitDueEntries(const BellTables& tables, std::int64_t nowMillis,
                           std::int64_t zoneShiftMillis, const OverduePolicy& policy);

// When every entry of the schedule is due, the schedule does not show how many more are: the
// due occurrences after its last entry, from further builds on a copy of the tables, at most
// `most` of them.
std::vector<AlarmSchedT> DueBeyondSchedule(const BellTables& tables, std::int64_t nowMillis,
                                           int most);

// The log line of a bell that does not sound.
std::string MissedBellLine(const std::string& name, const std::string& reason);

// The reason for the due entries that DueBeyondSchedule finds.
std::string TooManyOverdueReason(int mostAtOnce);

} // namespace tintora
