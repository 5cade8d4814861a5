// SPDX-License-Identifier: GPL-3.0-or-later
// The bell model: bell, exception and schedule records and the tables that hold them
#pragma once

#include "tdatetime.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tintora {

// Enumerations are one byte and keep their ordinals: the bell file stores them as numbers.
enum class AlTypes : std::uint8_t { Daily, Weekly, Monthly, Select, Minute, Hourly, Annually };
enum class AlarmRepTypes : std::uint8_t { Individual, Forever, XTimes, SDate };
enum class MonthTypes : std::uint8_t { First, Last, MDays, MWeekDays };
enum class ExTypes : std::uint8_t { xDaily, xSelect, xWeekly };
enum class ExSelTypes : std::uint8_t { xAll, xBetween };
enum class SndTypes : std::uint8_t { Once, RepeatM };

// Lists inside records are used from index 1: element 0 exists, holds 0 and is never read, and
// the count field in front of the list says how many elements are valid.
template <typename T>
using OneBasedList = std::vector<T>;

struct SndRec {
    std::string wavfile;
    SndTypes wavtype = SndTypes::Once;
    std::int32_t reptimes = 0;

    bool operator==(const SndRec&) const = default;
};

struct TimeRec {
    AlTypes AlType = AlTypes::Daily;
    TDateTime AlTime = 0;
    std::int32_t AlMday = 0;
    std::int32_t AlDayCount = 0;
    std::int32_t AlWeekdayNum = 0;
    OneBasedList<std::int32_t> AlWeekDays;
    OneBasedList<TDateTime> AlDays;
    TDateTime AlStartDate = 0;
    AlarmRepTypes AlEndType = AlarmRepTypes::Individual;
    std::int32_t AlXTimes = 0;
    TDateTime AlEndDate = 0;
    TDateTime AlEndTime = 0;
    std::int32_t AlXMin = 0;
    std::int32_t AlXHours = 0;
    std::int32_t AlXDays = 0;
    std::int32_t AlXYears = 0;
    std::int32_t AlXWeeks = 0;
    MonthTypes AlMonthType = MonthTypes::First;
    std::int32_t AlMonthDayNum = 0;
    OneBasedList<std::int32_t> AlMonthDays;
    std::int32_t AlMWeekDayNum = 0;
    OneBasedList<std::int32_t> AlMWeekDays;
    std::int32_t AlMWeekDWNum = 0;
    OneBasedList<std::int32_t> AlMWeekDW;

    bool operator==(const TimeRec&) const = default;
};

struct ExRec {
    ExTypes ExType = ExTypes::xDaily;
    std::string ExName;
    TDateTime ExTStart = 0;
    TDateTime ExTEnd = 0;
    ExSelTypes ExSelType = ExSelTypes::xAll;
    std::int32_t ExDayCnt = 0;
    OneBasedList<TDateTime> ExDays;
    std::int32_t ExWeekdayNum = 0;
    OneBasedList<std::int32_t> ExWeekDays;

    bool operator==(const ExRec&) const = default;
};

struct ExList {
    OneBasedList<ExRec> ExEntry;
    std::int32_t ExCnt = 0;

    bool operator==(const ExList&) const = default;
};

struct AlRec {
    std::string alname;
    bool enabled = false;
    TimeRec tm;
    SndRec mu;

    bool operator==(const AlRec&) const = default;
};

struct AlarmSchedT {
    std::int32_t alnumber = 0;
    TDateTime altime = 0;
};

// The process-wide tables, in one object that the windows share.
struct BellTables {
    OneBasedList<AlRec> Alarms; // bell n is element n; elements past the last bell are empty
    std::int32_t AlarmCount = 0;
    ExList gExList;
    std::vector<AlarmSchedT> AlarmSched; // entries 1..SchedCount
    std::int32_t SchedCount = 0;
    double FileVersion = 0;

    // Removes bell n (1..AlarmCount): later bells move down one place, the element after the
    // new last bell is emptied.
    void deleteBell(std::int32_t n);
    // Makes room for a bell in element AlarmCount + 1: the array gets AlarmCount + 2 elements.
    void growForNewBell();
};

} // namespace tintora
