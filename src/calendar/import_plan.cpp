// SPDX-License-Identifier: GPL-3.0-or-later
// What importing a calendar changes, and its application.
#include "import_plan.h"

#include "core/bell_time_filter.h"
#include "core/formats.h"
#include "core/moment_text.h"
#include "core/schedule_builder.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

namespace tintora {
namespace {

// A non-empty equal name matches at once. Otherwise the calendar matches when it still holds any
// UID recorded for it or for its exceptions. std::binary_search needs calendar.uids in ascending
// order.
bool sameCalendar(const RecordedCalendar& recorded, const CalendarContents& calendar) {
    if (!recorded.name.empty() && recorded.name == calendar.name) {
        return true;
    }
    const auto known = [&](const std::string& uid) {
        return std::binary_search(calendar.uids.begin(), calendar.uids.end(), uid);
    };
    return std::any_of(recorded.uids.begin(), recorded.uids.end(), known) ||
           std::any_of(recorded.exceptions.begin(), recorded.exceptions.end(),
                       [&](const RecordedException& ex) { return known(ex.uid); });
}

// ExDays counts from 1. A single date shows alone. Dates whose span equals their count less one,
// such as three days in a row, show as "first to last". Any others show as "4 dates from first to
// last".
std::string datesText(const ExRec& ex) {
    if (ex.ExDayCnt < 1) {
        return "no date";
    }
    const TDateTime first = ex.ExDays[1];
    const TDateTime last = ex.ExDays[static_cast<std::size_t>(ex.ExDayCnt)];
    if (ex.ExDayCnt == 1) {
        return dateToStr(first);
    }
    if (last - first == ex.ExDayCnt - 1) {
        return dateToStr(first) + " to " + dateToStr(last);
    }
    return std::to_string(ex.ExDayCnt) + " dates from " + dateToStr(first) + " to " +
           dateToStr(last);
}

// Reads as "Name: dates, all day" or "Name: dates, start to end", with "(no title)" for an empty
// name.
std::string exceptionText(const ExRec& ex) {
    std::string text =
        (ex.ExName.empty() ? std::string("(no title)") : ex.ExName) + ": " + datesText(ex) + ", ";
    if (ex.ExSelType == ExSelTypes::xAll) {
        return text + "all day";
    }
    return text + timeToStr(ex.ExTStart) + " to " + timeToStr(ex.ExTEnd);
}

// Adds an s for any count but one: 0 events, 1 event, 2 events.
std::string countText(std::size_t count, const char* one) {
    return std::to_string(count) + " " + one + (count == 1 ? "" : "s");
}

} // namespace

// An empty list of changes also changes nothing.
bool ImportPlan::changesAnything() const {
    return std::any_of(changes.begin(), changes.end(), [](const EventChange& change) {
        return change.kind != ImportChange::Unchanged;
    });
}

ImportPlan PlanImport(const BellTables& tables, const CalendarContents& calendar,
                      const ImportRecord& record, const Clock& clock) {
    ImportPlan plan;
    plan.calendarName = calendar.name;
    plan.eventCount = calendar.eventCount;
    plan.window = calendar.window;
    plan.skipped = calendar.skipped;
    plan.notes = calendar.notes;
    const ExList& current = tables.gExList;
    // The entries there are, even in tables that never held a list.
    const std::size_t count = std::min(static_cast<std::size_t>(std::max(current.ExCnt, 0)),
                                       current.ExEntry.empty() ? 0 : current.ExEntry.size() - 1);

    // Find each recorded exception in the list, one entry for each record, calendar by calendar.
    std::vector<bool> claimed(count + 1, false);
    // Keys share the list's numbering from 1, so slot 0 of claimed and keys stays unused.
    std::vector<std::string> keys(count + 1);
    for (std::size_t i = 1; i <= count; ++i) {
        keys[i] = ExceptionKey(current.ExEntry[i]);
    }
    std::map<std::string, std::vector<std::size_t>> oldPositions; // by UID, of this calendar
    RecordedCalendar merged{calendar.name, calendar.uids, {}};
    // Each recorded exception claims the first unclaimed entry with its key, so two records of one
    // key take two entries. A record whose entry the user has edited or deleted finds none and
    // drops out of the new record.
    for (const RecordedCalendar& recorded : record.calendars) {
        const bool same = sameCalendar(recorded, calendar);
        RecordedCalendar kept{recorded.name, recorded.uids, {}};
        for (const RecordedException& ex : recorded.exceptions) {
            for (std::size_t i = 1; i <= count; ++i) {
                if (!claimed[i] && keys[i] == ex.key) {
                    claimed[i] = true;
                    (same ? merged : kept).exceptions.push_back(ex);
                    if (same) {
                        oldPositions[ex.uid].push_back(i);
                    }
                    break;
                }
            }
        }
        // Other calendars keep their name and UIDs but only the exceptions still found. Every
        // recorded calendar that matches this one is folded into merged, under the calendar's
        // current name and UIDs.
        if (!same) {
            plan.record.calendars.push_back(std::move(kept));
        }
    }

    // Points into calendar.exceptions, which stays alive for the whole call. uidOrder keeps the
    // order in which each UID first appears.
    std::map<std::string, std::vector<const ExRec*>> imported; // by UID, in calendar order
    std::vector<std::string> uidOrder;
    for (const CalendarException& ex : calendar.exceptions) {
        auto& list = imported[ex.uid];
        if (list.empty()) {
            uidOrder.push_back(ex.uid);
        }
        list.push_back(&ex.exception);
    }
    // The new exceptions, then the old ones the import takes out: kept until the next import
    // finds them gone, in case the bell file cannot be written. An old one with the content of a
    // new one is that new one.
    std::vector<RecordedException> recordedNow;
    for (const CalendarException& ex : calendar.exceptions) {
        recordedNow.push_back({ex.uid, ExceptionKey(ex.exception)});
    }
    for (const RecordedException& old : merged.exceptions) {
        if (std::none_of(recordedNow.begin(), recordedNow.end(),
                         [&old](const RecordedException& now) { return now.key == old.key; })) {
            recordedNow.push_back(old);
        }
    }
    merged.exceptions = std::move(recordedNow);
    plan.record.calendars.push_back(std::move(merged));

    // The new list: an event's exceptions take the place of its first old one.
    plan.exceptions.ExEntry.assign(1, ExRec{});
    std::set<std::string> placed;
    std::map<std::size_t, std::string> uidAt;
    for (const auto& [uid, positions] : oldPositions) {
        for (const std::size_t i : positions) {
            uidAt[i] = uid;
        }
    }
    const auto append = [&plan](const ExRec& ex) { plan.exceptions.ExEntry.push_back(ex); };
    // The old list is copied in order. At the first place an event of this calendar held, all its
    // imported exceptions go in. Its other places, and every place of an event the calendar no
    // longer has, are dropped. With old entries A, x1, B, x2, where x1 and x2 came from event U
    // and U now brings y1 and y2, the list becomes A, y1, y2, B.
    for (std::size_t i = 1; i <= count; ++i) {
        const auto owner = uidAt.find(i);
        if (owner == uidAt.end()) {
            append(current.ExEntry[i]);
            continue;
        }
        const auto fresh = imported.find(owner->second);
        if (fresh != imported.end() && placed.insert(owner->second).second) {
            for (const ExRec* ex : fresh->second) {
                append(*ex);
            }
        }
    }
    // Events with no old place follow at the end, in calendar order.
    for (const std::string& uid : uidOrder) {
        if (placed.insert(uid).second) {
            for (const ExRec* ex : imported[uid]) {
                append(*ex);
            }
        }
    }
    // The count leaves out the placeholder.
    plan.exceptions.ExCnt = static_cast<std::int32_t>(plan.exceptions.ExEntry.size() - 1);

    // What happens to each event's exceptions.
    std::vector<std::string> allUids = uidOrder;
    for (const auto& [uid, positions] : oldPositions) {
        if (!imported.contains(uid)) {
            allUids.push_back(uid);
        }
    }
    for (const std::string& uid : allUids) {
        EventChange change;
        change.uid = uid;
        // Keys are compared as sets, so an event that brings the same exceptions in any order is
        // Unchanged; duplicates count once.
        std::set<std::string> beforeKeys, afterKeys;
        if (const auto old = oldPositions.find(uid); old != oldPositions.end()) {
            for (const std::size_t i : old->second) {
                change.before.push_back(current.ExEntry[i]);
                beforeKeys.insert(keys[i]);
            }
        }
        if (const auto fresh = imported.find(uid); fresh != imported.end()) {
            for (const ExRec* ex : fresh->second) {
                change.after.push_back(*ex);
                afterKeys.insert(ExceptionKey(*ex));
            }
        }
        // No old exceptions means Added, and no new ones means Removed.
        change.kind = change.before.empty()     ? ImportChange::Added
                      : change.after.empty()    ? ImportChange::Removed
                      : beforeKeys == afterKeys ? ImportChange::Unchanged
                                                : ImportChange::Replaced;
        plan.changes.push_back(std::move(change));
    }
    // Stable, so within each kind the events keep the order above. The enum's order puts Added,
    // Replaced, Unchanged and Removed in that sequence.
    std::stable_sort(plan.changes.begin(), plan.changes.end(),
                     [](const EventChange& a, const EventChange& b) { return a.kind < b.kind; });

    // The bells of the schedule as it stands that the new list keeps silent.
    const BellTables copy = ScheduledCopy(tables, clock);
    const BellTimeFilter filter(plan.exceptions);
    // Schedule entries count from 1, and each names its bell by alnumber. A bell is silenced when
    // the filter built from the new list refuses its time.
    for (std::int32_t i = 1; i <= copy.SchedCount; ++i) {
        const AlarmSchedT& entry = copy.AlarmSched[static_cast<std::size_t>(i)];
        const AlRec& bell = copy.Alarms[static_cast<std::size_t>(entry.alnumber)];
        const bool allowed = filter.IsBellTimeAllowed(toMillis(entry.altime));
        if (!allowed) {
            plan.silenced.push_back({entry.altime, bell.alname});
        }
    }
    return plan;
}

// The calendar is read for the coming years counted from the clock's now. A missing record reads
// as empty. A damaged record stops the import rather than letting it plan without the record.
ImportPreparation PrepareImport(const std::string& calendarPath, const std::string& bellFilePath,
                                const BellTables& tables, const Clock& clock, int years) {
    ImportPreparation preparation;
    const CalendarReading reading = ReadCalendarFile(calendarPath, ComingYears(clock.now(), years));
    if (!reading.problem.empty()) {
        preparation.problem = "cannot import " + calendarPath + ": " + reading.problem;
        return preparation;
    }
    preparation.recordPath = ImportRecordPath(bellFilePath);
    const ImportRecordReading record = ReadImportRecord(preparation.recordPath);
    if (!record.problem.empty()) {
        preparation.problem = "the record of earlier imports " + preparation.recordPath +
                              " is damaged (" + record.problem +
                              "); move it away to import afresh.";
        return preparation;
    }
    preparation.plan = PlanImport(tables, reading.contents, record.record, clock);
    return preparation;
}

std::vector<std::string> PlanSummary(const ImportPlan& plan) {
    std::vector<std::string> lines;
    // The window's endDay is the day after the last one, so endDay - 1 is shown as the last day.
    lines.push_back("Calendar " +
                    (plan.calendarName.empty() ? std::string() : "\"" + plan.calendarName + "\" ") +
                    "with " + countText(static_cast<std::size_t>(plan.eventCount), "event") +
                    ", taken from " + dateToStr(static_cast<TDateTime>(plan.window.firstDay)) +
                    " to " + dateToStr(static_cast<TDateTime>(plan.window.endDay - 1)) + ".");
    if (!plan.skipped.empty()) {
        lines.push_back("Skipped, as they cannot be read: " +
                        countText(plan.skipped.size(), "event"));
        for (const std::string& event : plan.skipped) {
            lines.push_back("  ! " + event);
        }
    }
    const struct {
        ImportChange kind;
        const char* title;
        const char* mark;
    } sections[] = {
        {ImportChange::Added, "Added", "+ "},
        {ImportChange::Replaced, "Replaced", "~ "},
        {ImportChange::Unchanged, "Unchanged", "= "},
        {ImportChange::Removed, "Removed", "- "},
    };
    // Sections come in a fixed order, each with a count line. A section with no exceptions is left
    // out.
    for (const auto& section : sections) {
        std::vector<std::string> entries;
        for (const EventChange& change : plan.changes) {
            if (change.kind != section.kind) {
                continue;
            }
            // Removed events have only their old exceptions to show; all others show their
            // imported ones.
            const auto& shown = change.kind == ImportChange::Removed ? change.before : change.after;
            for (std::size_t k = 0; k < shown.size(); ++k) {
                std::string line = "  " + std::string(section.mark) + exceptionText(shown[k]);
                // Replaced exceptions are paired with old ones by position. Imported ones beyond
                // the old count show without "was".
                if (change.kind == ImportChange::Replaced && k < change.before.size()) {
                    line += " (was " + exceptionText(change.before[k]) + ")";
                }
                entries.push_back(std::move(line));
            }
        }
        if (!entries.empty()) {
            lines.push_back(std::string(section.title) + ": " +
                            countText(entries.size(), "exception"));
            // Unchanged exceptions are counted but not listed.
            if (section.kind != ImportChange::Unchanged) {
                lines.insert(lines.end(), entries.begin(), entries.end());
            }
        }
    }
    if (!plan.changesAnything()) {
        lines.push_back("Nothing to change.");
    }
    // This line appears even when no bell is silenced, followed by each silenced bell's moment and
    // name.
    lines.push_back("Bells of the next " + std::to_string(ScheduleSlots) +
                    " that stop ringing: " + std::to_string(plan.silenced.size()));
    for (const SilencedBell& bell : plan.silenced) {
        lines.push_back("  " + MomentText(bell.moment) + "  " + bell.name);
    }
    for (const std::string& note : plan.notes) {
        lines.push_back("Note: " + note);
    }
    return lines;
}

std::string ApplyImport(const ImportPlan& plan, const std::string& recordPath,
                        const std::function<bool(const ExList&)>& replaceExceptions) {
    // A failed record write returns the errno text before the exception list is touched.
    if (const int error = WriteImportRecord(recordPath, plan.record); error != 0) {
        return "cannot write " + recordPath + ": " + std::strerror(error);
    }
    // replaceExceptions reports success as true. If it fails, the record written above stays in
    // place.
    if (!replaceExceptions(plan.exceptions)) {
        return "cannot write the bell file";
    }
    return {};
}

} // namespace tintora
