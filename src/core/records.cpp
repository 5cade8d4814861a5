// SPDX-License-Identifier: GPL-3.0-or-later
// The bell tables' edits: deleting a bell and making room for a new one
#include "records.h"

#include <cstddef>

namespace tintora {

void BellTables::deleteBell(std::int32_t n) {
    if (n < 1 || n > AlarmCount || static_cast<std::size_t>(AlarmCount) >= Alarms.size()) {
        return;
    }
    for (std::int32_t k = n; k < AlarmCount; ++k) {
        Alarms[static_cast<std::size_t>(k)] = std::move(Alarms[static_cast<std::size_t>(k) + 1]);
    }
    Alarms[static_cast<std::size_t>(AlarmCount)] = AlRec{};
    --AlarmCount;
}

void BellTables::growForNewBell() {
    Alarms.resize(static_cast<std::size_t>(AlarmCount) + 2);
}

} // namespace tintora
