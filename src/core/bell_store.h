// SPDX-License-Identifier: GPL-3.0-or-later
// The one way bells and exceptions change: each change is applied to the bell file as it is now,
// under the writers' lock, then the schedule is rebuilt and the listeners are told.
#pragma once

#include "clock.h"
#include "messages.h"
#include "records.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tintora {

// Several programs change one bell file side by side (windows, the command line, the service).
// Every change here reads the file as it is now, applies that one change to what it read and
// replaces the file atomically, all under the writers' lock, so no writer ever writes tables
// older than the file. A change made against bells that another program has since deleted or
// changed is refused with a message that says so. The tables afterwards are the file's.
class BellStore {
public:
    using Listener = std::function<void()>;

    // The tables outlive the store; nothing else changes their bells or exceptions.
    BellStore(BellTables& tables, std::string path, const Clock& clock);

    const BellTables& tables() const { return tables_; }
    const std::string& path() const { return path_; }
    const Clock& clock() const { return clock_; }

    // Called once after every change, also after one that was refused or could not be written
    // (the tables are then the file's as it is), so that views always show the tables.
    void addListener(Listener listener);

    // Bell `bell` as the tables show it now is the one changed; when another program has moved it
    // meanwhile it is found by its contents. A bell number out of range changes nothing and tells
    // nobody. Warnings and refusals go to `messages`; the result says whether the file changed.
    bool setEnabled(std::int32_t bell, bool enabled, Messages& messages);
    // Later bells move down one place.
    bool remove(std::int32_t bell, Messages& messages);
    // Adds the record as the last bell.
    bool add(const AlRec& record, Messages& messages);
    // Replaces the bell that was `seen` as bell `bell` when its editor opened.
    bool replace(std::int32_t bell, const AlRec& seen, const AlRec& record, Messages& messages);
    // The global exceptions become `exceptions`, an edit of `seen`; what other programs changed
    // in the list meanwhile is kept beside the edit.
    bool replaceExceptions(const ExList& seen, const ExList& exceptions, Messages& messages);

    // Rebuilds the schedule from the tables as they are (at start-up); nobody is told.
    void rebuildSchedule();

    // Reads the file again after another program changed it. The tables take the file's bells
    // (the schedule is left for the caller to rebuild); nobody is told. A file that cannot be
    // read leaves the tables as they are.
    enum class Reload { Unchanged, Reloaded, Unreadable };
    Reload reload(Messages& messages);

private:
    // What a change does to the file's tables: empty, or why it no longer applies.
    using Change = std::function<std::string(BellTables& current)>;
    bool change(Messages& messages, const Change& apply);
    // A change of the bell seen as bell `bell`, made where it is found now.
    using BellChange = std::function<void(BellTables& current, std::int32_t found)>;
    bool changeBell(std::int32_t bell, const AlRec& seen, Messages& messages,
                    const BellChange& apply);
    void tell();

    BellTables& tables_;
    std::string path_;
    const Clock& clock_;
    std::vector<Listener> listeners_;
};

// The list `mine` made from `base`, carried over to `theirs` (the list as another program left it):
// what the edit removed is removed, what it added is added unless already there.
ExList mergeExceptions(const ExList& base, const ExList& mine, const ExList& theirs);

} // namespace tintora
