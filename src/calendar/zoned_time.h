// SPDX-License-Identifier: GPL-3.0-or-later
// Wall times of a calendar's time zone as instants, as RFC 5545 reads times at a clock change.
#pragma once

#include <ctime>
#include <libical/ical.h>

namespace tintora {

// The instant of the wall time `wall` (its date and time of day) in `zone`. A time that a clock
// change skips takes the offset before the change; a time that occurs twice is the first one.
std::time_t InstantInZone(const icaltimetype& wall, icaltimezone* zone);

// The wall time of an instant in `zone`.
icaltimetype WallInZone(std::time_t instant, icaltimezone* zone);

} // namespace tintora
