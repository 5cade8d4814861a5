// SPDX-License-Identifier: GPL-3.0-or-later
// Reads an iCalendar file into exceptions, with libical doing the parsing and the recurrences.
#include "calendar_reader.h"

#include "calendar_text.h"
#include "calendar_text_check.h"
#include "core/formats.h"
#include "local_time.h"
#include "zone_lookup.h"
#include "zoned_time.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <libical/ical.h>
#include <map>
#include <memory>
#include <set>
#include <sys/stat.h>
#include <tuple>

namespace tintora {
namespace {

// More occurrences than this inside the window means a rule gone wrong (every minute, say).
constexpr int MaxOccurrencesPerEvent = 100'000;
// Occurrences followed before and in the window, so that a rule every second since long ago
// cannot keep the import busy.
constexpr std::int64_t MaxOccurrencesFollowed = 5'000'000;
// Days an event's local dates may lie away from its own: time zones differ by up to 26 hours.
constexpr std::int64_t ZoneMarginDays = 2;

struct ComponentFree {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using ComponentPtr = std::unique_ptr<icalcomponent, ComponentFree>;

// Names keep to one line of valid UTF-8, at most MaxExceptionName characters.
// libical keeps one iterator per component, and any lookup inside a walk (a SUMMARY, a
// VTIMEZONE) moves it; so every walk takes its list first.
std::vector<icalproperty*> propertiesOf(icalcomponent* component, icalproperty_kind kind) {
    std::vector<icalproperty*> found;
    for (auto* p = icalcomponent_get_first_property(component, kind); p;
         p = icalcomponent_get_next_property(component, kind)) {
        found.push_back(p);
    }
    return found;
}

std::vector<icalcomponent*> componentsOf(icalcomponent* component, icalcomponent_kind kind) {
    std::vector<icalcomponent*> found;
    for (auto* c = icalcomponent_get_first_component(component, kind); c;
         c = icalcomponent_get_next_component(component, kind)) {
        found.push_back(c);
    }
    return found;
}

std::string exceptionName(const char* summary) {
    std::string name;
    std::size_t characters = 0;
    std::string_view text = summary ? summary : "";
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') {
        text.remove_prefix(1);
    }
    for (std::size_t i = 0; i < text.size() && characters < MaxExceptionName;) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t length = c < 0x80         ? 1
                             : (c >> 5) == 6  ? 2
                             : (c >> 4) == 14 ? 3
                             : (c >> 3) == 30 ? 4
                                              : 0;
        bool valid = length > 0 && i + length <= text.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        }
        if (!valid) {
            name += "\xEF\xBF\xBD";
            ++i;
        } else if (c < 0x20 || c == 0x7F) {
            name += ' ';
            ++i;
        } else {
            name.append(text.substr(i, length));
            i += length;
        }
        ++characters;
    }
    return name.substr(0, name.find_last_not_of(' ') + 1);
}

std::string dayText(std::int64_t day) {
    return dateToStr(static_cast<TDateTime>(day));
}

// A time as an event gives it: the value and the zone it is in (null for floating times and
// dates, which are local wherever the calendar is read).
struct EventTime {
    icaltimetype time = icaltime_null_time();
    icaltimezone* zone = nullptr;
};

// The instant of a zoned time.
std::time_t instantOf(const EventTime& t) {
    return InstantInZone(t.time, t.zone);
}

// The local wall time of a date-time.
WallSeconds localWall(const EventTime& t) {
    if (t.zone == nullptr) {
        return wallSeconds(t.time.year, t.time.month, t.time.day, t.time.hour, t.time.minute,
                           t.time.second);
    }
    return localWallOf(instantOf(t));
}

std::int64_t dayOf(const icaltimetype& t) {
    return static_cast<std::int64_t>(encodeDate(t.year, t.month, t.day));
}

// How long each occurrence lasts: days for a dated event, seconds for a timed one.
using Length = std::int64_t;

// One occurrence in local terms: whole days [first, end) or a wall-time span [start, end).
struct Occurrence {
    bool allDay = false;
    std::int64_t firstDay = 0;
    std::int64_t endDay = 0;
    WallSeconds start = 0;
    WallSeconds end = 0;
};

