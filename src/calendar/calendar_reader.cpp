// SPDX-License-Identifier: GPL-3.0-or-later
// Reads an iCalendar file into exceptions, with libical doing the parsing and the recurrences.
#include "calendar_reader.h"

#include "calendar_text_check.h"
#include "core/formats.h"
#include "local_time.h"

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

// The local wall time of a date-time.
WallSeconds localWall(const EventTime& t) {
    if (t.zone == nullptr) {
        return wallSeconds(t.time.year, t.time.month, t.time.day, t.time.hour, t.time.minute,
                           t.time.second);
    }
    return localWallOf(icaltime_as_timet_with_zone(t.time, t.zone));
}

std::int64_t dayOf(const icaltimetype& t) {
    return static_cast<std::int64_t>(encodeDate(t.year, t.month, t.day));
}

// One occurrence in local terms: whole days [first, end) or a wall-time span [start, end).
struct Occurrence {
    bool allDay = false;
    std::int64_t firstDay = 0;
    std::int64_t endDay = 0;
    WallSeconds start = 0;
    WallSeconds end = 0;
    std::string name;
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

class CalendarExpander {
public:
    CalendarExpander(const ImportWindow& window, std::vector<int> eventLines)
        : window_(window)
        , eventLines_(std::move(eventLines)) {}

    // Reads the calendars of the parse; false with problem() set on the first bad part.
    bool read(icalcomponent* root) {
        std::vector<icalcomponent*> calendars;
        if (icalcomponent_isa(root) == ICAL_VCALENDAR_COMPONENT) {
            calendars.push_back(root);
        } else {
            for (auto* c = icalcomponent_get_first_component(root, ICAL_VCALENDAR_COMPONENT); c;
                 c = icalcomponent_get_next_component(root, ICAL_VCALENDAR_COMPONENT)) {
                calendars.push_back(c);
            }
        }
        for (icalcomponent* calendar : calendars) {
            if (!checkCalendar(calendar) || !collectEvents(calendar)) {
                return false;
            }
        }
        return expandAll();
    }

    const std::string& problem() const { return problem_; }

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
        return std::move(contents_);
    }

private:
    struct Event {
        icalcomponent* component = nullptr;
        int line = 0;
    };

    std::string describe(const Event& event) const {
        const std::string name = exceptionName(icalcomponent_get_summary(event.component));
        std::string text = name.empty() ? "an event without a title" : "event \"" + name + "\"";
        if (event.line > 0) {
            text = "line " + std::to_string(event.line) + ": " + text;
        }
        return text;
    }

    bool fail(std::string text) {
        problem_ = std::move(text);
        return false;
    }

    // libical keeps what it could not parse as X-LIC-ERROR properties.
    static const char* firstError(icalcomponent* component) {
        icalproperty* error = icalcomponent_get_first_property(component, ICAL_XLICERROR_PROPERTY);
        return error ? icalproperty_get_xlicerror(error) : nullptr;
    }

    bool checkCalendar(icalcomponent* calendar) {
        if (const char* error = firstError(calendar)) {
            return fail(std::string("the calendar: ") + error);
        }
        for (auto* p = icalcomponent_get_first_property(calendar, ICAL_X_PROPERTY); p;
             p = icalcomponent_get_next_property(calendar, ICAL_X_PROPERTY)) {
            const char* name = icalproperty_get_x_name(p);
            if (name && std::strcmp(name, "X-WR-CALNAME") == 0 && contents_.name.empty()) {
                contents_.name = exceptionName(icalproperty_get_x(p));
            }
        }
        for (auto* zone = icalcomponent_get_first_component(calendar, ICAL_VTIMEZONE_COMPONENT);
             zone; zone = icalcomponent_get_next_component(calendar, ICAL_VTIMEZONE_COMPONENT)) {
            const char* error = firstError(zone);
            for (auto* part = icalcomponent_get_first_component(zone, ICAL_ANY_COMPONENT);
                 part && !error;
                 part = icalcomponent_get_next_component(zone, ICAL_ANY_COMPONENT)) {
                error = firstError(part);
            }
            if (error) {
                icalproperty* id = icalcomponent_get_first_property(zone, ICAL_TZID_PROPERTY);
                const char* tzid = id ? icalproperty_get_tzid(id) : nullptr;
                return fail(std::string("time zone \"") + (tzid ? tzid : "") + "\": " + error);
            }
        }
        return true;
    }

