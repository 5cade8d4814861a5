// SPDX-License-Identifier: GPL-3.0-or-later
// Applies bell changes to the bell file as it is now: lock, read, change, replace, rebuild, tell.
#include "bell_store.h"

#include "bell_file.h"
#include "bell_file_lock.h"
#include "bell_file_opening.h"
#include "kept_messages.h"
#include "schedule_builder.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <system_error>
#include <utility>

namespace tintora {
namespace {

// Turns a one-based bell number into an index into `Alarms`. Callers check the range before
// calling, because a negative number would wrap to a huge index.
std::size_t at(std::int32_t bell) {
    return static_cast<std::size_t>(bell);
}

// The bell seen as bell `bell` among `current`: in its place when it is still there, otherwise
// the first place holding the same bell (others may have deleted one before it). Whether it is on
// does not tell bells apart. 0 when it is gone.
std::int32_t findBell(const BellTables& current, std::int32_t bell, const AlRec& seen) {
    // The candidate takes the seen bell's enabled flag before the comparison. A bell that another
    // program only switched on or off still matches, and every other field must be equal.
    const auto same = [&seen](const AlRec& candidate) {
        AlRec alike = candidate;
        alike.enabled = seen.enabled;
        return alike == seen;
    };
    // The bell usually still sits in its old place. Example: the bell was seen as bell 3 and
    // another program deleted bell 1 meanwhile. Place 3 now holds the old bell 4, so this test
    // fails and the scan below finds the bell at 2.
    if (bell <= current.AlarmCount && same(current.Alarms[at(bell)])) {
        return bell;
    }
    // The scan runs upward, so when identical bells exist the earliest one is the one changed.
    for (std::int32_t n = 1; n <= current.AlarmCount; ++n) {
        if (same(current.Alarms[at(n)])) {
            return n;
        }
    }
    return 0;
}

std::string goneBell(const BellTables& current, const AlRec& seen) {
    // Only the name is compared. If some bell still carries the seen name, the bell counts as
    // changed rather than deleted, and that picks the wording of the refusal.
    const bool stillNamed =
        std::any_of(current.Alarms.begin() + 1, current.Alarms.begin() + 1 + current.AlarmCount,
                    [&seen](const AlRec& bell) { return bell.alname == seen.alname; });
    return "The bell \"" + seen.alname + "\" was " +
           (stillNamed ? "changed" : "deleted or renamed") +
           " by another program meanwhile, so your change was not made. The bell list now "
           "shows the bells as they are.";
}

// The file as it is now, in `current`; or why no change can be made to it. A missing file holds
// nobody's changes: the change is made to the tables as this program has them.
std::string readCurrent(const std::string& path, const BellTables& mine, BellTables& current,
                        Messages& messages) {
    std::error_code error;
    // With the error_code overload, a failed check returns false instead of throwing, so it is
    // treated like a missing file.
    if (!std::filesystem::exists(path, error)) {
        // With no file, the change is applied to this program's own tables, and the write that
        // follows creates the file from them.
        current = mine;
        return {};
    }
    KeptMessages said;
    std::string problem;
    // The reader's messages are held back in `said`. On success they are passed on as warnings; on
    // failure the first one becomes the reason for the refusal.
    const int result = ReadBellFileKeepingDamaged(path, current, said, problem);
    if (result == 0) {
        for (const std::string& text : said.texts) {
            messages.warning(text);
        }
        return {};
    }
    // The reader's own first message is preferred. Otherwise the result code chooses between two
    // general texts, and the reader's `problem` detail and the refusal sentence are added after
    // it.
    const std::string why = !said.texts.empty() ? said.texts.front()
                            : result == 254     ? "The bell file " + path + " cannot be read now."
                                                : "The bell file " + path + " is not a bell file.";
    return why + (problem.empty() ? "" : " " + problem + ".") + " Your change was not made.";
}

// The tables as they read back from the file just written: what the editors see next is compared
// with the file later, so it must hold the file's values to the last digit.
BellTables asWritten(const BellTables& tables) {
    // The tables are rendered to file text and parsed back, so whatever the text form rounds or
    // drops is also missing from `tables_`. Messages from this parse are discarded.
    BellTables read;
    KeptMessages unread;
    ReadBellBytes(BellFileText(tables), read, unread);
    return read;
}

// Only the first equal entry goes, so each removal takes away one duplicate at a time.
void removeOne(std::vector<ExRec>& list, const ExRec& entry) {
    const auto found = std::find(list.begin(), list.end(), entry);
    if (found != list.end()) {
        list.erase(found);
    }
}

} // namespace

ExList mergeExceptions(const ExList& base, const ExList& mine, const ExList& theirs) {
    // When the other side left the list untouched, the edit is taken whole, with its order.
    if (theirs == base) {
        return mine;
    }
    const auto entries = [](const ExList& list) {
        return std::vector<ExRec>(list.ExEntry.begin() + 1, list.ExEntry.begin() + 1 + list.ExCnt);
    };
    // `removed` starts as every base entry, and each entry of `mine` strikes off one match. What
    // remains is what the edit dropped, and the rest goes to `added`. Example: base {A,B}, mine
    // {B,C}, theirs {A,B,D} gives removed {A}, added {C} and the result {B,D,C}.
    std::vector<ExRec> removed = entries(base);
    std::vector<ExRec> added;
    for (const ExRec& entry : entries(mine)) {
        const auto kept = std::find(removed.begin(), removed.end(), entry);
        if (kept != removed.end()) {
            removed.erase(kept);
        } else {
            added.push_back(entry);
        }
    }
    std::vector<ExRec> result = entries(theirs);
    for (const ExRec& entry : removed) {
        removeOne(result, entry);
    }
    for (const ExRec& entry : added) {
        // An added entry that is already in theirs is not added again, so two programs adding the
        // same entry leave one copy.
        if (std::find(result.begin(), result.end(), entry) == result.end()) {
            result.push_back(entry);
        }
    }
    ExList merged;
    merged.ExCnt = static_cast<std::int32_t>(result.size());
    // Slot 0 is the unused placeholder of the one-based list. The entries follow it from index 1,
    // matching the `begin() + 1` reads above.
    merged.ExEntry.resize(1);
    merged.ExEntry.insert(merged.ExEntry.end(), result.begin(), result.end());
    return merged;
}

BellStore::BellStore(BellTables& tables, std::string path, const Clock& clock)
    : tables_(tables)
    , path_(std::move(path))
    , clock_(clock) {}

void BellStore::addListener(Listener listener) {
    listeners_.push_back(std::move(listener));
}

bool BellStore::setEnabled(std::int32_t bell, bool enabled, Messages& messages) {
    // The range is checked against this program's tables, where the number was seen. The record
    // handed on is the one seen there, and findBell looks for it in the file.
    if (bell < 1 || bell > tables_.AlarmCount) {
        return false;
    }
    return changeBell(bell, tables_.Alarms[at(bell)], messages,
                      [enabled](BellTables& current, std::int32_t found) {
                          current.Alarms[at(found)].enabled = enabled;
                      });
}

bool BellStore::remove(std::int32_t bell, Messages& messages) {
    if (bell < 1 || bell > tables_.AlarmCount) {
        return false;
    }
    return changeBell(bell, tables_.Alarms[at(bell)], messages,
                      [](BellTables& current, std::int32_t found) { current.deleteBell(found); });
}

bool BellStore::add(const AlRec& record, Messages& messages) {
    // No bell is looked up, so an add is never refused as stale. The record goes into the place at
    // the raised count.
    return change(messages, [&](BellTables& current) {
        current.growForNewBell();
        current.AlarmCount += 1;
        current.Alarms[at(current.AlarmCount)] = record;
        return std::string();
    });
}

bool BellStore::replace(std::int32_t bell, const AlRec& seen, const AlRec& record,
                        Messages& messages) {
    // Only the lower bound is checked. A number past the end of the file's bells is still looked
    // for by the contents of `seen`.
    if (bell < 1) {
        return false;
    }
    return changeBell(bell, seen, messages, [&record](BellTables& current, std::int32_t found) {
        current.Alarms[at(found)] = record;
    });
}

bool BellStore::changeBell(std::int32_t bell, const AlRec& seen, Messages& messages,
                           const BellChange& apply) {
    // A copy: the tables the bell was seen in are replaced by the change.
    const AlRec kept = seen;
    return change(messages, [&](BellTables& current) {
        // `found` differs from `bell` when other programs moved the bell. When it is 0, the
        // refusal text takes the place of the change.
        const std::int32_t found = findBell(current, bell, kept);
        if (found == 0) {
            return goneBell(current, kept);
        }
        apply(current, found);
        return std::string();
    });
}

bool BellStore::replaceExceptions(const ExList& seen, const ExList& exceptions,
                                  Messages& messages) {
    return change(messages, [&](BellTables& current) {
        // The merge runs against the list read from the file under the lock, so exception edits
        // made meanwhile by others survive.
        current.gExList = mergeExceptions(seen, exceptions, current.gExList);
        return std::string();
    });
}

void BellStore::rebuildSchedule() {
    BuildSchedule(tables_, clock_);
}

BellStore::Reload BellStore::reload(Messages& messages) {
    BellTables fresh;
    std::string problem;
    // Unlike readCurrent, this read reports straight to `messages`. A failed read returns before
    // `tables_` is touched.
    if (ReadBellFileKeepingDamaged(path_, fresh, messages, problem) != 0) {
        return Reload::Unreadable;
    }
    if (!problem.empty()) {
        messages.warning(problem);
    }
    // The rendered texts are compared, so differences the file text cannot hold count as
    // unchanged.
    if (BellFileText(fresh) == BellFileText(tables_)) {
        return Reload::Unchanged;
    }
    tables_ = std::move(fresh);
    return Reload::Reloaded;
}

bool BellStore::change(Messages& messages, const Change& apply) {
    // The lock lives until the function returns, covering the read, the write, the rebuild and the
    // listener calls.
    const BellFileLock lock(path_);
    if (lock.busy()) {
        messages.warning("The bell file " + path_ +
                         " is being changed by another program, so your change was not made. "
                         "Please try again.");
        // Listeners are told even though nothing changed, as the header promises for refused
        // changes.
        tell();
        return false;
    }
    BellTables current;
    if (const std::string problem = readCurrent(path_, tables_, current, messages);
        !problem.empty()) {
        messages.warning(problem);
        tell();
        return false;
    }
    // The change works on a copy, so `current` stays intact as the fallback when the change is
    // refused or the write fails.
    BellTables changed = current;
    const std::string refusal = apply(changed);
    const bool written = refusal.empty() && WriteBellFile(path_, changed, messages) == 0;
    if (!refusal.empty()) {
        messages.warning(refusal);
    }
    // In both cases `tables_` ends up as the file's content: the read-back of what was written, or
    // the file as read, which may hold other programs' changes. That is why the schedule is
    // rebuilt either way.
    tables_ = written ? asWritten(changed) : std::move(current);
    BuildSchedule(tables_, clock_);
    tell();
    return written;
}

void BellStore::tell() {
    for (const Listener& listener : listeners_) {
        listener();
    }
}

} // namespace tintora
