// SPDX-License-Identifier: GPL-3.0-or-later
// BuildSchedule over many bells of mixed kinds with 20 exceptions, and over bells whose
// candidates the exceptions mostly refuse. The argument is the number of bells.
#include "core/schedule_builder.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tintora;

// Fixes now at 15 January 2025, 09:17, the day around which the exceptions and the individual
// bells are laid out.
class StillClock final : public Clock {
public:
    TDateTime now() const override { return encodeDate(2025, 1, 15) + encodeTime(9, 17, 0); }
    TDateTime utcNow() const override { return now(); }
};

// Puts a default T in slot 0 before the entries, so oneBased<int>({1, 7}) gives {0, 1, 7}, as the
// one-based lists expect.
template <typename T>
OneBasedList<T> oneBased(std::initializer_list<T> entries) {
    OneBasedList<T> list{T{}};
    list.insert(list.end(), entries);
    return list;
}

// Every kind of bell in turn, with starting dates and times of day spread out.
AlRec mixedBell(int i) {
    AlRec b;
    b.alname = "Bell " + std::to_string(i);
    b.enabled = i % 17 != 0;
    TimeRec& tm = b.tm;
    tm.AlStartDate = encodeDate(2024, 1, 1) + i % 700;
    // Hours 6 + i mod 14 and minutes 7i mod 60: bell 25 rings at 17:55.
    tm.AlTime = encodeTime(6 + i % 14, (i * 7) % 60, 0);
    // Every ninth bell ends on 30 June 2026 at 12:00 and the rest run forever; case 0 below
    // overrides this for its own bells, such as bell 36.
    tm.AlEndType = i % 9 == 0 ? AlarmRepTypes::SDate : AlarmRepTypes::Forever;
    tm.AlEndDate = encodeDate(2026, 6, 30);
    tm.AlEndTime = encodeTime(12, 0, 0);
    // i mod 12 picks the kind; case 0 is an Individual bell whose start falls within 90 days of
    // the clock's day.
    switch (i % 12) {
    case 0:
        tm.AlEndType = AlarmRepTypes::Individual;
        tm.AlStartDate = encodeDate(2025, 1, 15) + i % 90;
        break;
    case 1:
        tm.AlType = AlTypes::Daily;
        tm.AlXDays = 1 + i % 3;
        break;
    case 2:
    case 3:
        tm.AlType = AlTypes::Weekly;
        tm.AlXWeeks = 1 + i % 3;
        tm.AlWeekdayNum = 5;
        tm.AlWeekDays = oneBased<std::int32_t>({2, 3, 4, 5, 6});
        break;
    case 4:
        tm.AlType = AlTypes::Minute;
        tm.AlXMin = 5 + i % 55;
        break;
    case 5:
        tm.AlType = AlTypes::Hourly;
        tm.AlXHours = 1 + i % 6;
        break;
    case 6:
        tm.AlType = AlTypes::Monthly;
        tm.AlMonthType = i % 2 == 0 ? MonthTypes::First : MonthTypes::Last;
        break;
    case 7:
        tm.AlType = AlTypes::Monthly;
        tm.AlMonthType = MonthTypes::MDays;
        tm.AlMonthDayNum = 3;
        tm.AlMonthDays = oneBased<std::int32_t>({1, 15, 31});
        break;
    case 8:
        tm.AlType = AlTypes::Monthly;
        tm.AlMonthType = MonthTypes::MWeekDays;
        tm.AlMWeekDayNum = 2;
        tm.AlMWeekDays = oneBased<std::int32_t>({2, 6});
        tm.AlMWeekDWNum = 2;
        tm.AlMWeekDW = oneBased<std::int32_t>({1, 5});
        break;
    // Ten selected days nine days apart from 10 January 2025, shifted by i mod 5; AlDays begins
    // with slot 0, so it ends with 11 entries for AlDayCount 10.
    case 9: {
        tm.AlType = AlTypes::Select;
        tm.AlDayCount = 10;
        tm.AlDays = {0};
        for (int k = 0; k < 10; ++k) {
            tm.AlDays.push_back(encodeDate(2025, 1, 10) + k * 9 + i % 5);
        }
        break;
    }
    case 10:
        tm.AlType = AlTypes::Annually;
        tm.AlXYears = 1 + i % 2;
        break;
    // Only case 11 reaches the default: a bell every day.
    default:
        tm.AlType = AlTypes::Daily;
        tm.AlXDays = 1;
        break;
    }
    return b;
}

