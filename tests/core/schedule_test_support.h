// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers for the scheduler tests: moments, readable ISO text and bells of each kind
#pragma once

#include "core/formats.h"
#include "core/records.h"
#include "core/schedule_builder.h"
#include "support/fake_clock.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace tintora::test {

// Adds the day part and the time-of-day part into one moment.
inline TDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return encodeDate(y, mo, d) + encodeTime(h, mi, s);
}

// Readable moments for assertions: "2025-01-15 08:00:00".
inline std::string iso(TDateTime value) {
    // The format uses nn for minutes and mm for the month.
    return formatDateTime("yyyy-mm-dd hh:nn:ss", value);
}

// Element 0 is a value-initialised placeholder, so the given entries start at index 1, matching
// the one-based lists the bell records use.
template <typename T>
OneBasedList<T> oneBased(std::initializer_list<T> entries) {
    OneBasedList<T> list{T{}};
    list.insert(list.end(), entries);
    return list;
}

// An enabled bell without end that starts on `start` at the time of day of `time`.
inline AlRec bell(AlTypes type, TDateTime start, TDateTime time) {
    // The name is the same for every bell; tests that need names set them afterwards.
    AlRec b;
    b.alname = "bell";
    b.enabled = true;
    b.tm.AlType = type;
    b.tm.AlStartDate = start;
    b.tm.AlTime = time;
    b.tm.AlEndType = AlarmRepTypes::Forever;
    return b;
}

inline AlRec daily(int everyDays, TDateTime start, TDateTime time) {
    AlRec b = bell(AlTypes::Daily, start, time);
    // Each kind helper sets only the interval field read for its kind.
    b.tm.AlXDays = everyDays;
    return b;
}

inline AlRec minutes(int every, TDateTime start, TDateTime time) {
    AlRec b = bell(AlTypes::Minute, start, time);
    b.tm.AlXMin = every;
    return b;
}

inline AlRec hourly(int every, TDateTime start, TDateTime time) {
    AlRec b = bell(AlTypes::Hourly, start, time);
    b.tm.AlXHours = every;
    return b;
}

inline AlRec annually(int every, TDateTime start, TDateTime time) {
    AlRec b = bell(AlTypes::Annually, start, time);
    b.tm.AlXYears = every;
    return b;
}

inline AlRec weekly(int everyWeeks, std::initializer_list<int> weekdays, TDateTime start,
                    TDateTime time) {
    AlRec b = bell(AlTypes::Weekly, start, time);
    b.tm.AlXWeeks = everyWeeks;
    // The count matches the list here; tests that want an invalid record change AlWeekdayNum
    // afterwards.
    b.tm.AlWeekdayNum = static_cast<int>(weekdays.size());
    b.tm.AlWeekDays = oneBased<std::int32_t>(weekdays);
    return b;
}

inline AlRec monthly(MonthTypes kind, TDateTime start, TDateTime time) {
    AlRec b = bell(AlTypes::Monthly, start, time);
    // The randomised test casts 0 and 1 to MonthTypes here.
    b.tm.AlMonthType = kind;
    return b;
}

inline AlRec monthDays(std::initializer_list<int> days, TDateTime start, TDateTime time) {
    AlRec b = monthly(MonthTypes::MDays, start, time);
    b.tm.AlMonthDayNum = static_cast<int>(days.size());
    // The day count is kept equal to the list length.
    b.tm.AlMonthDays = oneBased<std::int32_t>(days);
    return b;
}

inline AlRec monthWeekDays(std::initializer_list<int> weekdays, std::initializer_list<int> weeks,
                           TDateTime start, TDateTime time) {
    AlRec b = monthly(MonthTypes::MWeekDays, start, time);
    // Weekdays and week numbers are two separate one-based lists, each with its own count.
    b.tm.AlMWeekDayNum = static_cast<int>(weekdays.size());
    b.tm.AlMWeekDays = oneBased<std::int32_t>(weekdays);
    b.tm.AlMWeekDWNum = static_cast<int>(weeks.size());
    b.tm.AlMWeekDW = oneBased<std::int32_t>(weeks);
    return b;
}

inline AlRec listed(std::initializer_list<TDateTime> dates, TDateTime time) {
    // Its start date is 0; the listed dates alone decide which days it rings on.
    AlRec b = bell(AlTypes::Select, 0, time);
    b.tm.AlDayCount = static_cast<int>(dates.size());
    b.tm.AlDays = oneBased<TDateTime>(dates);
    return b;
}

