// SPDX-License-Identifier: GPL-3.0-or-later
// TZIDs to zones: the calendar's VTIMEZONE first, then the system's zones and Windows names.
#include "zone_lookup.h"

#include "windows_zone.h"

namespace tintora {
namespace {

// Every STANDARD and DAYLIGHT part has its start and offsets: libical drops the lines it
// cannot read, and a zone without them would give any offset at all.
bool usable(icaltimezone* zone) {
    icalcomponent* component = icaltimezone_get_component(zone);
    if (component == nullptr) {
        return true; // a built-in zone
    }
    int parts = 0;
    for (auto* part = icalcomponent_get_first_component(component, ICAL_ANY_COMPONENT); part;
         part = icalcomponent_get_next_component(component, ICAL_ANY_COMPONENT)) {
        const icalcomponent_kind kind = icalcomponent_isa(part);
        if (kind != ICAL_XSTANDARD_COMPONENT && kind != ICAL_XDAYLIGHT_COMPONENT) {
            continue;
        }
        ++parts;
        for (const icalproperty_kind needed :
             {ICAL_DTSTART_PROPERTY, ICAL_TZOFFSETFROM_PROPERTY, ICAL_TZOFFSETTO_PROPERTY}) {
            if (!icalcomponent_get_first_property(part, needed)) {
                return false;
            }
        }
    }
    return parts > 0;
}

icaltimezone* systemZone(const std::string& tzid) {
    if (icaltimezone* zone = icaltimezone_get_builtin_timezone_from_tzid(tzid.c_str())) {
        return zone;
    }
    if (icaltimezone* zone = icaltimezone_get_builtin_timezone(tzid.c_str())) {
        return zone;
    }
    const std::string iana = IanaZoneOfWindowsName(tzid);
    return iana.empty() ? nullptr : icaltimezone_get_builtin_timezone(iana.c_str());
}

} // namespace

ZoneFound ZoneLookup::find(icalcomponent* calendar, const std::string& tzid) {
    const auto key = std::make_pair(calendar, tzid);
    if (const auto known = found_.find(key); known != found_.end()) {
        return known->second;
    }
    ZoneFound result;
    icaltimezone* own = calendar ? icalcomponent_get_timezone(calendar, tzid.c_str()) : nullptr;
    if (own && usable(own)) {
        result.zone = own;
    } else {
        result.zone = systemZone(tzid);
        result.brokenInFile = own != nullptr && result.zone == nullptr;
    }
    found_.emplace(key, result);
    return result;
}

} // namespace tintora
