// SPDX-License-Identifier: GPL-3.0-or-later
// Which moments the exceptions leave free for a bell, and how long a suppressed stretch lasts
#include "bell_time_filter.h"

#include <algorithm>

namespace tintora {
namespace {

// Counts and lists may disagree in a record that was not read from a file; only stored
// entries are read.
template <typename T>
std::int32_t usableCount(std::int32_t count, const OneBasedList<T>& list) {
    // Slot 0 is not an entry, so the stored count is the size minus one. Example: a count of 5
    // with a list of size 3 gives 2; a negative count or an empty list gives 0.
    const auto stored = static_cast<std::int64_t>(list.size()) - 1;
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(count, 0, std::max<std::int64_t>(stored, 0)));
}

// An exception's window bounds as times of day; their date parts do not count.
TimeWindow windowOf(const ExRec& ex) {
    return {timeOfDayMillis(ex.ExTStart), timeOfDayMillis(ex.ExTEnd)};
}

std::optional<Moment> windowCovers(const TimeWindow& window, std::int64_t day, Moment moment) {
    // Both moments count milliseconds from day 0, and both ends are inclusive. A window whose end
    // is before its start covers no moment, because the test below can never hold.
    const Moment start = day * MillisPerDay + window.start;
    const Moment end = day * MillisPerDay + window.end;
    if (start <= moment && moment <= end) {
        // The window's end is returned, so callers learn through when the bell stays suppressed.
        return end;
    }
    return std::nullopt;
}

bool listsDay(const ExRec& ex, std::int64_t day) {
    const std::int32_t count = usableCount(ex.ExDayCnt, ex.ExDays);
    for (std::int32_t k = 1; k <= count; ++k) {
        // Only the day number of each listed date is compared; its time part does not count.
        if (dayNumber(ex.ExDays[static_cast<std::size_t>(k)]) == day) {
            return true;
        }
    }
    return false;
}

// A listed-date exception on a date it lists: the whole day, or its window on that day.
std::optional<Moment> onListedDay(ExSelTypes selType, const TimeWindow& window, std::int64_t day,
                                  Moment moment) {
    switch (selType) {
    case ExSelTypes::xAll:
        // This is the last millisecond of the day, so a whole-day cover ends just before the next
        // midnight.
        return (day + 1) * MillisPerDay - 1;
    case ExSelTypes::xBetween:
        return windowCovers(window, day, moment);
    }
    // A selection type matched by neither case covers nothing.
    return std::nullopt;
}

std::optional<Moment> weekdayCovers(const ExRec& ex, std::int64_t day) {
    const std::int32_t count = usableCount(ex.ExWeekdayNum, ex.ExWeekDays);
    const int weekday = weekdayOfDay(day);
    for (std::int32_t k = 1; k <= count; ++k) {
        if (ex.ExWeekDays[static_cast<std::size_t>(k)] == weekday) {
            // A weekday match covers the whole day whatever the moment's time.
            return (day + 1) * MillisPerDay - 1;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<Moment> CoveredThrough(const ExRec& ex, Moment moment) {
    // Every check uses only the moment's own day, so no window reaches into the next day.
    const std::int64_t day = dayOfMoment(moment);
    switch (ex.ExType) {
    case ExTypes::xDaily:
        return windowCovers(windowOf(ex), day, moment);
    case ExTypes::xSelect:
        return listsDay(ex, day) ? onListedDay(ex.ExSelType, windowOf(ex), day, moment)
                                 : std::nullopt;
    case ExTypes::xWeekly:
        return weekdayCovers(ex, day);
    }
    return std::nullopt;
}

bool ExceptionCovers(const ExRec& ex, Moment moment) {
    return CoveredThrough(ex, moment).has_value();
}

BellTimeFilter::BellTimeFilter(const ExList& exceptions) {
    // The entries are sorted by day and then by exception number, so firstOfDay can search by day.
    // Duplicates are dropped, so a date listed twice in one exception counts once, while two
    // exceptions listing the same date both stay.
    add(exceptions);
    const auto key = [](const ListedDay& d) { return std::pair(d.day, d.entry); };
    std::sort(selectDays_.begin(), selectDays_.end(),
              [&key](const ListedDay& a, const ListedDay& b) { return key(a) < key(b); });
    selectDays_.erase(
        std::unique(selectDays_.begin(), selectDays_.end(),
                    [&key](const ListedDay& a, const ListedDay& b) { return key(a) == key(b); }),
        selectDays_.end());
}

void BellTimeFilter::add(const ExList& list) {
    const std::int32_t count = usableCount(list.ExCnt, list.ExEntry);
    for (std::int32_t j = 1; j <= count; ++j) {
        const ExRec& ex = list.ExEntry[static_cast<std::size_t>(j)];
        switch (ex.ExType) {
        case ExTypes::xDaily:
            daily_.push_back(windowOf(ex));
            break;
        case ExTypes::xWeekly:
            // A weekly exception covers whole days: ask it once for each day of one week
            // (days 1..7 run from Sunday 31 December 1899 to Saturday 6 January 1900).
            for (std::int64_t day = 1; day <= 7; ++day) {
                // Each day is asked at its midnight; weekday covering ignores the time, so one
                // moment per day is enough.
                if (ExceptionCovers(ex, day * MillisPerDay)) {
                    weekdayCovered_[static_cast<std::size_t>(weekdayOfDay(day))] = true;
                }
            }
            break;
        case ExTypes::xSelect: {
            const std::int32_t days = usableCount(ex.ExDayCnt, ex.ExDays);
            for (std::int32_t k = 1; k <= days; ++k) {
                // The exception's number `j` is kept so that the de-duplication tells apart
                // different exceptions listing the same day.
                selectDays_.push_back({dayNumber(ex.ExDays[static_cast<std::size_t>(k)]), j,
                                       ex.ExSelType, windowOf(ex)});
            }
            break;
        }
        }
    }
}

BellTimeFilter::SelectDays::const_iterator BellTimeFilter::firstOfDay(std::int64_t day) const {
    // This relies on the sort done in the constructor. It gives the first entry of `day`, or the
    // first entry of a later day, or the end.
    return std::lower_bound(selectDays_.begin(), selectDays_.end(), day,
                            [](const ListedDay& d, std::int64_t value) { return d.day < value; });
}

std::optional<Moment> BellTimeFilter::latestCoverEnd(Moment moment) const {
    std::optional<Moment> latest;
    // Keeps the latest end among all covering exceptions, since the bell stays suppressed until
    // the last of them ends.
    const auto consider = [&latest](std::optional<Moment> end) {
        if (end && (!latest || *end > *latest)) {
            latest = end;
        }
    };
    const std::int64_t day = dayOfMoment(moment);
    if (weekdayCovered_[static_cast<std::size_t>(weekdayOfDay(day))]) {
        consider((day + 1) * MillisPerDay - 1);
    }
    for (const TimeWindow& window : daily_) {
        consider(windowCovers(window, day, moment));
    }
    for (auto it = firstOfDay(day); it != selectDays_.end() && it->day == day; ++it) {
        consider(onListedDay(it->selType, it->window, day, moment));
    }
    return latest;
}

bool BellTimeFilter::IsBellTimeAllowed(Moment moment) const {
    // These are the same three checks as latestCoverEnd, but they stop at the first cover instead
    // of finding the latest end.
    const std::int64_t day = dayOfMoment(moment);
    if (weekdayCovered_[static_cast<std::size_t>(weekdayOfDay(day))]) {
        return false;
    }
    for (const TimeWindow& window : daily_) {
        if (windowCovers(window, day, moment)) {
            return false;
        }
    }
    for (auto it = firstOfDay(day); it != selectDays_.end() && it->day == day; ++it) {
        if (onListedDay(it->selType, it->window, day, moment)) {
            return false;
        }
    }
    return true;
}

Moment BellTimeFilter::SuppressedThrough(Moment moment) const {
    // The moment itself comes back when nothing covers it. Example: a daily window from 08:00 to
    // 09:00 and a moment at 08:30 give 09:00 of that same day.
    return latestCoverEnd(moment).value_or(moment);
}

bool BellTimeFilter::SuppressesTimeOfDay(Moment timeOfDay) const {
    return SuppressesEverything() ||
           std::any_of(daily_.begin(), daily_.end(), [timeOfDay](const TimeWindow& window) {
               // Day 0 makes the time of day itself a moment. Listed dates are not consulted here,
               // since whether they cover depends on the date.
               return windowCovers(window, 0, timeOfDay).has_value();
           });
}

bool BellTimeFilter::SuppressesEverything() const {
    // Slot 0 is skipped; weekdayOfDay gives the indexes after it. When every weekday is covered,
    // no moment can be allowed, whatever the other exceptions say.
    return std::all_of(weekdayCovered_.begin() + 1, weekdayCovered_.end(),
                       [](bool covered) { return covered; });
}

} // namespace tintora
