// SPDX-License-Identifier: GPL-3.0-or-later
// BuildSchedule: the next bells (at most 40) from the clock's moment
#pragma once

#include "clock.h"
#include "records.h"

namespace tintora {

// Replaces AlarmSched and SchedCount with the next bells (at most 40) from the clock's moment.
// The bells themselves are left as they are.
void BuildSchedule(BellTables& tables, const Clock& clock);

// The number of entries the program's schedule holds.
constexpr int ScheduleSlots = 40;
// As above with at most `slots` entries (tintora-cli schedule --count).
void BuildSchedule(BellTables& tables, const Clock& clock, int slots);

// As above from a moment that is not the clock's now (a ringer that takes over from another one
// builds from just after the last bell that one rang).
void BuildScheduleFrom(BellTables& tables, TDateTime local, TDateTime utc);

// The schedule the bells would have now, built on a copy: the tables stay as they are.
BellTables ScheduledCopy(const BellTables& tables, const Clock& clock);

} // namespace tintora