    bool collectEvents(icalcomponent* calendar) {
        for (auto* component = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT);
             component;
             component = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
            const std::size_t index = static_cast<std::size_t>(contents_.eventCount++);
            const Event event{component, index < eventLines_.size() ? eventLines_[index] : 0};
            if (const char* error = firstError(component)) {
                return fail(describe(event) + ": " + error);
            }
            if (!icalcomponent_get_first_property(component, ICAL_DTSTART_PROPERTY)) {
                return fail(describe(event) + " has no start (DTSTART)");
            }
            std::string uid =
                icalcomponent_get_uid(component) ? icalcomponent_get_uid(component) : "";
            if (uid.empty()) {
                // Without a UID an event is known by its title and start.
                const char* summary = icalcomponent_get_summary(component);
                uid = std::string("no UID: ") + (summary ? summary : "") + " " +
                      icaltime_as_ical_string(icalcomponent_get_dtstart(component));
            }
            uids_.insert(uid);
            Series& series = series_[uid];
            if (icalcomponent_get_first_property(component, ICAL_RECURRENCEID_PROPERTY)) {
                series.overrides.push_back(event);
            } else if (series.master.component == nullptr) {
                series.master = event;
            } else {
                return fail(describe(event) + " has the same UID as the event of line " +
                            std::to_string(series.master.line));
            }
        }
        return true;
    }

    // The zone a property's time is in; false (with the problem set) for an unknown TZID.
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
        if (!tzidParameter) {
            return true;
        }
        const char* tzid = icalparameter_get_tzid(tzidParameter);
        icalcomponent* calendar = icalcomponent_get_parent(event.component);
        zone = calendar ? icalcomponent_get_timezone(calendar, tzid) : nullptr;
        if (!zone) {
            zone = icaltimezone_get_builtin_timezone_from_tzid(tzid);
        }
        if (!zone) {
            zone = icaltimezone_get_builtin_timezone(tzid);
        }
        if (!zone) {
            return fail(describe(event) + ": the time zone \"" + tzid +
                        "\" is neither in the file nor known to this computer");
        }
        return true;
    }

    bool timeOf(const Event& event, icalproperty* property, const icaltimetype& value,
                EventTime& result) {
        // libical keeps impossible values such as month 13 and would roll them over.
        const bool exists = value.year >= 1 && value.year <= 9999 && value.month >= 1 &&
                            value.month <= 12 && value.day >= 1 &&
                            value.day <= daysInMonth(value.year, value.month) && value.hour >= 0 &&
                            value.hour < 24 && value.minute >= 0 && value.minute < 60 &&
                            value.second >= 0 && value.second <= 60;
        if (!exists) {
            return fail(describe(event) + ": " + icalproperty_get_property_name(property) + " " +
                        icalproperty_get_value_as_string(property) + " is not a date that exists");
        }
        result.time = value;
        return zoneOf(event, property, value, result.zone);
    }

    bool startOf(const Event& event, EventTime& start) {
        icalproperty* property =
            icalcomponent_get_first_property(event.component, ICAL_DTSTART_PROPERTY);
        return timeOf(event, property, icalproperty_get_dtstart(property), start);
    }

    // The length of an event: days for a dated one, seconds for a timed one.
    bool lengthOf(const Event& event, const EventTime& start, std::int64_t& length) {
        icalproperty* end = icalcomponent_get_first_property(event.component, ICAL_DTEND_PROPERTY);
        icalproperty* duration =
            icalcomponent_get_first_property(event.component, ICAL_DURATION_PROPERTY);
        if (start.time.is_date) {
            length = 1;
            if (end) {
                length = dayOf(icalproperty_get_dtend(end)) - dayOf(start.time);
            } else if (duration) {
                const icaldurationtype d = icalproperty_get_duration(duration);
                length = static_cast<std::int64_t>(d.weeks) * 7 + d.days;
            }
            length = std::max<std::int64_t>(length, 1);
            return true;
        }
        length = 0;
        if (end) {
            EventTime finish;
            if (!timeOf(event, end, icalproperty_get_dtend(end), finish)) {
                return false;
            }
            if (start.zone && finish.zone) {
                length = icaltime_as_timet_with_zone(finish.time, finish.zone) -
                         icaltime_as_timet_with_zone(start.time, start.zone);
            } else {
                length = localWall(finish) - localWall(start);
            }
        } else if (duration) {
            length = icaldurationtype_as_int(icalproperty_get_duration(duration));
        }
        length = std::max<std::int64_t>(length, 0);
        return true;
    }

    Occurrence occurrenceAt(const EventTime& start, std::int64_t length, std::string name) const {
        Occurrence o;
        o.name = std::move(name);
        if (start.time.is_date) {
            o.allDay = true;
            o.firstDay = dayOf(start.time);
            o.endDay = o.firstDay + length;
        } else if (start.zone) {
            const std::time_t instant = icaltime_as_timet_with_zone(start.time, start.zone);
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

    void add(const std::string& uid, const Occurrence& o) {
        if (o.allDay) {
            for (std::int64_t day = std::max(o.firstDay, window_.firstDay);
                 day < std::min(o.endDay, window_.endDay); ++day) {
                addPiece(uid, o.name, day, 0, LastSecond);
            }
            return;
        }
        // The end is exclusive, a window's end inclusive: the last second before it.
        const WallSeconds last = std::max(o.start, o.end - 1);
        const std::int64_t firstDay = std::max(dayOfWall(o.start), window_.firstDay - 1);
        const std::int64_t lastDay = std::min(dayOfWall(last), window_.endDay);
        for (std::int64_t day = firstDay; day <= lastDay; ++day) {
            addPiece(uid, o.name, day, day == dayOfWall(o.start) ? secondOfDay(o.start) : 0,
                     day == dayOfWall(last) ? secondOfDay(last) : LastSecond);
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
            return icaltime_as_timet_with_zone(candidate.time, candidate.zone) ==
                   icaltime_as_timet_with_zone(excluded.time, excluded.zone);
        }
        // A floating time beside a zoned one is taken in that zone, as its writer meant.
        const icaltimetype& a = candidate.time;
        const icaltimetype& b = excluded.time;
        return std::tie(a.year, a.month, a.day, a.hour, a.minute, a.second) ==
               std::tie(b.year, b.month, b.day, b.hour, b.minute, b.second);
    }

    bool expandAll() {
        for (auto& [uid, series] : series_) {
            if (series.master.component == nullptr) {
                // Changed instances of a series the file does not hold: events of their own.
                for (const Event& single : series.overrides) {
                    if (!expandSingle(uid, single)) {
                        return false;
                    }
                }
                continue;
            }
            if (!cancelled(series.master) && !expandSeries(uid, series)) {
                return false;
            }
        }
        return true;
    }

    bool expandSingle(const std::string& uid, const Event& event) {
        if (cancelled(event)) {
            return true;
        }
        EventTime start;
        std::int64_t length = 0;
        if (!startOf(event, start) || !lengthOf(event, start, length)) {
            return false;
        }
        add(uid,
            occurrenceAt(start, length, exceptionName(icalcomponent_get_summary(event.component))));
        return true;
    }

    bool expandSeries(const std::string& uid, const Series& series) {
        const Event& master = series.master;
        EventTime start;
        std::int64_t length = 0;
        if (!startOf(master, start) || !lengthOf(master, start, length)) {
            return false;
        }
        const std::string name = exceptionName(icalcomponent_get_summary(master.component));

        // The instances the series leaves out or that a changed instance stands in for.
        std::vector<EventTime> excluded;
        for (auto* p = icalcomponent_get_first_property(master.component, ICAL_EXDATE_PROPERTY); p;
             p = icalcomponent_get_next_property(master.component, ICAL_EXDATE_PROPERTY)) {
            EventTime t;
            if (!timeOf(master, p, icalproperty_get_exdate(p), t)) {
                return false;
            }
            excluded.push_back(t);
        }
        for (const Event& changed : series.overrides) {
            icalproperty* p =
                icalcomponent_get_first_property(changed.component, ICAL_RECURRENCEID_PROPERTY);
            EventTime t;
            if (!timeOf(changed, p, icalproperty_get_recurrenceid(p), t) ||
                !expandSingle(uid, changed)) {
                return false;
            }
            excluded.push_back(t);
        }
        const auto take = [&](const EventTime& candidate) {
            for (const EventTime& ex : excluded) {
                if (sameInstance(candidate, ex)) {
                    return;
                }
            }
            add(uid, occurrenceAt(candidate, length, name));
        };

        icalproperty* rule =
            icalcomponent_get_first_property(master.component, ICAL_RRULE_PROPERTY);
        if (rule) {
            if (!expandRule(master, name, icalproperty_get_rrule(rule), start, length, take)) {
                return false;
            }
        } else {
            take(start);
        }
        for (auto* p = icalcomponent_get_first_property(master.component, ICAL_RDATE_PROPERTY); p;
             p = icalcomponent_get_next_property(master.component, ICAL_RDATE_PROPERTY)) {
            const icaldatetimeperiodtype rdate = icalproperty_get_rdate(p);
            EventTime t;
            if (!timeOf(master, p,
                        icaltime_is_null_time(rdate.time) ? rdate.period.start : rdate.time, t)) {
                return false;
            }
            take(t);
        }
        return true;
    }

    template <typename Take>
    bool expandRule(const Event& master, const std::string& name, icalrecurrencetype rule,
                    const EventTime& start, std::int64_t length, const Take& take) {
        const bool unbounded = rule.count == 0 && icaltime_is_null_time(rule.until);
        std::unique_ptr<icalrecur_iterator, decltype(&icalrecur_iterator_free)> iterator(
            icalrecur_iterator_new(rule, start.time), &icalrecur_iterator_free);
        if (!iterator) {
            return fail(describe(master) + ": its repetition rule (RRULE) cannot be followed");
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
                return fail(describe(master) + ": its repetition rule (RRULE) gives more " +
                            "occurrences than can be followed");
            }
            if (dayOf(next) < fromDay) {
                continue;
            }
            if (++taken > MaxOccurrencesPerEvent) {
                return fail(describe(master) + " repeats more than " +
                            std::to_string(MaxOccurrencesPerEvent) +
                            " times in the window; such a rule is not a holiday");
            }
            EventTime candidate{next, start.zone};
            candidate.time.is_date = start.time.is_date;
            take(candidate);
        }
        if (unbounded) {
            contents_.notes.push_back(
                "\"" + name + "\"" +
                (master.line > 0 ? " (line " + std::to_string(master.line) + ")" : "") +
                " repeats without end: taken up to " + dayText(window_.endDay - 1));
        }
        return true;
    }

    ImportWindow window_;
    std::vector<int> eventLines_;
    std::string problem_;
    CalendarContents contents_;
    std::set<std::string> uids_;
    std::map<std::string, Series> series_;
    Pieces pieces_;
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

CalendarReading ReadCalendar(std::string_view text, const ImportWindow& window) {
    CalendarReading reading;
    CalendarTextCheck check = CheckCalendarText(text);
    if (!check.problem.empty()) {
        reading.problem = std::move(check.problem);
        return reading;
    }
    tzset();
    icalerror_set_errors_are_fatal(0);
    const std::string copy(text);
    ComponentPtr root(icalparser_parse_string(copy.c_str()));
    if (!root) {
        reading.problem = "libical could not read it as a calendar";
        return reading;
    }
    CalendarExpander expander(window, std::move(check.eventLines));
    if (!expander.read(root.get())) {
        reading.problem = expander.problem();
        return reading;
    }
    reading.contents = expander.contents();
    reading.contents.window = window;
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
