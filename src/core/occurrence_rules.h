// SPDX-License-Identifier: GPL-3.0-or-later
// A bell's occurrences during a schedule build: the build moment and the per-bell cursor
#pragma once

#include "bell_time_filter.h"
#include "records.h"
#include "scheduler_moment.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tintora {

// The clock's moment a build works from: NOW, its date D and its time of day T. Read once.
struct BuildMoment {
    Moment now = 0;
    std::int64_t day = 0;
    Moment timeOfDay = 0;
};
BuildMoment BuildMomentOf(TDateTime now);

// A cursor whose BaseTime is later than 30 December 9999 00:00 belongs to a finished bell.
constexpr Moment FinishedAfter = (NeverDay - 1) * MillisPerDay;

// One bell's working values during one build, all zero at its start.
struct BellCursor {
    Moment BaseTime = 0;         // anchor the occurrences are counted from, or NeverMoment
    Moment NextTime = 0;         // the next allowed occurrence last computed, or NeverMoment
    std::int64_t StepCount = 0;  // intervals (or list rounds, or list dates) past BaseTime
    std::int32_t ListPos = 0;    // 1-based position in the list the bell's kind steps through
    std::int32_t TakenCount = 0; // a one-time bell: 1 once it has been placed
};

// Positions the cursor at the bell's first occurrence from `at` on. A bell that is switched off,
// or whose record the bell wizard could never have produced, gets NeverMoment. A weekly bell
// with AlXWeeks 0 rings every week.
void StartCursor(const AlRec& bell, const BuildMoment& at, BellCursor& cursor);

// Sets NextTime to the bell's next occurrence that `allowed` lets through, moving the cursor
// past rejected candidates, or finishes the bell (NeverMoment) when its end, its list or its
// try limit is reached. Needs StartCursor first. Calling it again without AdvanceCursor gives
// the same NextTime.
void NextOccurrence(const AlRec& bell, const BellTimeFilter& allowed, const BuildMoment& at,
                    BellCursor& cursor);

// The bell file key of the field that keeps a record the bell wizard could never have produced
// out of every schedule (an interval of 0, a list out of range, an unknown kind), or nullopt.
std::optional<std::string> UnschedulableField(const TimeRec& tm);

// Moves the cursor past the occurrence that was just placed into the schedule.
void AdvanceCursor(const AlRec& bell, BellCursor& cursor);

} // namespace tintora