// The exceptions being built: the dates of each (event, name, window of the day).
struct PieceKey {
    std::string uid;
    std::string name;
    int startSecond = 0;
    int endSecond = 0;
    auto operator<=>(const PieceKey&) const = default;
};
using Pieces = std::map<PieceKey, std::set<std::int64_t>>;

constexpr int LastSecond = 86'399;

// Messages in the order of the lines they are about.
std::vector<std::string> byLine(std::vector<LineNote> messages) {
    std::stable_sort(messages.begin(), messages.end(),
                     [](const LineNote& a, const LineNote& b) { return a.line < b.line; });
    std::vector<std::string> texts;
    for (LineNote& message : messages) {
        texts.push_back(std::move(message.text));
    }
    return texts;
}

std::string quotedValue(std::string_view value) {
    constexpr std::size_t Shown = 40;
    return "\"" + std::string(value.substr(0, Shown)) + (value.size() > Shown ? "...\"" : "\"");
}

class CalendarExpander {
public:
    CalendarExpander(const ImportWindow& window, const CalendarTextCheck& check)
        : window_(window)
        , eventTexts_(check.events)
        , notes_(check.notes) {}

    void read(icalcomponent* root) {
        const std::vector<icalcomponent*> calendars =
            icalcomponent_isa(root) == ICAL_VCALENDAR_COMPONENT
                ? std::vector<icalcomponent*>{root}
                : componentsOf(root, ICAL_VCALENDAR_COMPONENT);
        for (icalcomponent* calendar : calendars) {
            collectEvents(calendar, readCalendar(calendar));
        }
        expandAll();
    }

    CalendarContents contents() {
        for (const auto& [key, days] : pieces_) {
            ExRec ex;
            ex.ExType = ExTypes::xSelect;
            ex.ExName = key.name;
            const bool allDay = key.startSecond == 0 && key.endSecond == LastSecond;
            ex.ExSelType = allDay ? ExSelTypes::xAll : ExSelTypes::xBetween;
            if (!allDay) {
                ex.ExTStart = momentOf(key.startSecond);
                ex.ExTEnd = momentOf(key.endSecond);
            }
            ex.ExDayCnt = static_cast<std::int32_t>(days.size());
            ex.ExDays.assign(1, 0);
            for (const std::int64_t day : days) {
                ex.ExDays.push_back(static_cast<TDateTime>(day));
            }
            contents_.exceptions.push_back({key.uid, std::move(ex)});
        }
        std::stable_sort(contents_.exceptions.begin(), contents_.exceptions.end(),
                         [](const CalendarException& a, const CalendarException& b) {
                             return std::tie(a.exception.ExDays[1], a.exception.ExName) <
                                    std::tie(b.exception.ExDays[1], b.exception.ExName);
                         });
        contents_.uids.assign(uids_.begin(), uids_.end());
        contents_.skipped = byLine(std::move(skipped_));
        contents_.notes = byLine(std::move(notes_));
        return std::move(contents_);
    }

private:
    struct Event {
        icalcomponent* component = nullptr;
        const EventText* text = nullptr;      // its lines in the file, when known
        icaltimezone* calendarZone = nullptr; // null: the computer's own
        int line() const { return text ? text->line : 0; }
    };

    // The line of the event's first `name` line (holding `value`, when given), else the event's.
    static int lineOf(const Event& event, std::string_view name, std::string_view value = {}) {
        if (event.text) {
            for (const EventLine& line : event.text->lines) {
                if (line.name == name && line.value().find(value) != std::string::npos) {
                    return line.line;
                }
            }
        }
        return event.line();
    }

    static const EventLine* textLine(const Event& event, std::string_view name) {
        if (event.text) {
            for (const EventLine& line : event.text->lines) {
                if (line.name == name) {
                    return &line;
                }
            }
        }
        return nullptr;
    }

    static std::string title(const Event& event) {
        return exceptionName(icalcomponent_get_summary(event.component));
    }

