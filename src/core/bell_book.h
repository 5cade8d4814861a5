// SPDX-License-Identifier: GPL-3.0-or-later
// The one owner of bell changes: each change is written to the bell file, then the schedule is
// rebuilt, then the listeners are told.
#pragma once

#include "clock.h"
#include "messages.h"
#include "records.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tintora {

class BellBook {
public:
    using Listener = std::function<void()>;

    // The tables outlive the book; nothing else changes their bells or exceptions.
    BellBook(BellTables& tables, std::string path, const Clock& clock);

    const BellTables& tables() const { return tables_; }
    const std::string& path() const { return path_; }
    const Clock& clock() const { return clock_; }

    // Called once after every change, also after one whose file could not be written (the
    // tables are then as before), so that views always show the tables.
    void addListener(Listener listener);

    // Each change writes the whole bell file first. When the file cannot be written the warning
    // goes to `messages`, the tables stay as they were and the result is false; otherwise the
    // schedule is rebuilt. A bell number out of range changes nothing and tells nobody.
    bool setEnabled(std::int32_t bell, bool enabled, Messages& messages);
    // Later bells move down one place.
    bool remove(std::int32_t bell, Messages& messages);
    // Replaces bell 1..AlarmCount, or adds the record as bell AlarmCount + 1.
    bool store(std::int32_t bell, const AlRec& record, Messages& messages);
    // The global exceptions are replaced as a whole.
    bool replaceExceptions(const ExList& exceptions, Messages& messages);

    // Rebuilds the schedule from the tables as they are (at start-up); nobody is told.
    void rebuildSchedule();

private:
    bool commit(const BellTables& before, Messages& messages);

    BellTables& tables_;
    std::string path_;
    const Clock& clock_;
    std::vector<Listener> listeners_;
};

} // namespace tintora
