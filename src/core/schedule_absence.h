// SPDX-License-Identifier: GPL-3.0-or-later
// Why a bell that is switched on has no entry in the schedule.
#pragma once

#include "records.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tintora {

// For bell `bell` (1..AlarmCount) of a schedule built at `now`: one sentence saying why it has no
// entry (switched off; its record is invalid, naming the field; it has ended; every moment it
// could ring lies inside an exception, naming them; its next moment lies beyond the last entry,
// giving the moment). nullopt when the schedule lists it.
std::optional<std::string> WhyNotScheduled(const BellTables& tables, std::int32_t bell,
                                           TDateTime now);

} // namespace tintora
