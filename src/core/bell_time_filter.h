// SPDX-License-Identifier: GPL-3.0-or-later
// Which moments the exceptions leave free for a bell, and how long a suppressed stretch lasts
#pragma once

#include "records.h"
#include "scheduler_moment.h"

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace tintora {

// A window of the day: start and end as times of day, both inclusive.
struct TimeWindow {
    Moment start = 0;
    Moment end = 0;
};

// When exception `ex` covers `moment`: the last moment of the stretch from `moment` on that it
// covers without a break (the end of its window, or the end of the day). nullopt otherwise.
std::optional<Moment> CoveredThrough(const ExRec& ex, Moment moment);

// True when exception `ex` covers `moment`. Window bounds are inclusive; a window whose end lies
// before its start covers nothing; an unknown kind or extent covers nothing.
bool ExceptionCovers(const ExRec& ex, Moment moment);

// The global exceptions, indexed once per
// build because a build tests many candidates. Every answer comes from CoveredThrough over the
// entries that can cover the moment's day; the index only leaves out those that cannot.
class BellTimeFilter {
public:
    explicit BellTimeFilter(const ExList& exceptions);

    // False when any entry covers `moment`.
    bool IsBellTimeAllowed(Moment moment) const;
    // For a moment that is not allowed: the last moment of a stretch from `moment` on in which
    // no moment is allowed. `moment` itself for an allowed one.
    Moment SuppressedThrough(Moment moment) const;
    // True when the time of day `timeOfDay` is suppressed on every date.
    bool SuppressesTimeOfDay(Moment timeOfDay) const;
    // True when no moment at all is allowed.
    bool SuppressesEverything() const;

private:
    void add(const ExList& list);
    // The latest end among the entries covering `moment`, or nullopt.
    std::optional<Moment> latestCoverEnd(Moment moment) const;

    // Every date listed by a listed-date exception, sorted by day. Copied out of the list, so
    // the filter does not depend on the list outliving it.
    struct ListedDay {
        std::int64_t day;
        std::int32_t entry; // the exception's place in the list
        ExSelTypes selType;
        TimeWindow window;
    };
    using SelectDays = std::vector<ListedDay>;
    SelectDays::const_iterator firstOfDay(std::int64_t day) const;

    std::vector<TimeWindow> daily_;
    std::array<bool, 8> weekdayCovered_{}; // by weekday 1..7
    SelectDays selectDays_;
};

} // namespace tintora
