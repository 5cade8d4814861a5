// SPDX-License-Identifier: GPL-3.0-or-later
// The time zone a TZID names: the calendar's own VTIMEZONE, or one this computer knows.
#pragma once

#include <libical/ical.h>
#include <map>
#include <string>
#include <utility>

namespace tintora {

struct ZoneFound {
    icaltimezone* zone = nullptr; // null when no usable zone has the name
    bool brokenInFile = false;    // the file's VTIMEZONE of that name lacks its offsets
};

// Finds zones for the events of one reading, each name once.
class ZoneLookup {
public:
    // In order: a usable VTIMEZONE of `calendar`, a zone of the system's time zone database
    // (also under libical's prefixed names), a Windows zone name mapped to the IANA zone.
    ZoneFound find(icalcomponent* calendar, const std::string& tzid);

private:
    std::map<std::pair<icalcomponent*, std::string>, ZoneFound> found_;
};

} // namespace tintora
