// SPDX-License-Identifier: GPL-3.0-or-later
// Why a bell that is switched on has no entry in the schedule.
#include "schedule_absence.h"

#include "exception_matching.h"
#include "moment_text.h"
#include "occurrence_rules.h"

#include <algorithm>
#include <vector>

namespace tintora {
namespace {

// As many candidates as the longest search of one schedule slot tries.
constexpr int CandidatesLooked = 2000;

std::string momentText(Moment moment) {
    return MomentText(fromMillis(moment));
}

// The bell's next moment at `at` under `filter`, or NeverMoment.
Moment nextMoment(const AlRec& bell, const BellTimeFilter& filter, const BuildMoment& at) {
    // A fresh cursor each time, so the result is the bell's first allowed moment from `at`, not a
    // continuation.
    BellCursor cursor;
    StartCursor(bell, at, cursor);
    NextOccurrence(bell, filter, at, cursor);
    return cursor.NextTime;
}

std::string endedText(const TimeRec& tm) {
    switch (tm.AlEndType) {
    case AlarmRepTypes::Individual:
        // The single moment is the start date's day in milliseconds plus the time field's time of
        // day.
        return "It has ended: it rings once, at " +
               momentText(dayNumber(tm.AlStartDate) * MillisPerDay + timeOfDayMillis(tm.AlTime)) +
               ", which has passed.";
    case AlarmRepTypes::SDate:
        return "It has ended: its end, " +
               momentText(dayNumber(tm.AlEndDate) * MillisPerDay + timeOfDayMillis(tm.AlEndTime)) +
               ", has passed.";
    // Forever and XTimes bells fall through: a Select bell ends when its list runs out, any other
    // gets the general sentence.
    default:
        break;
    }
    if (tm.AlType == AlTypes::Select) {
        return "It has ended: every date in its list has passed.";
    }
    return "It has no moment left to ring.";
}

std::string exceptionName(const ExRec& ex, const std::string& unnamed) {
    return ex.ExName.empty() ? unnamed : "\"" + ex.ExName + "\"";
}

// The exceptions that cover the bell's coming moments, in the order they are first met.
std::vector<std::string> coveringExceptions(const BellTables& tables, const AlRec& bell,
                                            const BuildMoment& at) {
    // An empty exception list makes a filter that passes every candidate, so each moment the bell
    // would ring is visited and tested against every exception.
    const ExList none;
    const BellTimeFilter everything(none);
    BellCursor cursor;
    StartCursor(bell, at, cursor);
    std::vector<std::string> names;
    const ExList& list = tables.gExList;
    // Only entries both counted by ExCnt and present in the list are checked: ExCnt 5 with 4
    // elements checks 3; a negative ExCnt checks none.
    const auto count = std::min<std::size_t>(static_cast<std::size_t>(std::max(list.ExCnt, 0)),
                                             list.ExEntry.empty() ? 0 : list.ExEntry.size() - 1);
    for (int n = 0; n < CandidatesLooked; ++n) {
        NextOccurrence(bell, everything, at, cursor);
        if (cursor.NextTime >= NeverMoment) {
            break;
        }
        for (std::size_t j = 1; j <= count; ++j) {
            const std::string name =
                exceptionName(list.ExEntry[j], "exception " + std::to_string(j));
            if (ExceptionCovers(list.ExEntry[j], cursor.NextTime) &&
                std::find(names.begin(), names.end(), name) == names.end()) {
                names.push_back(name);
            }
        }
        // Without this step NextOccurrence would return the same moment every round.
        AdvanceCursor(bell, cursor);
    }
    return names;
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        text += (i == 0 ? "" : ", ") + names[i];
    }
    return text;
}

} // namespace

std::optional<std::string> WhyNotScheduled(const BellTables& tables, std::int32_t bell,
                                           TDateTime now) {
    // The checks run from the plainest cause down; each later sentence holds only because the
    // earlier checks failed.
    for (std::int32_t i = 1; i <= tables.SchedCount; ++i) {
        if (tables.AlarmSched[static_cast<std::size_t>(i)].alnumber == bell) {
            return std::nullopt;
        }
    }
    // bell indexes Alarms directly, so it must lie in 1..AlarmCount.
    const AlRec& record = tables.Alarms[static_cast<std::size_t>(bell)];
    if (!record.enabled) {
        return "It is switched off.";
    }
    if (const auto field = UnschedulableField(record.tm)) {
        return "Its record is invalid: the value of " + *field + " is out of range.";
    }
    const BuildMoment at = BuildMomentOf(now);
    const ExList none;
    // Tried first without exceptions: no moment at all means the bell has ended, not that
    // exceptions block it.
    if (nextMoment(record, BellTimeFilter(none), at) >= NeverMoment) {
        return endedText(record.tm);
    }
    const Moment next = nextMoment(record, BellTimeFilter(tables.gExList), at);
    if (next >= NeverMoment) {
        const auto names = coveringExceptions(tables, record, at);
        return "Every moment it could ring falls inside an exception: " +
               (names.empty() ? std::string("none could be named") : joined(names)) + ".";
    }
    // The bell has an allowed moment, but it comes after every entry the schedule holds.
    return "Its next moment, " + momentText(next) + ", lies beyond the " +
           std::to_string(tables.SchedCount) + " scheduled entries.";
}

} // namespace tintora