// A selected-days exception of kind xAll over the given days, its day list one-based with slot 0
// first.
ExRec holiday(std::vector<TDateTime> days) {
    ExRec ex;
    ex.ExType = ExTypes::xSelect;
    ex.ExSelType = ExSelTypes::xAll;
    ex.ExDayCnt = static_cast<int>(days.size());
    ex.ExDays = {0};
    ex.ExDays.insert(ex.ExDays.end(), days.begin(), days.end());
    return ex;
}

// A weekend, a lunch break, a morning assembly on listed days and 17 holidays.
ExList twentyExceptions() {
    ExList list;
    list.ExEntry.resize(1);
    ExRec weekend;
    weekend.ExType = ExTypes::xWeekly;
    weekend.ExWeekdayNum = 2;
    weekend.ExWeekDays = oneBased<std::int32_t>({1, 7});
    list.ExEntry.push_back(weekend);
    ExRec lunch;
    lunch.ExType = ExTypes::xDaily;
    lunch.ExTStart = encodeTime(12, 0, 0);
    lunch.ExTEnd = encodeTime(12, 45, 0);
    list.ExEntry.push_back(lunch);
    // Built as a holiday, then narrowed with xBetween to 08:00 to 09:00 on its two days.
    ExRec assembly = holiday({encodeDate(2025, 1, 20), encodeDate(2025, 2, 3)});
    assembly.ExSelType = ExSelTypes::xBetween;
    assembly.ExTStart = encodeTime(8, 0, 0);
    assembly.ExTEnd = encodeTime(9, 0, 0);
    list.ExEntry.push_back(assembly);
    for (int k = 0; k < 17; ++k) {
        // Seventeen single days eleven apart, from 16 January 2025, the day after the clock's day:
        // 16 January, 27 January and so on.
        list.ExEntry.push_back(holiday({encodeDate(2025, 1, 16) + k * 11}));
    }
    // Slot 0 is not counted: 1 + 1 + 1 + 17 entries give ExCnt 20.
    list.ExCnt = static_cast<int>(list.ExEntry.size()) - 1;
    return list;
}

// Holidays covering about three years from NOW, every weekday but Sunday in a weekly
// exception: most candidates of every bell are refused.
ExList refusingExceptions() {
    ExList list;
    list.ExEntry.resize(1);
    ExRec sixDays;
    sixDays.ExType = ExTypes::xWeekly;
    sixDays.ExWeekdayNum = 6;
    sixDays.ExWeekDays = oneBased<std::int32_t>({2, 3, 4, 5, 6, 7});
    list.ExEntry.push_back(sixDays);
    // Nineteen back-to-back runs of 60 days from the clock's day cover 1,140 days, a little over
    // three years.
    for (int k = 0; k < 19; ++k) {
        std::vector<TDateTime> days;
        for (int d = 0; d < 60; ++d) {
            days.push_back(encodeDate(2025, 1, 15) + k * 60 + d);
        }
        list.ExEntry.push_back(holiday(days));
    }
    list.ExCnt = static_cast<int>(list.ExEntry.size()) - 1;
    return list;
}

// Bells occupy slots 1 to bells of a list sized bells + 2, with slot 0 and one spare slot left
// default.
BellTables tablesOf(int bells, ExList exceptions) {
    BellTables t;
    t.AlarmCount = bells;
    t.Alarms.resize(static_cast<std::size_t>(bells) + 2);
    for (int i = 1; i <= bells; ++i) {
        t.Alarms[static_cast<std::size_t>(i)] = mixedBell(i);
    }
    t.gExList = std::move(exceptions);
    return t;
}

void run(benchmark::State& state, ExList exceptions) {
    // The tables are built once, outside the timing, and each iteration runs BuildSchedule on
    // those same tables.
    BellTables tables = tablesOf(static_cast<int>(state.range(0)), std::move(exceptions));
    const StillClock clock;
    for (auto _ : state) {
        BuildSchedule(tables, clock);
        benchmark::DoNotOptimize(tables.SchedCount);
    }
    // SchedCount after the last build becomes the entries counter; the bell count is the N that
    // Complexity() fits the times against.
    state.counters["entries"] = tables.SchedCount;
    state.SetComplexityN(state.range(0));
}

void BM_BuildScheduleMixed(benchmark::State& state) {
    run(state, twentyExceptions());
}
// Range(10, 10000) with multiplier 10 runs 10, 100, 1,000 and 10,000 bells.
BENCHMARK(BM_BuildScheduleMixed)
    ->RangeMultiplier(10)
    ->Range(10, 10000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();

void BM_BuildScheduleMostlyRefused(benchmark::State& state) {
    run(state, refusingExceptions());
}
BENCHMARK(BM_BuildScheduleMostlyRefused)
    ->RangeMultiplier(10)
    ->Range(10, 10000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();

} // namespace

BENCHMARK_MAIN();