    // Leaves the event out and says why; always false, for the callers to return.
    bool skip(const Event& event, int line, const std::string& why) {
        const std::string name = title(event);
        std::string text = name.empty() ? "an event without a title" : "event \"" + name + "\"";
        if (line > 0) {
            text = "line " + std::to_string(line) + ": " + text;
        }
        skipped_.push_back({line, text + why});
        return false;
    }

    void note(const Event& event, int line, const std::string& what) {
        const std::string name = title(event);
        notes_.push_back({line, (name.empty() ? "An event without a title" : "\"" + name + "\"") +
                                    (line > 0 ? " (line " + std::to_string(line) + ")" : "") + " " +
                                    what});
    }

    // The calendar's name and its own time zone: X-WR-TIMEZONE, else its only VTIMEZONE (the
    // zone of the program that wrote it, as Outlook and Exchange write them).
    icaltimezone* readCalendar(icalcomponent* calendar) {
        icaltimezone* zone = nullptr;
        if (icalcomponent_count_components(calendar, ICAL_VTIMEZONE_COMPONENT) == 1) {
            icalcomponent* only =
                icalcomponent_get_first_component(calendar, ICAL_VTIMEZONE_COMPONENT);
            icalproperty* property = icalcomponent_get_first_property(only, ICAL_TZID_PROPERTY);
            const char* tzid = property ? icalproperty_get_tzid(property) : nullptr;
            zone = tzid ? zones_.find(calendar, tzid).zone : nullptr;
        }
        for (icalproperty* p : propertiesOf(calendar, ICAL_X_PROPERTY)) {
            const char* name = icalproperty_get_x_name(p);
            const char* value = icalproperty_get_x(p);
            if (!name || !value) {
                continue;
            }
            if (std::strcmp(name, "X-WR-CALNAME") == 0 && contents_.name.empty()) {
                contents_.name = exceptionName(value);
            } else if (std::strcmp(name, "X-WR-TIMEZONE") == 0) {
                if (icaltimezone* named = zones_.find(calendar, value).zone) {
                    zone = named;
                }
            }
        }
        return zone;
    }

    // Lines of the file that decide the dates but that the parser could not read and left out.
    // An event without a readable start, end or changed occurrence is skipped; a repetition,
    // an added or an excluded date that cannot be read is left out with a note.
    bool keptWhatDecidesItsDates(const Event& event) {
        if (event.text == nullptr) {
            return true;
        }
        const struct {
            const char* name;
            icalproperty_kind kind;
            const char* what; // the line's meaning, for the message
            bool skips;
        } single[] = {
            {"DTSTART", ICAL_DTSTART_PROPERTY, "start (DTSTART)", true},
            {"DTEND", ICAL_DTEND_PROPERTY, "end (DTEND)", true},
            {"DURATION", ICAL_DURATION_PROPERTY, "length (DURATION)", true},
            {"RECURRENCE-ID", ICAL_RECURRENCEID_PROPERTY, "changed occurrence (RECURRENCE-ID)",
             true},
            {"RRULE", ICAL_RRULE_PROPERTY, "repetition rule (RRULE)", false},
        };
        for (const auto& p : single) {
            const EventLine* line = textLine(event, p.name);
            if (line == nullptr || icalcomponent_get_first_property(event.component, p.kind)) {
                continue;
            }
            const std::string quoted = " " + quotedValue(line->value());
            if (p.skips) {
                return skip(event, line->line,
                            std::string(": its ") + p.what +
                                (line->value().empty() ? " is empty" : quoted + " cannot be read"));
            }
            note(event, line->line,
                 std::string("is taken without its ") + p.what +
                     (line->value().empty() ? ", which is empty"
                                            : quoted + ", which cannot be read"));
        }
        noteUnreadableLists(event, "RDATE", ICAL_RDATE_PROPERTY, "added dates (RDATE)");
        noteUnreadableLists(event, "EXDATE", ICAL_EXDATE_PROPERTY, "excluded dates (EXDATE)");
        return true;
    }