inline AlRec oneTime(TDateTime start, TDateTime time) {
    // A Daily bell with the Individual end type; the builder tests show it yields a single entry,
    // at its start date and time.
    AlRec b = bell(AlTypes::Daily, start, time);
    b.tm.AlEndType = AlarmRepTypes::Individual;
    return b;
}

inline AlRec until(AlRec b, TDateTime endDate, TDateTime endTime) {
    // Replaces whatever end the bell had with an end date and an end time.
    b.tm.AlEndType = AlarmRepTypes::SDate;
    b.tm.AlEndDate = endDate;
    b.tm.AlEndTime = endTime;
    return b;
}

// An exception covering the hours from `from` to `to` on every day.
inline ExRec dailyWindow(TDateTime from, TDateTime to) {
    ExRec ex;
    ex.ExType = ExTypes::xDaily;
    ex.ExTStart = from;
    ex.ExTEnd = to;
    return ex;
}

inline ExRec wholeDays(std::vector<TDateTime> dates) {
    ExRec ex;
    ex.ExType = ExTypes::xSelect;
    // xAll covers the listed days whole.
    ex.ExSelType = ExSelTypes::xAll;
    ex.ExDayCnt = static_cast<int>(dates.size());
    // The leading 0 fills index 0, so the dates sit at 1 .. ExDayCnt.
    ex.ExDays = {0};
    ex.ExDays.insert(ex.ExDays.end(), dates.begin(), dates.end());
    return ex;
}

inline ExRec windowOnDates(std::vector<TDateTime> dates, TDateTime from, TDateTime to) {
    ExRec ex = wholeDays(std::move(dates));
    // The same list of days, but xBetween limits it to the time window.
    ex.ExSelType = ExSelTypes::xBetween;
    ex.ExTStart = from;
    ex.ExTEnd = to;
    return ex;
}

inline ExRec weekdays(std::initializer_list<int> days) {
    ExRec ex;
    ex.ExType = ExTypes::xWeekly;
    ex.ExWeekdayNum = static_cast<int>(days.size());
    // The weekly exception counts days the same way as the weekly bell.
    ex.ExWeekDays = oneBased<std::int32_t>(days);
    return ex;
}

inline ExList exList(std::vector<ExRec> entries) {
    ExList list;
    list.ExCnt = static_cast<int>(entries.size());
    // ExEntry is one-based: the empty element 0 goes in before the entries.
    list.ExEntry = {ExRec{}};
    list.ExEntry.insert(list.ExEntry.end(), entries.begin(), entries.end());
    return list;
}

inline BellTables tablesWith(std::vector<AlRec> bells, std::vector<ExRec> exceptions = {}) {
    BellTables t;
    t.AlarmCount = static_cast<int>(bells.size());
    // Bells go at 1 .. n after an empty element 0.
    t.Alarms = {AlRec{}};
    t.Alarms.insert(t.Alarms.end(), bells.begin(), bells.end());
    // A spare empty element follows the last bell, as in the records tests.
    t.Alarms.emplace_back();
    t.gExList = exList(std::move(exceptions));
    return t;
}

// The schedule built at `now`, as "moment #bell" lines.
inline std::vector<std::string> scheduleLines(BellTables& t, TDateTime now) {
    FakeClock clock(now);
    BuildSchedule(t, clock);
    std::vector<std::string> lines;
    for (int i = 1; i <= t.SchedCount; ++i) {
        lines.push_back(iso(t.AlarmSched[static_cast<std::size_t>(i)].altime) + " #" +
                        std::to_string(t.AlarmSched[static_cast<std::size_t>(i)].alnumber));
    }
    return lines;
}

// The first `n` moments of one bell's schedule at `now`.
inline std::vector<std::string> firstMoments(const AlRec& b, TDateTime now, std::size_t n,
                                             std::vector<ExRec> exceptions = {}) {
    BellTables t = tablesWith({b}, std::move(exceptions));
    FakeClock clock(now);
    BuildSchedule(t, clock);
    std::vector<std::string> moments;
    // Stops at n moments, or sooner if the schedule holds fewer.
    for (int i = 1; i <= t.SchedCount && moments.size() < n; ++i) {
        moments.push_back(iso(t.AlarmSched[static_cast<std::size_t>(i)].altime));
    }
    return moments;
}

} // namespace tintora::test
