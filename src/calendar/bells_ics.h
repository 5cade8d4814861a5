// SPDX-License-Identifier: GPL-3.0-or-later
// The coming bells as an iCalendar file, for staff to see them in their own calendar programs.
#pragma once

#include "core/clock.h"
#include "core/records.h"

#include <string>

namespace tintora {

// Every bell that rings from the clock's moment for `days` days, exceptions honoured, as one
// event each: the bell's name as its title, its moment in UTC as its start and no length.
// CR LF line ends.
std::string BellsAsICalendar(const BellTables& tables, const Clock& clock, int days);

} // namespace tintora