    // The parser makes one property of each value of a list; fewer than the file's values means
    // a line it left out, found by reading each line alone.
    void noteUnreadableLists(const Event& event, const char* name, icalproperty_kind kind,
                             const char* what) {
        std::size_t written = 0;
        for (const EventLine& line : event.text->lines) {
            if (line.name == name) {
                const std::string_view value = line.value();
                written +=
                    1 + static_cast<std::size_t>(std::count(value.begin(), value.end(), ','));
            }
        }
        if (written == 0 || written == static_cast<std::size_t>(
                                           icalcomponent_count_properties(event.component, kind))) {
            return;
        }
        for (const EventLine& line : event.text->lines) {
            if (line.name != name) {
                continue;
            }
            icalproperty* alone = icalproperty_new_from_string(line.text.c_str());
            if (alone == nullptr) {
                note(event, line.line,
                     std::string("is taken without its ") + what + " " + quotedValue(line.value()) +
                         ", which cannot be read");
            } else {
                icalproperty_free(alone);
            }
        }
    }

    void collectEvents(icalcomponent* calendar, icaltimezone* calendarZone) {
        for (icalcomponent* component : componentsOf(calendar, ICAL_VEVENT_COMPONENT)) {
            const std::size_t index = static_cast<std::size_t>(contents_.eventCount++);
            const Event event{component, index < eventTexts_.size() ? &eventTexts_[index] : nullptr,
                              calendarZone};
            if (!keptWhatDecidesItsDates(event)) {
                continue;
            }
            if (!icalcomponent_get_first_property(component, ICAL_DTSTART_PROPERTY)) {
                skip(event, event.line(), " has no start (DTSTART)");
                continue;
            }
            std::string uid =
                icalcomponent_get_uid(component) ? icalcomponent_get_uid(component) : "";
            if (uid.empty()) {
                // Without a UID an event is known by its title and start.
                const char* summary = icalcomponent_get_summary(component);
                uid = std::string("no UID: ") + (summary ? summary : "") + " " +
                      icaltime_as_ical_string(icalcomponent_get_dtstart(component));
            }
            Series& series = series_[uid];
            if (icalcomponent_get_first_property(component, ICAL_RECURRENCEID_PROPERTY)) {
                series.overrides.push_back(event);
            } else if (series.master.component == nullptr) {
                series.master = event;
            } else {
                skip(event, lineOf(event, "UID"),
                     " has the same UID as the event of line " +
                         std::to_string(series.master.line()));
                continue;
            }
            uids_.insert(uid);
        }
    }

