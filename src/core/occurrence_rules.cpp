// SPDX-License-Identifier: GPL-3.0-or-later
// Each kind of bell's occurrences: first candidate, next candidate, validity of its record
#include "occurrence_rules.h"

#include <algorithm>
#include <optional>

namespace tintora {
namespace {

constexpr Moment Day = MillisPerDay;
// Candidates tried per call before a bell counts as finished (the last try is not made).
constexpr int ShortIntervalTries = 2000; // Daily, Minute, Hourly
constexpr int CalendarTries = 1000;      // Weekly, Monthly, Annually

// Month lengths for listed days of the month: February counts 28 days, also in leap years.
constexpr int FixedMonthLength[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

enum class Rule {
    OneTime,
    Daily,
    Weekly,
    MonthFirst,
    MonthLast,
    MonthDays,
    MonthWeekDays,
    Select,
    Minute,
    Hourly,
    Annually,
    Unknown,
};

Rule ruleOf(const TimeRec& tm) {
    if (tm.AlEndType == AlarmRepTypes::Individual) {
        return Rule::OneTime;
    }
    switch (tm.AlType) {
    case AlTypes::Daily:
        return Rule::Daily;
    case AlTypes::Weekly:
        return Rule::Weekly;
    case AlTypes::Monthly:
        switch (tm.AlMonthType) {
        case MonthTypes::First:
            return Rule::MonthFirst;
        case MonthTypes::Last:
            return Rule::MonthLast;
        case MonthTypes::MDays:
            return Rule::MonthDays;
        case MonthTypes::MWeekDays:
            return Rule::MonthWeekDays;
        }
        return Rule::Unknown;
    case AlTypes::Select:
        return Rule::Select;
    case AlTypes::Minute:
        return Rule::Minute;
    case AlTypes::Hourly:
        return Rule::Hourly;
    case AlTypes::Annually:
        return Rule::Annually;
    }
    return Rule::Unknown;
}

// The count names no more entries than the list holds.
template <typename T>
bool countFits(std::int32_t count, const OneBasedList<T>& list) {
    return count >= 0 && static_cast<std::size_t>(count) < std::max<std::size_t>(list.size(), 1);
}

// A list the bell's kind steps through: `count` stored entries within lowest..highest, and,
// where the list yields the bell's moments in order, strictly ascending as the wizard keeps it.
// The key of the count or of the list when one is wrong, else nullptr.
const char* listFault(std::int32_t count, const OneBasedList<std::int32_t>& list,
                      const char* countKey, const char* listKey, int lowest, int highest,
                      bool mayBeEmpty, bool ascending) {
    if (!countFits(count, list) || (count == 0 && !mayBeEmpty)) {
        return countKey;
    }
    for (std::int32_t k = 1; k <= count; ++k) {
        const std::int32_t entry = list[static_cast<std::size_t>(k)];
        if (entry < lowest || entry > highest ||
            (ascending && k > 1 && entry <= list[static_cast<std::size_t>(k - 1)])) {
            return listKey;
        }
    }
    return nullptr;
}

// A weekly bell stored with no interval rings every week.
std::int32_t weeksBetween(const TimeRec& tm) {
    return tm.AlXWeeks == 0 ? 1 : tm.AlXWeeks;
}

// The bell file key of the field that makes a record one the bell wizard never produces (such a
// record is never scheduled), or nullptr.
const char* unschedulableField(const TimeRec& tm, Rule rule) {
    if (tm.AlEndType > AlarmRepTypes::SDate) {
        return "AlEndType";
    }
    switch (rule) {
    case Rule::OneTime:
    case Rule::MonthFirst:
    case Rule::MonthLast:
        return nullptr;
    case Rule::Daily:
        return tm.AlXDays >= 1 ? nullptr : "AlXDays";
    case Rule::Minute:
        return tm.AlXMin >= 1 ? nullptr : "AlXMin";
    case Rule::Hourly:
        return tm.AlXHours >= 1 ? nullptr : "AlXHours";
    case Rule::Annually:
        return tm.AlXYears >= 1 ? nullptr : "AlXYears";
    case Rule::Weekly:
        if (weeksBetween(tm) < 1) {
            return "AlXWeeks";
        }
        return listFault(tm.AlWeekdayNum, tm.AlWeekDays, "AlWeekdaynum", "AlWeekdays", 1, 7, false,
                         true);
    case Rule::MonthDays:
        return listFault(tm.AlMonthDayNum, tm.AlMonthDays, "AlMonthdaynum", "AlMonthDays", 1, 31,
                         false, true);
    case Rule::MonthWeekDays:
        if (const char* field = listFault(tm.AlMWeekDayNum, tm.AlMWeekDays, "AlMWeekdaynum",
                                          "AlMWeekdays", 1, 7, false, true)) {
            return field;
        }
        return listFault(tm.AlMWeekDWNum, tm.AlMWeekDW, "AlMWeekDWNum", "AlMWeekDW", 1, 5, true,
                         false);
    case Rule::Select:
        return countFits(tm.AlDayCount, tm.AlDays) ? nullptr : "AlDayCount";
    case Rule::Unknown:
        return tm.AlType == AlTypes::Monthly ? "AlMType" : "AlType";
    }
    return "AlType";
}

// The bell's fixed moments: start date S, time of day, first moment F and end moment E.
struct Timing {
    std::int64_t startDay;
    Moment timeOfDay;
    Moment first;
    bool ends;
    Moment end;
};

Timing timingOf(const TimeRec& tm) {
    const std::int64_t startDay = dayNumber(tm.AlStartDate);
    const Moment timeOfDay = timeOfDayMillis(tm.AlTime);
    return {startDay, timeOfDay, startDay * Day + timeOfDay, tm.AlEndType == AlarmRepTypes::SDate,
            dayNumber(tm.AlEndDate) * Day + timeOfDayMillis(tm.AlEndTime)};
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0);
}

DateParts dateOfDay(std::int64_t day) {
    return decodeDate(static_cast<TDateTime>(day));
}

// nullopt past the calendar's last year: such a moment lies beyond NeverTime anyway.
std::optional<std::int64_t> dayOfDate(std::int64_t year, int month, int day) {
    if (year < 1 || year > 9999) {
        return std::nullopt;
    }
    const auto value = tryEncodeDate(static_cast<int>(year), month, day);
    if (!value) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(*value);
}

std::int64_t monthIndexOfDay(std::int64_t day) {
    const DateParts p = dateOfDay(day);
    return static_cast<std::int64_t>(p.year) * 12 + (p.month - 1);
}

std::optional<std::int64_t> firstDayOfMonth(std::int64_t monthIndex) {
    const std::int64_t year = floorDiv(monthIndex, 12);
    return dayOfDate(year, static_cast<int>(monthIndex - year * 12) + 1, 1);
}

std::optional<std::int64_t> lastDayOfMonth(std::int64_t monthIndex) {
    const std::int64_t year = floorDiv(monthIndex, 12);
    const int month = static_cast<int>(monthIndex - year * 12) + 1;
    if (year < 1 || year > 9999) {
        return std::nullopt;
    }
    return dayOfDate(year, month, daysInMonth(static_cast<int>(year), month));
}

// The start date's month and day in `year`; 29 February falls on 28 February in common years.
std::optional<std::int64_t> anniversary(const DateParts& start, std::int64_t year) {
    if (year < 1 || year > 9999) {
        return std::nullopt;
    }
    return dayOfDate(year, start.month,
                     std::min(start.day, daysInMonth(static_cast<int>(year), start.month)));
}

std::optional<Moment> atTimeOfDay(std::int64_t day, Moment timeOfDay) {
    if (day > NeverDay) {
        return std::nullopt;
    }
    return day * Day + timeOfDay;
}

Moment atTimeOfDayOrNever(std::optional<std::int64_t> day, Moment timeOfDay) {
    return day ? atTimeOfDay(*day, timeOfDay).value_or(NeverMoment) : NeverMoment;
}

std::int64_t sundayOfWeek(std::int64_t day) {
    return day - (weekdayOfDay(day) - 1);
}

Moment intervalOf(Rule rule, const TimeRec& tm) {
    return rule == Rule::Minute ? static_cast<Moment>(tm.AlXMin) * 60'000
                                : static_cast<Moment>(tm.AlXHours) * 3'600'000;
}

std::int32_t at(const OneBasedList<std::int32_t>& list, std::int32_t pos) {
    return list[static_cast<std::size_t>(pos)];
}

void finish(BellCursor& c) {
    c.BaseTime = NeverMoment;
    c.NextTime = NeverMoment;
}

void listStep(BellCursor& c, std::int32_t count) {
    if (c.ListPos >= count) {
        ++c.StepCount;
        c.ListPos = 1;
    } else {
        ++c.ListPos;
    }
}

// The cursor's move past a placed or a rejected candidate.
void stepPast(Rule rule, const TimeRec& tm, BellCursor& c) {
    switch (rule) {
    case Rule::Weekly:
        listStep(c, tm.AlWeekdayNum);
        break;
    case Rule::MonthDays:
        listStep(c, tm.AlMonthDayNum);
        break;
    case Rule::MonthWeekDays:
        listStep(c, tm.AlMWeekDayNum);
        break;
    default:
        ++c.StepCount;
        break;
    }
}

// --- StartCursor, by kind ---

void startDaily(const TimeRec& tm, const BuildMoment& now, const Timing& t, BellCursor& c) {
    const std::int64_t n = tm.AlXDays;
    const bool passed = now.timeOfDay > t.timeOfDay;
    if (now.day > t.startDay) {
        const std::int64_t r = (now.day - t.startDay) % n;
        if (r != 0) {
            c.BaseTime = (now.day + (n - r)) * Day;
        } else {
            c.BaseTime = now.day * Day;
            c.StepCount = passed ? 1 : 0;
        }
    } else {
        c.BaseTime = t.startDay * Day;
        c.StepCount = now.day == t.startDay && passed ? 1 : 0;
    }
}

void startInterval(Moment interval, const BuildMoment& now, const Timing& t, BellCursor& c) {
    if (now.day > t.startDay) {
        // The first multiple strictly after NOW.
        c.BaseTime = t.first + ((now.now - t.first) / interval + 1) * interval;
    } else if (now.day == t.startDay && now.now > t.first) {
        // The first multiple at or after NOW.
        c.BaseTime = t.first + (now.now - t.first + interval - 1) / interval * interval;
    } else {
        c.BaseTime = t.first;
    }
}

void startAnnual(const TimeRec& tm, const BuildMoment& now, const Timing& t, BellCursor& c) {
    const bool passed = now.timeOfDay > t.timeOfDay;
    if (now.day > t.startDay) {
        const DateParts start = dateOfDay(t.startDay);
        const std::int64_t year = dateOfDay(now.day).year;
        const std::int64_t r = (year - start.year) % tm.AlXYears;
        if (r != 0) {
            c.BaseTime = atTimeOfDayOrNever(anniversary(start, year + tm.AlXYears - r), 0);
        } else {
            const auto day = anniversary(start, year);
            c.BaseTime = atTimeOfDayOrNever(day, 0);
            c.StepCount = day && (*day < now.day || (*day == now.day && passed)) ? 1 : 0;
        }
    } else {
        c.BaseTime = t.startDay * Day;
        c.StepCount = now.day == t.startDay && passed ? 1 : 0;
    }
}

// Active weeks begin every N weeks from the Sunday of the start date's week; the cursor starts
// at the first listed weekday of an active week whose moment is at or after max(NOW, F).
void startWeekly(const TimeRec& tm, const BuildMoment& now, const Timing& t, BellCursor& c) {
    const Moment from = std::max(now.now, t.first);
    const std::int64_t period = 7 * static_cast<std::int64_t>(weeksBetween(tm));
    const std::int64_t firstWeek = sundayOfWeek(t.startDay);
    const std::int64_t fromWeek = sundayOfWeek(dayOfMoment(from));
    std::int64_t week = firstWeek + (fromWeek - firstWeek + period - 1) / period * period;
    c.ListPos = 1;
    if (week == fromWeek) {
        while (c.ListPos <= tm.AlWeekdayNum &&
               (week + at(tm.AlWeekDays, c.ListPos) - 1) * Day + t.timeOfDay < from) {
            ++c.ListPos;
        }
        if (c.ListPos > tm.AlWeekdayNum) {
            week += period;
            c.ListPos = 1;
        }
    }
    c.BaseTime = week * Day;
}

void startMonthDays(const TimeRec& tm, const BuildMoment& now, const Timing& t, std::int64_t from,
                    BellCursor& c) {
    const int d = dateOfDay(from).day;
    const std::int32_t n = tm.AlMonthDayNum;
    c.ListPos = 1;
    while (at(tm.AlMonthDays, c.ListPos) < d && c.ListPos < n) {
        ++c.ListPos;
    }
    if (at(tm.AlMonthDays, c.ListPos) == d) {
        if (now.day >= t.startDay && now.timeOfDay > t.timeOfDay) {
            listStep(c, n);
        }
    } else if (at(tm.AlMonthDays, c.ListPos) < d) {
        c.ListPos = 1;
        c.StepCount = 1;
    }
    c.BaseTime = atTimeOfDayOrNever(firstDayOfMonth(monthIndexOfDay(from)), 0);
}

void startMonthly(Rule rule, const TimeRec& tm, const BuildMoment& now, const Timing& t,
                  BellCursor& c) {
    const std::int64_t from = now.day > t.startDay ? now.day : t.startDay; // B0
    const std::int64_t month = monthIndexOfDay(from);
    switch (rule) {
    case Rule::MonthFirst: {
        c.BaseTime = atTimeOfDayOrNever(firstDayOfMonth(month), t.timeOfDay);
        if (c.BaseTime < now.now || c.BaseTime < t.first) {
            c.BaseTime = atTimeOfDayOrNever(firstDayOfMonth(month + 1), t.timeOfDay);
        }
        break;
    }
    case Rule::MonthLast:
        c.BaseTime = atTimeOfDayOrNever(lastDayOfMonth(month), t.timeOfDay);
        if (c.BaseTime < now.now) {
            c.BaseTime = atTimeOfDayOrNever(lastDayOfMonth(month + 1), t.timeOfDay);
        }
        break;
    case Rule::MonthDays:
        startMonthDays(tm, now, t, from, c);
        break;
    default: // MonthWeekDays
        c.BaseTime = from * Day;
        c.ListPos = 1;
        break;
    }
}

// --- candidates, by kind ---

// The week of the month of `day` is listed (1..4 the first to fourth week, 5 the last week,
// which also takes days 29 to 31). An empty week list takes every week.
bool inListedWeek(const TimeRec& tm, std::int64_t day) {
    const std::int32_t n = tm.AlMWeekDWNum;
    if (n == 0) {
        return true;
    }
    const DateParts p = dateOfDay(day);
    const int week = (p.day - 1) / 7 + 1;
    const bool lastWeek = daysInMonth(p.year, p.month) - p.day < 7;
    std::int32_t j = 1;
    while (at(tm.AlMWeekDW, j) < week && j < n) {
        ++j;
    }
    return at(tm.AlMWeekDW, j) == week || (at(tm.AlMWeekDW, n) == 5 && lastWeek);
}

// Walks listed weekday by listed weekday, week by week, to the first moment at or after NOW and
// F in a listed week. Bounded: every weekday falls into every week of the month once a month.
std::optional<Moment> monthWeekDayCandidate(const TimeRec& tm, const BuildMoment& now,
                                            const Timing& t, BellCursor& c) {
    const std::int64_t sunday = sundayOfWeek(dayOfMoment(c.BaseTime));
    for (;;) {
        const std::int64_t day = sunday + at(tm.AlMWeekDays, c.ListPos) - 1 + 7 * c.StepCount;
        const auto candidate = atTimeOfDay(day, t.timeOfDay);
        if (!candidate) {
            return std::nullopt;
        }
        if (*candidate >= now.now && *candidate >= t.first && inListedWeek(tm, day)) {
            return candidate;
        }
        listStep(c, tm.AlMWeekDayNum);
    }
}

// Listed days that a month of the fixed table does not have are stepped over.
std::optional<Moment> monthDayCandidate(const TimeRec& tm, const Timing& t, BellCursor& c) {
    const std::int64_t baseMonth = monthIndexOfDay(dayOfMoment(c.BaseTime));
    for (;;) {
        const std::int64_t month = baseMonth + c.StepCount;
        const std::int32_t listed = at(tm.AlMonthDays, c.ListPos);
        if (listed > FixedMonthLength[month - floorDiv(month, 12) * 12]) {
            listStep(c, tm.AlMonthDayNum);
            continue;
        }
        const auto first = firstDayOfMonth(month);
        return first ? atTimeOfDay(*first + listed - 1, t.timeOfDay) : std::nullopt;
    }
}

// nullopt when the candidate lies past the end of the calendar: the bell is finished.
std::optional<Moment> candidateOf(Rule rule, const TimeRec& tm, const BuildMoment& now,
                                  const Timing& t, BellCursor& c) {
    const std::int64_t baseDay = dayOfMoment(c.BaseTime);
    switch (rule) {
    case Rule::Daily:
        return atTimeOfDay(baseDay + tm.AlXDays * c.StepCount, t.timeOfDay);
    case Rule::Minute:
    case Rule::Hourly: {
        const Moment interval = intervalOf(rule, tm);
        if (c.StepCount > (NeverMoment - c.BaseTime) / interval) {
            return std::nullopt;
        }
        return c.BaseTime + c.StepCount * interval;
    }
    case Rule::Annually: {
        const auto day =
            anniversary(dateOfDay(t.startDay), dateOfDay(baseDay).year + tm.AlXYears * c.StepCount);
        return day ? atTimeOfDay(*day, t.timeOfDay) : std::nullopt;
    }
    case Rule::Weekly:
        return atTimeOfDay(sundayOfWeek(baseDay) + at(tm.AlWeekDays, c.ListPos) - 1 +
                               7 * static_cast<std::int64_t>(weeksBetween(tm)) * c.StepCount,
                           t.timeOfDay);
    case Rule::MonthFirst: {
        const auto day = firstDayOfMonth(monthIndexOfDay(baseDay) + c.StepCount);
        return day ? atTimeOfDay(*day, t.timeOfDay) : std::nullopt;
    }
    case Rule::MonthLast: {
        const auto day = lastDayOfMonth(monthIndexOfDay(baseDay) + c.StepCount);
        return day ? atTimeOfDay(*day, t.timeOfDay) : std::nullopt;
    }
    case Rule::MonthDays:
        return monthDayCandidate(tm, t, c);
    case Rule::MonthWeekDays:
        return monthWeekDayCandidate(tm, now, t, c);
    default:
        return std::nullopt;
    }
}

// Listed dates in their stored order; a date whose moment equals NOW is still due.
void nextListedDate(const TimeRec& tm, const BellTimeFilter& allowed, const BuildMoment& now,
                    const Timing& t, BellCursor& c) {
    const auto moment = [&](std::int64_t step) {
        return dayNumber(tm.AlDays[static_cast<std::size_t>(step + 1)]) * Day + t.timeOfDay;
    };
    for (;;) {
        if (c.StepCount >= tm.AlDayCount) {
            finish(c);
            return;
        }
        Moment candidate = moment(c.StepCount);
        while (now.now > candidate && c.StepCount < tm.AlDayCount - 1) {
            ++c.StepCount;
            candidate = moment(c.StepCount);
        }
        if (now.now > candidate || (t.ends && candidate > t.end)) {
            finish(c);
            return;
        }
        if (allowed.IsBellTimeAllowed(candidate)) {
            c.NextTime = candidate;
            return;
        }
        ++c.StepCount;
    }
}

void nextOneTime(const BellTimeFilter& allowed, BellCursor& c) {
    if (c.TakenCount == 0) {
        c.NextTime = c.BaseTime;
        if (!allowed.IsBellTimeAllowed(c.NextTime)) {
            c.TakenCount = 1;
            c.NextTime = NeverMoment;
        }
    } else {
        finish(c);
    }
}

} // namespace

std::optional<std::string> UnschedulableField(const TimeRec& tm) {
    const char* field = unschedulableField(tm, ruleOf(tm));
    return field ? std::optional<std::string>(field) : std::nullopt;
}

BuildMoment BuildMomentOf(TDateTime now) {
    const Moment m = toMillis(now);
    return {m, dayOfMoment(m), timeOfDayOfMoment(m)};
}

void StartCursor(const AlRec& bell, const BuildMoment& at, BellCursor& cursor) {
    cursor = BellCursor{};
    const TimeRec& tm = bell.tm;
    if (!bell.enabled) {
        cursor.BaseTime = NeverMoment;
        return;
    }
    const Rule rule = ruleOf(tm);
    if (unschedulableField(tm, rule) != nullptr) {
        cursor.BaseTime = NeverMoment;
        return;
    }
    const Timing t = timingOf(tm);
    switch (rule) {
    case Rule::OneTime: {
        const bool over =
            at.day > t.startDay || (at.day == t.startDay && at.timeOfDay > t.timeOfDay);
        cursor.BaseTime = over ? NeverMoment : t.first;
        break;
    }
    case Rule::Daily:
        startDaily(tm, at, t, cursor);
        break;
    case Rule::Minute:
    case Rule::Hourly:
        startInterval(intervalOf(rule, tm), at, t, cursor);
        break;
    case Rule::Annually:
        startAnnual(tm, at, t, cursor);
        break;
    case Rule::Weekly:
        startWeekly(tm, at, t, cursor);
        break;
    case Rule::MonthFirst:
    case Rule::MonthLast:
    case Rule::MonthDays:
    case Rule::MonthWeekDays:
        startMonthly(rule, tm, at, t, cursor);
        break;
    case Rule::Select:
    case Rule::Unknown:
        break;
    }
}

void NextOccurrence(const AlRec& bell, const BellTimeFilter& allowed, const BuildMoment& at,
                    BellCursor& cursor) {
    if (cursor.BaseTime > FinishedAfter) {
        cursor.NextTime = cursor.BaseTime;
        return;
    }
    const TimeRec& tm = bell.tm;
    const Rule rule = ruleOf(tm);
    if (rule == Rule::OneTime) {
        nextOneTime(allowed, cursor);
        return;
    }
    const Timing t = timingOf(tm);
    const bool shortInterval = rule == Rule::Minute || rule == Rule::Hourly;
    // When every candidate would be refused, the search can only end with the bell finished.
    if (shortInterval ? allowed.SuppressesEverything() : allowed.SuppressesTimeOfDay(t.timeOfDay)) {
        finish(cursor);
        return;
    }
    if (rule == Rule::Select) {
        nextListedDate(tm, allowed, at, t, cursor);
        return;
    }
    const int limit = shortInterval || rule == Rule::Daily ? ShortIntervalTries : CalendarTries;
    int tries = 0;
    for (;;) {
        if (++tries >= limit) {
            finish(cursor);
            return;
        }
        const auto candidate = candidateOf(rule, tm, at, t, cursor);
        if (!candidate || (t.ends && *candidate > t.end)) {
            finish(cursor);
            return;
        }
        if (allowed.IsBellTimeAllowed(*candidate)) {
            cursor.NextTime = *candidate;
            return;
        }
        if (!shortInterval) {
            stepPast(rule, tm, cursor);
            continue;
        }
        // Every candidate up to the end of the refused stretch is refused too; each would cost
        // a try and meet the end test, so count them at once.
        const Moment interval = intervalOf(rule, tm);
        const std::int64_t refused =
            (allowed.SuppressedThrough(*candidate) - *candidate) / interval + 1;
        const Moment lastRefused = *candidate + (refused - 1) * interval;
        if (tries + (refused - 1) >= limit || (t.ends && lastRefused > t.end)) {
            finish(cursor);
            return;
        }
        tries += static_cast<int>(refused - 1);
        cursor.StepCount += refused;
    }
}

void AdvanceCursor(const AlRec& bell, BellCursor& cursor) {
    const Rule rule = ruleOf(bell.tm);
    if (rule == Rule::OneTime) {
        cursor.TakenCount = 1;
    } else {
        stepPast(rule, bell.tm, cursor);
    }
}

} // namespace tintora
