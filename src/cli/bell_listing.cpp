// SPDX-License-Identifier: GPL-3.0-or-later
// Bells and exceptions as `bell list` and `exception list` print them, in the options that make
// them.
#include "bell_listing.h"

#include "bell_options.h"
#include "editors/exception_list_lines.h"
#include "option_values.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace tintora::cli {
namespace {

// Entries 1..count of a list, never past its end (a hand-edited file may disagree).
template <typename T>
std::vector<T> entries(std::int32_t count, const OneBasedList<T>& list) {
    // The loop starts at index 1 and stops at whichever comes first, `count` or the last index. A
    // negative count is clamped to 0, which gives an empty list. With count 3 and size 3, entries
    // 1 and 2 are kept.
    std::vector<T> kept;
    for (std::size_t k = 1; k < list.size() && k <= static_cast<std::size_t>(std::max(count, 0));
         ++k) {
        kept.push_back(list[k]);
    }
    return kept;
}

// An empty list is written so that a shell still passes it as one argument.
std::string option(const std::string& name, const std::string& value) {
    // The leading space lets the options be chained one after another. An empty value prints as
    // `--dates ""`.
    return " " + name + " " + (value.empty() ? "\"\"" : value);
}

std::string joined(const std::vector<std::int32_t>& numbers) {
    std::string text;
    for (const std::int32_t n : numbers) {
        // The comma goes only between numbers: {1, 15} gives "1,15".
        text += (text.empty() ? "" : ",") + std::to_string(n);
    }
    return text;
}

std::string monthlyOptions(const TimeRec& tm) {
    // First, Last and MDays return here. MWeekDays, and any other value, falls through to the
    // weekday-and-week form below.
    switch (tm.AlMonthType) {
    case MonthTypes::First:
        return option("--days", "first");
    case MonthTypes::Last:
        return option("--days", "last");
    case MonthTypes::MDays:
        return option("--days", joined(entries(tm.AlMonthDayNum, tm.AlMonthDays)));
    case MonthTypes::MWeekDays:
        break;
    }
    std::string weeks;
    for (const std::int32_t week : entries(tm.AlMWeekDWNum, tm.AlMWeekDW)) {
        // Week 5 is written as "last", which is how `--weeks` reads "last" back.
        weeks += (weeks.empty() ? "" : ",") + (week == 5 ? "last" : std::to_string(week));
    }
    // `--weeks` is left out entirely when no weeks are listed. `--days` is always written, even
    // when it is empty.
    return option("--days", weekdayNames(entries(tm.AlMWeekDayNum, tm.AlMWeekDays))) +
           (weeks.empty() ? "" : option("--weeks", weeks));
}

std::string kindOptions(const TimeRec& tm) {
    // Each interval kind prints its own interval field. Select, and any other value, falls through
    // to the list of dates.
    switch (tm.AlType) {
    case AlTypes::Minute:
        return option("--every", std::to_string(tm.AlXMin));
    case AlTypes::Hourly:
        return option("--every", std::to_string(tm.AlXHours));
    case AlTypes::Daily:
        return option("--every", std::to_string(tm.AlXDays));
    case AlTypes::Annually:
        return option("--every", std::to_string(tm.AlXYears));
    case AlTypes::Weekly:
        return option("--days", weekdayNames(entries(tm.AlWeekdayNum, tm.AlWeekDays))) +
               option("--every", std::to_string(tm.AlXWeeks));
    case AlTypes::Monthly:
        return monthlyOptions(tm);
    case AlTypes::Select:
        break;
    }
    std::string dates;
    for (const TDateTime day : entries(tm.AlDayCount, tm.AlDays)) {
        dates += (dates.empty() ? "" : ",") + isoDateText(day);
    }
    return option("--dates", dates);
}

std::string whenOptions(const TimeRec& tm) {
    // The start day comes from AlStartDate and the time of day from AlTime. Only the date part of
    // the first and the time part of the second are used.
    std::string text = "--start " + momentText(dateOf(tm.AlStartDate) + timeOf(tm.AlTime));
    // A bell of the Individual kind rings once, so no recurrence options are written.
    if (tm.AlEndType == AlarmRepTypes::Individual) {
        return text + option("--recur", "once");
    }
    text += option("--recur", recurrenceWord(tm.AlType)) + kindOptions(tm);
    // Every end type other than Forever and Individual is printed as `--until`, built from the end
    // date and end time.
    if (tm.AlEndType != AlarmRepTypes::Forever) {
        // The wizard shows a bell that ends after some times as one that ends on its date.
        text += option("--until", momentText(dateOf(tm.AlEndDate) + timeOf(tm.AlEndTime)));
    }
    return text;
}

std::string timeFrame(const ExRec& entry) {
    return option("--from", timeOfDayText(entry.ExTStart)) +
           option("--to", timeOfDayText(entry.ExTEnd));
}

} // namespace

std::string bellLine(std::int32_t number, const AlRec& bell) {
    // SndTypes::Once prints as "once". Any other sound type prints its repeat count.
    const std::string repeat =
        bell.mu.wavtype == SndTypes::Once ? "once" : std::to_string(bell.mu.reptimes);
    return std::to_string(number) + '\t' + (bell.enabled ? "on" : "off") + '\t' + bell.alname +
           '\t' + whenOptions(bell.tm) + '\t' + bell.mu.wavfile + '\t' + repeat;
}

std::string exceptionLine(std::int32_t number, const ExRec& entry) {
    std::string when;
    // Dates add `--from`/`--to` only for xBetween. Daily always carries the time frame, and weekly
    // never does. An ExType outside these three leaves `when` empty.
    switch (entry.ExType) {
    case ExTypes::xSelect: {
        std::string dates;
        for (const TDateTime day : entries(entry.ExDayCnt, entry.ExDays)) {
            dates += (dates.empty() ? "" : ",") + isoDateText(day);
        }
        when = "--kind dates" + option("--dates", dates) +
               (entry.ExSelType == ExSelTypes::xBetween ? timeFrame(entry) : "");
        break;
    }
    case ExTypes::xDaily:
        when = "--kind daily" + timeFrame(entry);
        break;
    case ExTypes::xWeekly:
        when = "--kind weekly" +
               option("--days", weekdayNames(entries(entry.ExWeekdayNum, entry.ExWeekDays)));
        break;
    }
    const std::string name = entry.ExName.empty() ? ExceptionKindName(entry.ExType) : entry.ExName;
    return std::to_string(number) + '\t' + name + '\t' + when;
}

} // namespace tintora::cli