    // The zone a property's time is in; false (the event skipped) for an unknown TZID.
    bool zoneOf(const Event& event, icalproperty* property, const icaltimetype& value,
                icaltimezone*& zone) {
        zone = nullptr;
        if (value.is_date) {
            return true;
        }
        if (icaltime_is_utc(value)) {
            zone = icaltimezone_get_utc_timezone();
            return true;
        }
        icalparameter* tzidParameter =
            icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER);
        const char* tzid = tzidParameter ? icalparameter_get_tzid(tzidParameter) : nullptr;
        if (!tzid) {
            return true;
        }
        const ZoneFound found = zones_.find(icalcomponent_get_parent(event.component), tzid);
        zone = found.zone;
        if (!zone) {
            const char* name = icalproperty_get_property_name(property);
            return skip(event, lineOf(event, name),
                        std::string(": the time zone \"") + tzid + "\" of its " + name +
                            (found.brokenInFile
                                 ? " is in the file without its offsets"
                                 : " is neither in the file nor known to this computer"));
        }
        return true;
    }

    // A property's time; false (the event skipped) for a date that does not exist.
    bool timeOf(const Event& event, icalproperty* property, const icaltimetype& value,
                EventTime& result) {
        // libical keeps impossible values such as month 13 and would roll them over.
        const bool exists = value.year >= 1 && value.year <= 9999 && value.month >= 1 &&
                            value.month <= 12 && value.day >= 1 &&
                            value.day <= daysInMonth(value.year, value.month) && value.hour >= 0 &&
                            value.hour < 24 && value.minute >= 0 && value.minute < 60 &&
                            value.second >= 0 && value.second <= 60;
        if (!exists) {
            const char* name = icalproperty_get_property_name(property);
            const char* text = icalproperty_get_value_as_string(property);
            return skip(event, lineOf(event, name, text ? text : ""),
                        std::string(": ") + name + " " + (text ? text : "") +
                            " is not a date that exists");
        }
        result.time = value;
        result.time.zone = nullptr;
        return zoneOf(event, property, value, result.zone);
    }

    bool startOf(const Event& event, EventTime& start) {
        icalproperty* property =
            icalcomponent_get_first_property(event.component, ICAL_DTSTART_PROPERTY);
        return timeOf(event, property, icalproperty_get_dtstart(property), start);
    }

    // The seconds from one time to another of the same event.
    static std::int64_t secondsBetween(const EventTime& start, const EventTime& finish) {
        if (start.zone && finish.zone) {
            return instantOf(finish) - instantOf(start);
        }
        return localWall(finish) - localWall(start);
    }

    // The length of an event; false (the event skipped) when it ends before it starts.
    bool lengthOf(const Event& event, const EventTime& start, Length& length) {
        icalproperty* end = icalcomponent_get_first_property(event.component, ICAL_DTEND_PROPERTY);
        icalproperty* duration =
            icalcomponent_get_first_property(event.component, ICAL_DURATION_PROPERTY);
        length = start.time.is_date ? 1 : 0;
        if (end) {
            EventTime finish;
            if (!timeOf(event, end, icalproperty_get_dtend(end), finish)) {
                return false;
            }
            length = start.time.is_date ? dayOf(finish.time) - dayOf(start.time)
                                        : secondsBetween(start, finish);
            if (length < 0) {
                return skip(event, lineOf(event, "DTEND"), " ends (DTEND) before it starts");
            }
        } else if (duration) {
            const icaldurationtype d = icalproperty_get_duration(duration);
            if (d.is_neg) {
                return skip(event, lineOf(event, "DURATION"), " has a negative length (DURATION)");
            }
            length = start.time.is_date ? static_cast<std::int64_t>(d.weeks) * 7 + d.days
                                        : icaldurationtype_as_int(d);
        }
        // Some publishers end a one-day holiday on its own date.
        if (start.time.is_date) {
            length = std::max<Length>(length, 1);
        }
        return true;
    }

    static Occurrence occurrenceAt(const EventTime& start, Length length) {
        Occurrence o;
        if (start.time.is_date) {
            o.allDay = true;
            o.firstDay = dayOf(start.time);
            o.endDay = o.firstDay + length;
        } else if (start.zone) {
            const std::time_t instant = instantOf(start);
            o.start = localWallOf(instant);
            o.end = localWallOf(instant + static_cast<std::time_t>(length));
        } else {
            o.start = localWall(start);
            o.end = o.start + length;
        }
        return o;
    }

    void addPiece(const std::string& uid, const std::string& name, std::int64_t day, int from,
                  int to) {
        if (day >= window_.firstDay && day < window_.endDay) {
            pieces_[{uid, name, from, to}].insert(day);
        }
    }

    void add(const std::string& uid, const std::string& name, const Occurrence& o) {
        if (o.allDay) {
            for (std::int64_t day = std::max(o.firstDay, window_.firstDay);
                 day < std::min(o.endDay, window_.endDay); ++day) {
                addPiece(uid, name, day, 0, LastSecond);
            }
            return;
        }
        // The end is exclusive, a window's end inclusive: the last second before it (an hour
        // that ends in the hour the clocks go back keeps its first second).
        const WallSeconds last = std::max(o.start, o.end - 1);
        const std::int64_t firstDay = std::max(dayOfWall(o.start), window_.firstDay - 1);
        const std::int64_t lastDay = std::min(dayOfWall(last), window_.endDay);
        for (std::int64_t day = firstDay; day <= lastDay; ++day) {
            addPiece(uid, name, day, day == dayOfWall(o.start) ? secondOfDay(o.start) : 0,
                     day == dayOfWall(last) ? secondOfDay(last) : LastSecond);
        }
    }

    // The occurrences of one event, kept until the event has been read to its end so that a
    // skipped event leaves nothing behind.
    struct Taken {
        std::vector<Occurrence> occurrences;
        int timeless = 0; // occurrences in the window that cover no time
    };

    bool inWindow(const Occurrence& o) const {
        const std::int64_t first = o.allDay ? o.firstDay : dayOfWall(o.start);
        const std::int64_t last = o.allDay ? o.endDay - 1 : dayOfWall(o.end);
        return last >= window_.firstDay && first < window_.endDay;
    }

    void take(Taken& taken, const Occurrence& o, Length length) const {
        if (!o.allDay && length == 0) {
            taken.timeless += inWindow(o) ? 1 : 0;
            return;
        }
        taken.occurrences.push_back(o);
    }

    void commit(const Event& event, const std::string& uid, const Taken& taken) {
        const std::string name = title(event);
        for (const Occurrence& o : taken.occurrences) {
            add(uid, name, o);
        }
        if (taken.timeless > 0) {
            // DTEND is exclusive: such an event covers no moment at which a bell could ring.
            note(event, event.line(),
                 "takes no time (it ends as it starts): nothing is imported "
                 "for it");
        }
    }

    struct Series {
        Event master;
        std::vector<Event> overrides;
    };

    static bool cancelled(const Event& event) {
        return icalcomponent_get_status(event.component) == ICAL_STATUS_CANCELLED;
    }

    // True when `candidate` (a start of the series) is the instance `excluded` names.
    static bool sameInstance(const EventTime& candidate, const EventTime& excluded) {
        if (candidate.time.is_date || excluded.time.is_date) {
            return dayOf(candidate.time) == dayOf(excluded.time);
        }
        if (candidate.zone && excluded.zone) {
            return instantOf(candidate) == instantOf(excluded);
        }
        // A floating time beside a zoned one is taken in that zone, as its writer meant.
        const icaltimetype& a = candidate.time;
        const icaltimetype& b = excluded.time;
        return std::tie(a.year, a.month, a.day, a.hour, a.minute, a.second) ==
               std::tie(b.year, b.month, b.day, b.hour, b.minute, b.second);
    }

    void expandAll() {
        for (auto& [uid, series] : series_) {
            const Event& master = series.master;
            if (master.component == nullptr || (!cancelled(master) && !expandSeries(uid, series))) {
                // Changed instances of a series the file does not hold, or cannot be read:
                // events of their own.
                for (const Event& single : series.overrides) {
                    expandSingle(uid, single);
                }
            }
        }
    }

    void expandSingle(const std::string& uid, const Event& event) {
        if (cancelled(event)) {
            return;
        }
        EventTime start;
        Length length = 0;
        if (!startOf(event, start) || !lengthOf(event, start, length)) {
            return;
        }
        Taken taken;
        take(taken, occurrenceAt(start, length), length);
        commit(event, uid, taken);
    }

    // An added date (RDATE): its own start, and for a period its own length.
    bool addedDate(const Event& master, icalproperty* p, Length length, EventTime& added,
                   Length& addedLength) {
        const icaldatetimeperiodtype rdate = icalproperty_get_rdate(p);
        const bool period = icaltime_is_null_time(rdate.time);
        if (!timeOf(master, p, period ? rdate.period.start : rdate.time, added)) {
            return false;
        }
        addedLength = length;
        if (period) {
            if (icaltime_is_null_time(rdate.period.end)) {
                addedLength = icaldurationtype_as_int(rdate.period.duration);
            } else {
                EventTime end;
                if (!timeOf(master, p, rdate.period.end, end)) {
                    return false;
                }
                addedLength = secondsBetween(added, end);
            }
        }
        return true;
    }

    // A series: its rule and added dates, less its excluded dates and changed instances.
    bool expandSeries(const std::string& uid, const Series& series) {
        const Event& master = series.master;
        EventTime start;
        Length length = 0;
        if (!startOf(master, start) || !lengthOf(master, start, length)) {
            return false;
        }
        // The instances the series leaves out or that a changed instance stands in for.
        std::vector<EventTime> excluded;
        for (icalproperty* p : propertiesOf(master.component, ICAL_EXDATE_PROPERTY)) {
            EventTime t;
            if (!timeOf(master, p, icalproperty_get_exdate(p), t)) {
                return false;
            }
            excluded.push_back(t);
        }
        std::vector<const Event*> changes;
        for (const Event& changed : series.overrides) {
            icalproperty* p =
                icalcomponent_get_first_property(changed.component, ICAL_RECURRENCEID_PROPERTY);
            EventTime t;
            if (timeOf(changed, p, icalproperty_get_recurrenceid(p), t)) {
                excluded.push_back(t);
                changes.push_back(&changed);
            }
        }
        Taken taken;
        const auto takeUnlessExcluded = [&](const EventTime& candidate, Length candidateLength) {
            for (const EventTime& ex : excluded) {
                if (sameInstance(candidate, ex)) {
                    return;
                }
            }
            take(taken, occurrenceAt(candidate, candidateLength), candidateLength);
        };

        icalproperty* rule =
            icalcomponent_get_first_property(master.component, ICAL_RRULE_PROPERTY);
        if (rule) {
            if (!expandRule(master, icalproperty_get_rrule(rule), start, length,
                            takeUnlessExcluded)) {
                return false;
            }
        } else {
            takeUnlessExcluded(start, length);
        }
        for (icalproperty* p : propertiesOf(master.component, ICAL_RDATE_PROPERTY)) {
            EventTime added;
            Length addedLength = 0;
            if (!addedDate(master, p, length, added, addedLength)) {
                return false;
            }
            if (added.time.is_date != start.time.is_date) {
                const char* text = icalproperty_get_value_as_string(p);
                note(master, lineOf(master, "RDATE", text ? text : ""),
                     std::string("is taken without its added date (RDATE) ") + (text ? text : "") +
                         (start.time.is_date ? ", a time in an all-day series"
                                             : ", a date without a time in a timed series"));
                continue;
            }
            takeUnlessExcluded(added, addedLength);
        }
        commit(master, uid, taken);
        for (const Event* changed : changes) {
            expandSingle(uid, *changed);
        }
        return true;
    }

    // UNTIL as a wall time of the series, where the rule counts its occurrences. A UTC UNTIL is
    // an instant: in the start's zone for a zoned start, in the calendar's zone (else the
    // computer's) for dates, as the calendar programs that write it show the series.
    static icaltimetype untilOfSeries(icaltimetype until, const EventTime& start,
                                      icaltimezone* calendarZone) {
        if (until.is_date) {
            if (!start.time.is_date) {
                until.is_date = 0;
                until.hour = 23;
                until.minute = 59;
                until.second = 59;
            }
            until.zone = nullptr;
            return until;
        }
        if (icaltime_is_utc(until)) {
            icaltimetype fields = until;
            fields.zone = nullptr;
            const std::time_t instant = icaltime_as_timet(fields);
            icaltimezone* zone = start.time.is_date ? calendarZone : start.zone;
            if (zone) {
                until = WallInZone(instant, zone);
            } else {
                const WallSeconds wall = localWallOf(instant);
                const DateParts date = decodeDate(static_cast<TDateTime>(dayOfWall(wall)));
                const int second = secondOfDay(wall);
                until = icaltime_null_time();
                until.year = date.year;
                until.month = date.month;
                until.day = date.day;
                until.hour = second / 3600;
                until.minute = second / 60 % 60;
                until.second = second % 60;
            }
        }
        until.zone = nullptr;
        if (start.time.is_date) {
            until.is_date = 1;
            until.hour = until.minute = until.second = 0;
        }
        return until;
    }

    template <typename Take>
    bool expandRule(const Event& master, icalrecurrencetype rule, const EventTime& start,
                    Length length, const Take& take) {
        const bool unbounded = rule.count == 0 && icaltime_is_null_time(rule.until);
        if (!icaltime_is_null_time(rule.until)) {
            rule.until = untilOfSeries(rule.until, start, master.calendarZone);
        }
        std::unique_ptr<icalrecur_iterator, decltype(&icalrecur_iterator_free)> iterator(
            icalrecur_iterator_new(rule, start.time), &icalrecur_iterator_free);
        const int ruleLine = lineOf(master, "RRULE");
        if (!iterator) {
            return skip(master, ruleLine, ": its repetition rule (RRULE) cannot be followed");
        }
        // Skip the years before the window; a counted rule has to be counted from its start.
        const std::int64_t lengthDays = start.time.is_date ? length : length / SecondsPerDay + 1;
        const std::int64_t fromDay = window_.firstDay - lengthDays - ZoneMarginDays;
        if (rule.count == 0 && dayOf(start.time) < fromDay) {
            icaltimetype from = start.time;
            const DateParts date = decodeDate(static_cast<TDateTime>(fromDay));
            from.year = date.year;
            from.month = date.month;
            from.day = date.day;
            icalrecur_iterator_set_start(iterator.get(), from);
        }
        int taken = 0;
        std::int64_t examined = 0;
        for (icaltimetype next = icalrecur_iterator_next(iterator.get());
             !icaltime_is_null_time(next); next = icalrecur_iterator_next(iterator.get())) {
            if (dayOf(next) >= window_.endDay + ZoneMarginDays) {
                break;
            }
            if (++examined > MaxOccurrencesFollowed) {
                return skip(master, ruleLine,
                            ": its repetition rule (RRULE) gives more occurrences than can be "
                            "followed");
            }
            if (dayOf(next) < fromDay) {
                continue;
            }
            if (++taken > MaxOccurrencesPerEvent) {
                return skip(master, ruleLine,
                            " repeats more than " + std::to_string(MaxOccurrencesPerEvent) +
                                " times in the window; such a rule is not a holiday");
            }
            EventTime candidate{next, start.zone};
            candidate.time.is_date = start.time.is_date;
            candidate.time.zone = nullptr;
            take(candidate, length);
        }
        if (unbounded) {
            note(master, master.line(),
                 "repeats without end: taken up to " + dayText(window_.endDay - 1));
        }
        return true;
    }

    ImportWindow window_;
    const std::vector<EventText>& eventTexts_;
    CalendarContents contents_;
    std::vector<LineNote> skipped_;
    std::vector<LineNote> notes_;
    std::set<std::string> uids_;
    std::map<std::string, Series> series_;
    Pieces pieces_;
    ZoneLookup zones_;
};

} // namespace

