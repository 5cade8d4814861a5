// SPDX-License-Identifier: GPL-3.0-or-later
// Fires due schedule entries: the one-second check's decisions, without widgets
#include "bell_trigger.h"

#include "formats.h"
#include "schedule_builder.h"

#include <algorithm>
#include <exception>

namespace tintora {

// Until the first checkedUpTo the floor is empty and the wall clock answers; after that the stored
// floor is returned however the wall clock moves, so a build sees time stand still between checks.
TDateTime ScheduleClock::now() const {
    return floorMillis_ ? fromMillis(*floorMillis_) : wall_.now();
}

// The floor is one millisecond past the checked moment and only rises: after floor 10000, a check
// at 8000 (clock set back) keeps 10000, and a check at 12000 raises it to 12001.
void ScheduleClock::checkedUpTo(TDateTime moment) {
    const std::int64_t next = toMillis(moment) + 1;
    floorMillis_ = floorMillis_ ? std::max(*floorMillis_, next) : next;
}

std::string triggerStatusLine(TDateTime timeOfDay, const std::optional<TDateTime>& nextBell,
                              bool monthFirst) {
    // The next bell first: where the line is cut, the current time (shown on the Atomic Clock
    // page too) is what goes.
    const std::string next =
        nextBell ? formatDateTime(monthFirst ? "m/d/yyyy h:nn:ssam/pm" : "d/m/yyyy h:nn:ssam/pm",
                                  *nextBell)
                 : "No events scheduled";
    return "Next Bell Time: " + next +
           "    Current Time: " + formatDateTime("h:nn:ssam/pm", timeOfDay);
}

// Every collaborator is held by reference, not owned, so each must outlive the trigger.
BellTrigger::BellTrigger(BellTables& tables, const Clock& wall, ScheduleClock& scheduleClock,
                         BellRinger& ringer, LogSink& log, bool monthFirst)
    : tables_(tables)
    , wall_(wall)
    , scheduleClock_(scheduleClock)
    , ringer_(ringer)
    , log_(log)
    , monthFirst_(monthFirst) {}

void BellTrigger::addListener(TriggerListener& listener) {
    listeners_.push_back(&listener);
}

void BellTrigger::removeListener(TriggerListener& listener) {
    // std::erase drops every copy of the pointer, so a listener added twice is gone after one
    // call.
    std::erase(listeners_, &listener);
}

void BellTrigger::showStatus(const std::string& text) {
    for (TriggerListener* listener : listeners_) {
        listener->statusLineChanged(text);
    }
}

RingingBell BellTrigger::bell(std::int32_t number) const {
    const AlRec& record = tables_.Alarms[static_cast<std::size_t>(number)];
    return {number, record.mu, record.alname};
}

// Due means the entry's moment is at or before NOW, to the millisecond.
bool BellTrigger::due(int index, std::int64_t nowMillis) const {
    return toMillis(tables_.AlarmSched[static_cast<std::size_t>(index)].altime) <= nowMillis;
}

// Local minus UTC gives the zone's offset; the shift is its change since the previous call, and 0
// on the first. Example: offset 3600000 then 7200000 gives a shift of 3600000.
std::int64_t BellTrigger::zoneShiftSinceLastCheck() {
    const std::int64_t offset = toMillis(wall_.now()) - toMillis(wall_.utcNow());
    const std::int64_t shift = lastZoneOffset_ ? offset - *lastZoneOffset_ : 0;
    lastZoneOffset_ = offset;
    return shift;
}

void BellTrigger::logMissed(std::int32_t bell, const std::string& reason) {
    log_.WriteLog(MissedBellLine(tables_.Alarms[static_cast<std::size_t>(bell)].alname, reason));
}

void BellTrigger::tick() {
    const TDateTime now = wall_.now();
    const std::int64_t nowMillis = toMillis(now);
    // Measured before the early returns, so every check records the offset and the shift handed on
    // spans one check only.
    const std::int64_t zoneShift = zoneShiftSinceLastCheck();
    if (tables_.SchedCount == 0) {
        scheduleClock_.checkedUpTo(now);
        if (!ringer_.bellActive()) {
            showStatus(triggerStatusLine(timeOf(wall_.now()), std::nullopt, monthFirst_));
        }
        return;
    }
    // Index 1 holds the entry the whole check goes by; while it is not due, only the status and
    // the preparation are refreshed.
    if (!due(1, nowMillis)) {
        scheduleClock_.checkedUpTo(now);
        if (!ringer_.bellActive()) {
            showStatus(
                triggerStatusLine(timeOf(wall_.now()), tables_.AlarmSched[1].altime, monthFirst_));
        }
        prepareNext(nowMillis);
        return;
    }
    const DueEntries dueEntries = SplitDueEntries(tables_, nowMillis, zoneShift, policy_);
    // Before the hand-overs: however long they take, the rebuild starts right after NOW.
    scheduleClock_.checkedUpTo(now);
    for (const AlarmSchedT& entry : dueEntries.ring) {
        // A failed ring writes both an error line and a missed-bell line naming the entry's bell.
        try {
            RingingBell due = bell(entry.alnumber);
            due.moment = entry.altime;
            ringer_.ring(due);
        } catch (const std::exception& error) {
            log_.WriteLog(std::string("Error playing sound: ") + error.what());
            logMissed(entry.alnumber, std::string("sound failure: ") + error.what());
        } catch (...) {
            log_.WriteLog("Error playing sound: unknown error");
            logMissed(entry.alnumber, "sound failure: unknown error");
        }
    }
    for (const MissedBell& missed : dueEntries.missed) {
        logMissed(missed.bell, missed.reason);
    }
    // The rebuild reads scheduleClock_, which now reads no earlier than one millisecond past NOW.
    BuildSchedule(tables_, scheduleClock_);
    for (TriggerListener* listener : listeners_) {
        listener->scheduleRebuilt();
    }
    // The wall clock is read again, since ringing and rebuilding take time.
    prepareNext(toMillis(wall_.now()));
}

void BellTrigger::prepareNext(std::int64_t nowMillis) {
    if (tables_.SchedCount == 0) {
        return;
    }
    const AlarmSchedT& next = tables_.AlarmSched[1];
    const std::int64_t moment = toMillis(next.altime);
    // Only an entry within PrepareAheadMillis is prepared; one already past gives a negative gap
    // and is prepared too.
    if (moment - nowMillis > PrepareAheadMillis) {
        return;
    }
    const std::pair<std::int32_t, std::int64_t> key{next.alnumber, moment};
    // The (bell, moment) key prepares each entry once across ticks. Example: for an entry at 60000
    // ms, checks at 55500 and 56500 both pass the gap test, but only the first calls prepare.
    if (prepared_ != key) {
        prepared_ = key;
        ringer_.prepare(bell(next.alnumber), next.altime);
    }
}

std::optional<std::int64_t> BellTrigger::millisUntilFirstDue() const {
    if (tables_.SchedCount == 0) {
        return std::nullopt;
    }
    return toMillis(tables_.AlarmSched[1].altime) - toMillis(wall_.now());
}

} // namespace tintora
