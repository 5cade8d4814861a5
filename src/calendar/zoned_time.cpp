// SPDX-License-Identifier: GPL-3.0-or-later
// Wall times of a zone as instants: libical takes the offset after a change for a skipped time
// and the second of a repeated one, so the offsets around the time decide here.
#include "zoned_time.h"

#include <cstdint>

namespace tintora {
namespace {

// Seconds east of UTC in effect at an instant.
int offsetAt(std::time_t instant, icaltimezone* zone) {
    icaltimetype utc = icaltime_from_timet_with_zone(instant, 0, icaltimezone_get_utc_timezone());
    int daylight = 0;
    return icaltimezone_get_utc_offset_of_utc_time(zone, &utc, &daylight);
}

} // namespace

std::time_t InstantInZone(const icaltimetype& wall, icaltimezone* zone) {
    icaltimetype fields = wall;
    fields.is_date = 0;
    fields.zone = nullptr;
    const std::time_t asUtc = icaltime_as_timet(fields);
    if (zone == nullptr || zone == icaltimezone_get_utc_timezone()) {
        return asUtc;
    }
    // Clocks change at most once in two days: the offsets a day either side are the candidates.
    constexpr std::time_t Day = 86'400;
    const int before = offsetAt(asUtc - Day, zone);
    const int after = offsetAt(asUtc + Day, zone);
    const std::time_t early = asUtc - before;
    if (before == after) {
        return early;
    }
    const bool earlyFits = offsetAt(early, zone) == before;
    const std::time_t late = asUtc - after;
    const bool lateFits = offsetAt(late, zone) == after;
    if (earlyFits && lateFits) {
        return early < late ? early : late; // repeated: the first
    }
    if (lateFits) {
        return late;
    }
    return early; // in effect, or skipped: the offset before the change
}

icaltimetype WallInZone(std::time_t instant, icaltimezone* zone) {
    icaltimetype wall =
        icaltime_from_timet_with_zone(instant, 0, zone ? zone : icaltimezone_get_utc_timezone());
    wall.zone = nullptr;
    return wall;
}

} // namespace tintora
