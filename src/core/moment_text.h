// SPDX-License-Identifier: GPL-3.0-or-later
// A schedule entry's moment as the schedule grid shows it
#pragma once

#include "formats.h"
#include "tdatetime.h"

#include <string>

namespace tintora {

// A schedule entry's moment as the schedule grid shows it: the date-and-time conversion, with
// the hour's leading zero turned into a blank ("1/15/2025  8:00:00AM") and " 12:00:00AM" after
// a date alone (midnight).
std::string MomentText(TDateTime moment, const FormatSettings& settings = processFormats());

} // namespace tintora