ImportWindow ComingYears(TDateTime now, int years) {
    const DateParts today = decodeDate(now);
    const auto first = static_cast<std::int64_t>(dateOf(now));
    // 29 February is followed by 1 March in a year that has none.
    auto end = tryEncodeDate(today.year + years, today.month, today.day);
    if (!end) {
        end = encodeDate(today.year + years, 3, 1);
    }
    return {first, static_cast<std::int64_t>(*end)};
}

CalendarReading ReadCalendar(std::string_view bytes, const ImportWindow& window) {
    CalendarReading reading;
    // Too large is refused before anything is converted.
    reading.problem = CalendarSizeProblem(bytes.size());
    if (!reading.problem.empty()) {
        return reading;
    }
    const CalendarText text = DecodeCalendarText(bytes);
    CalendarTextCheck check = CheckCalendarText(text.text);
    if (!check.problem.empty()) {
        reading.problem = std::move(check.problem);
        return reading;
    }
    tzset();
    icalerror_set_errors_are_fatal(0);
    ComponentPtr root(icalparser_parse_string(text.text.c_str()));
    if (!root) {
        reading.problem = "it cannot be read as a calendar";
        return reading;
    }
    CalendarExpander expander(window, check);
    expander.read(root.get());
    reading.contents = expander.contents();
    reading.contents.window = window;
    if (text.fromWindows1252) {
        reading.contents.notes.insert(reading.contents.notes.begin(),
                                      "the file is not in UTF-8: it was read as Windows-1252 "
                                      "(Western European); check the titles");
    }
    return reading;
}

CalendarReading ReadCalendarFile(const std::string& path, const ImportWindow& window) {
    CalendarReading reading;
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        reading.problem = std::strerror(errno);
        return reading;
    }
    if (S_ISDIR(status.st_mode)) {
        reading.problem = "it is a folder";
        return reading;
    }
    // A file too large is refused by its size alone, without reading it.
    reading.problem = CalendarSizeProblem(static_cast<std::size_t>(status.st_size));
    if (!reading.problem.empty()) {
        return reading;
    }
    std::ifstream in(path, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad() || !in.is_open()) {
        reading.problem = "it cannot be read";
        return reading;
    }
    return ReadCalendar(text, window);
}

} // namespace tintora
