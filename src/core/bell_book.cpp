// SPDX-License-Identifier: GPL-3.0-or-later
// Applies bell changes: bell file, schedule, listeners.
#include "bell_book.h"

#include "bell_file.h"
#include "schedule_builder.h"

#include <cstddef>
#include <utility>

namespace tintora {

BellBook::BellBook(BellTables& tables, std::string path, const Clock& clock)
    : tables_(tables)
    , path_(std::move(path))
    , clock_(clock) {}

void BellBook::addListener(Listener listener) {
    listeners_.push_back(std::move(listener));
}

bool BellBook::setEnabled(std::int32_t bell, bool enabled, Messages& messages) {
    // Bells are numbered from 1, so 0 and anything past AlarmCount are turned away before any copy
    // is made.
    if (bell < 1 || bell > tables_.AlarmCount) {
        return false;
    }
    // A full copy of the tables, so commit can put them back if the file cannot be written.
    const BellTables before = tables_;
    tables_.Alarms[static_cast<std::size_t>(bell)].enabled = enabled;
    return commit(before, messages);
}

bool BellBook::remove(std::int32_t bell, Messages& messages) {
    if (bell < 1 || bell > tables_.AlarmCount) {
        return false;
    }
    const BellTables before = tables_;
    tables_.deleteBell(bell);
    return commit(before, messages);
}

bool BellBook::store(std::int32_t bell, const AlRec& record, Messages& messages) {
    if (bell < 1 || bell > tables_.AlarmCount + 1) {
        return false;
    }
    const BellTables before = tables_;
    // Adding: with 4 bells, bell 5 first calls growForNewBell and raises AlarmCount to 5, then the
    // record is stored.
    if (bell == tables_.AlarmCount + 1) {
        tables_.growForNewBell();
        tables_.AlarmCount += 1;
    }
    tables_.Alarms[static_cast<std::size_t>(bell)] = record;
    return commit(before, messages);
}

bool BellBook::replaceExceptions(const ExList& exceptions, Messages& messages) {
    const BellTables before = tables_;
    tables_.gExList = exceptions;
    return commit(before, messages);
}

void BellBook::rebuildSchedule() {
    BuildSchedule(tables_, clock_);
}

// The file is written first, so the schedule is rebuilt only from tables that reached the disk; on
// failure the copy is restored and the old schedule stays. Listeners run either way.
bool BellBook::commit(const BellTables& before, Messages& messages) {
    const bool written = WriteBellFile(path_, tables_, messages) == 0;
    if (written) {
        BuildSchedule(tables_, clock_);
    } else {
        tables_ = before;
    }
    for (const Listener& listener : listeners_) {
        listener();
    }
    return written;
}

} // namespace tintora
