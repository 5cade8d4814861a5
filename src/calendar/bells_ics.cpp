// SPDX-License-Identifier: GPL-3.0-or-later
// The coming bells as an iCalendar file, written with libical.
#include "bells_ics.h"

#include "core/occurrence_rules.h"
#include "local_time.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <libical/ical.h>
#include <memory>
#include <optional>
#include <vector>

namespace tintora {
namespace {

struct Ring {
    Moment moment = 0;
    std::int32_t bell = 0;
};

// The rings from the build moment up to `end`, in the schedule's order.
std::vector<Ring> ringsUntil(const BellTables& tables, const BuildMoment& at, Moment end) {
    std::vector<Ring> rings;
    const BellTimeFilter filter(tables.gExList);
    // Bells are numbered from 1, and the loop stops at AlarmCount or at the vector's end,
    // whichever comes first.
    for (std::int32_t i = 1;
         i <= tables.AlarmCount && i < static_cast<std::int32_t>(tables.Alarms.size()); ++i) {
        const AlRec& bell = tables.Alarms[static_cast<std::size_t>(i)];
        BellCursor cursor;
        StartCursor(bell, at, cursor);
        // AdvanceCursor follows each ring taken, before the next NextOccurrence; the loop ends at
        // the first ring at or after end.
        for (NextOccurrence(bell, filter, at, cursor); cursor.NextTime < end;
             NextOccurrence(bell, filter, at, cursor)) {
            rings.push_back({cursor.NextTime, i});
            AdvanceCursor(bell, cursor);
        }
    }
    // Rings of different bells are merged by moment, and a tie is settled by the lower bell
    // number.
    std::stable_sort(rings.begin(), rings.end(), [](const Ring& a, const Ring& b) {
        return a.moment != b.moment ? a.moment < b.moment : a.bell < b.bell;
    });
    return rings;
}

icaltimetype utcTime(std::time_t instant) {
    return icaltime_from_timet_with_zone(instant, 0, icaltimezone_get_utc_timezone());
}

// A stable UID: the same bell at the same moment keeps it from one export to the next.
std::string uidOf(const std::string& name, std::time_t instant) {
    // 64-bit FNV-1a of the name, joined to the instant: an instant of 1000 gives 1000- followed by
    // 16 hex digits and @tintora. Two bells with the same name at the same instant share a UID.
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : name) {
        hash = (hash ^ c) * 1099511628211ull;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%lld-%016llx@tintora", static_cast<long long>(instant),
                  static_cast<unsigned long long>(hash));
    return text;
}

struct ComponentFree {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};

} // namespace

std::string BellsAsICalendar(const BellTables& tables, const Clock& clock, int days) {
    // Refreshes the zone settings so that local wall moments turn into instants in the current
    // time zone.
    tzset();
    const BuildMoment at = BuildMomentOf(clock.now());
    // days * MillisPerDay is added to the build moment to give the end, so days = 7 covers a week
    // from now.
    const std::vector<Ring> rings =
        ringsUntil(tables, at, at.now + static_cast<Moment>(days) * MillisPerDay);

    std::unique_ptr<icalcomponent, ComponentFree> calendar(icalcomponent_new_vcalendar());
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid("-//Tintora//Bells//EN"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_calscale("GREGORIAN"));
    icalproperty* name = icalproperty_new_x("Tintora bells");
    icalproperty_set_x_name(name, "X-WR-CALNAME");
    icalcomponent_add_property(calendar.get(), name);

    // The program's day count is shifted to the Unix epoch to give seconds, and every event gets
    // this same DTSTAMP.
    const icaltimetype stamp = utcTime(
        static_cast<std::time_t>((toMillis(clock.utcNow()) / 1000) - UnixEpochDay * SecondsPerDay));
    for (const Ring& ring : rings) {
        const std::string& bellName = tables.Alarms[static_cast<std::size_t>(ring.bell)].alname;
        const std::time_t instant = instantOfLocalWall(ring.moment / 1000);
        icalcomponent* event = icalcomponent_new_vevent();
        icalcomponent_add_property(event, icalproperty_new_uid(uidOf(bellName, instant).c_str()));
        icalcomponent_add_property(event, icalproperty_new_dtstamp(stamp));
        icalcomponent_add_property(event, icalproperty_new_dtstart(utcTime(instant)));
        icalcomponent_add_property(event, icalproperty_new_summary(bellName.c_str()));
        // Transparent events do not mark their time as busy in free/busy views.
        icalcomponent_add_property(event, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
        icalcomponent_add_component(calendar.get(), event);
    }
    // The _r form returns a string the caller owns and must free(); null gives an empty result.
    char* text = icalcomponent_as_ical_string_r(calendar.get());
    std::string result = text ? text : "";
    std::free(text);
    return result;
}

} // namespace tintora
