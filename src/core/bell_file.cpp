// SPDX-License-Identifier: GPL-3.0-or-later
// Writing the bell file: its text line by line, replaced atomically on disk
#include "bell_file.h"

#include "bell_file_keys.h"
#include "files.h"
#include "formats.h"

#include <algorithm>
#include <cstring>

namespace tintora {
namespace {

// Element k of a one-based list, or the empty value where the list is shorter than its count.
template <typename T>
T at(const OneBasedList<T>& list, std::int32_t k) {
    // A copy of element k; index 0 is the unused placeholder, and an index past the end gives T{},
    // so a count larger than its list still writes that many entries.
    return k >= 0 && static_cast<std::size_t>(k) < list.size() ? list[static_cast<std::size_t>(k)]
                                                               : T{};
}

template <typename T>
const T& entry(const OneBasedList<T>& list, std::int32_t k) {
    // Like at, but returns a reference; the static empty value stands in for a missing entry so a
    // whole record need not be copied.
    static const T empty{};
    return k >= 0 && static_cast<std::size_t>(k) < list.size() ? list[static_cast<std::size_t>(k)]
                                                               : empty;
}

class BellFileWriter {
public:
    std::string write(const BellTables& t) {
        // A size estimate only: about 640 bytes per bell plus 1024 for the header and exceptions,
        // so 10 bells reserve 7424 bytes; std::max keeps a negative count from turning into a huge
        // size_t.
        out_.reserve(static_cast<std::size_t>(std::max(t.AlarmCount, 0)) * 640 + 1024);
        header(BellFileKey::InfoHeader);
        line(BellFileKey::Version, "1.10");
        line(BellFileKey::allowWake, "1"); // the option is always off
        integer(BellFileKey::gExCnt, t.gExList.ExCnt);
        // Entries are numbered from 1 in their headers, matching the reader's search for "[gExcept
        // j]".
        for (std::int32_t j = 1; j <= t.gExList.ExCnt; ++j) {
            exception(j, entry(t.gExList.ExEntry, j));
        }
        integer(BellFileKey::AlarmCount, t.AlarmCount);
        for (std::int32_t n = 1; n <= t.AlarmCount; ++n) {
            bell(n, entry(t.Alarms, n));
        }
        // The buffer is moved out, so a writer serves one call; BellFileText makes a fresh one
        // each time.
        return std::move(out_);
    }

private:
    void header(const std::string& text) {
        out_ += text;
        out_ += "\r\n";
    }

    void line(std::string_view key, std::string_view value) {
        out_ += key;
        out_ += '=';
        out_ += value;
        out_ += "\r\n";
    }

    // A line break inside a text would split its line and shift every later value.
    void string(std::string_view key, const std::string& value) {
        std::string flat = value;
        for (char& c : flat) {
            if (c == '\r' || c == '\n') {
                c = ' ';
            }
        }
        line(key, flat);
    }

    void integer(std::string_view key, std::int32_t value) { line(key, std::to_string(value)); }

    template <typename E>
    void ordinal(std::string_view key, E value) {
        integer(key, static_cast<std::int32_t>(value));
    }

    // True is written as "0" and false as "1"; readBool reads back only "0" as true.
    void boolean(std::string_view key, bool value) { line(key, value ? "0" : "1"); }
    void time(std::string_view key, TDateTime value) { line(key, timeToStr(timeOf(value))); }
    void date(std::string_view key, TDateTime value) { line(key, dateToStr(dateOf(value))); }

    // Writes count entries joined by commas: count 3 with entries 1, 3 and 5 gives "1,3,5"; count
    // 0 gives an empty value.
    void numbers(std::string_view key, const OneBasedList<std::int32_t>& list, std::int32_t count) {
        std::string value;
        for (std::int32_t k = 1; k <= count; ++k) {
            if (k > 1) {
                value += ',';
            }
            value += std::to_string(at(list, k));
        }
        line(key, value);
    }

    // indexed("AlDays", 2) gives "AlDays(2)".
    static std::string indexed(const char* key, std::int32_t k) {
        return std::string(key) + "(" + std::to_string(k) + ")";
    }

    // Which lines follow the name depends on the kind, in the same order readException expects
    // them; a daily exception has only its start and end times.
    void exception(std::int32_t j, const ExRec& e) {
        header(BellFileKey::ExceptionHeader + std::to_string(j) + "]");
        ordinal(BellFileKey::ExType, e.ExType);
        string(BellFileKey::ExName, e.ExName);
        switch (e.ExType) {
        case ExTypes::xDaily:
            time(BellFileKey::ExTStart, e.ExTStart);
            time(BellFileKey::ExTEnd, e.ExTEnd);
            break;
        case ExTypes::xSelect:
            integer(BellFileKey::ExDayCnt, e.ExDayCnt);
            for (std::int32_t k = 1; k <= e.ExDayCnt; ++k) {
                // Each selected day gets its own indexed line, "ExDays(1)" onward, with at()
                // giving T{} where the list is short.
                date(indexed(BellFileKey::ExDays, k), at(e.ExDays, k));
            }
            ordinal(BellFileKey::ExSelType, e.ExSelType);
            // Start and end times are written only for a between-style selection, as the reader
            // reads them only then.
            if (e.ExSelType == ExSelTypes::xBetween) {
                time(BellFileKey::ExTStart, e.ExTStart);
                time(BellFileKey::ExTEnd, e.ExTEnd);
            }
            break;
        case ExTypes::xWeekly:
            integer(BellFileKey::ExWeekdayNum, e.ExWeekdayNum);
            for (std::int32_t k = 1; k <= e.ExWeekdayNum; ++k) {
                integer(indexed(BellFileKey::ExWeekDays, k), at(e.ExWeekDays, k));
            }
            break;
        default: // an unknown kind has no further lines
            break;
        }
    }

    // Each line's place must match readBell's order, since the reader takes values by position,
    // not by key.
    void bell(std::int32_t n, const AlRec& a) {
        const TimeRec& tm = a.tm;
        header(BellFileKey::BellHeader + std::to_string(n) + "]");
        string(BellFileKey::AlName, a.alname);
        boolean(BellFileKey::enabled, a.enabled);
        ordinal(BellFileKey::AlType, tm.AlType);
        time(BellFileKey::AlTime, tm.AlTime);
        date(BellFileKey::AlStartDate, tm.AlStartDate);
        ordinal(BellFileKey::AlEndType, tm.AlEndType);
        integer(BellFileKey::AlXTimes, tm.AlXTimes);
        date(BellFileKey::AlEndDate, tm.AlEndDate);
        time(BellFileKey::AlEndTime, tm.AlEndTime);
        integer(BellFileKey::AlWeekdaynum, tm.AlWeekdayNum);
        // The weekday list is written with AlWeekdayNum entries, the count written on the line
        // before it.
        numbers(BellFileKey::AlWeekdays, tm.AlWeekDays, tm.AlWeekdayNum);
        integer(BellFileKey::AlMDay, tm.AlMday);
        integer(BellFileKey::AlDayCount, tm.AlDayCount);
        integer(BellFileKey::AlXMin, tm.AlXMin);
        integer(BellFileKey::AlXHours, tm.AlXHours);
        integer(BellFileKey::AlXDays, tm.AlXDays);
        integer(BellFileKey::AlXYears, tm.AlXYears);
        integer(BellFileKey::AlXWeeks, tm.AlXWeeks);
        ordinal(BellFileKey::AlMType, tm.AlMonthType);
        integer(BellFileKey::AlMonthdaynum, tm.AlMonthDayNum);
        numbers(BellFileKey::AlMonthDays, tm.AlMonthDays, tm.AlMonthDayNum);
        integer(BellFileKey::AlMWeekdaynum, tm.AlMWeekDayNum);
        numbers(BellFileKey::AlMWeekdays, tm.AlMWeekDays, tm.AlMWeekDayNum);
        integer(BellFileKey::AlMWeekDWNum, tm.AlMWeekDWNum);
        numbers(BellFileKey::AlMWeekDW, tm.AlMWeekDW, tm.AlMWeekDWNum);
        // The dated days go in their own section after the bell's fields; the reader finds it by
        // this header before reading AlDayCount dates.
        header(BellFileKey::BellDaysHeader);
        for (std::int32_t k = 1; k <= tm.AlDayCount; ++k) {
            date(indexed(BellFileKey::AlDays, k), at(tm.AlDays, k));
        }
        header(BellFileKey::SoundHeader);
        string(BellFileKey::wavfile, a.mu.wavfile);
        ordinal(BellFileKey::wavtype, a.mu.wavtype);
        integer(BellFileKey::reptimes, a.mu.reptimes);
    }

    std::string out_;
};

} // namespace

// Builds the whole text in memory; nothing touches the disk here.
std::string BellFileText(const BellTables& tables) {
    return BellFileWriter().write(tables);
}

int WriteBellFile(const std::string& path, const BellTables& tables, Messages& messages) {
    // Any errno from the atomic replace becomes -2; the old file is then left as it was.
    const int error = replaceFileAtomically(path, BellFileText(tables));
    if (error != 0) {
        // Names the file it could not write, where older versions named another.
        messages.warning("Warning: Unable to open " + path + ":" + std::strerror(error));
        return -2;
    }
    return 0;
}

} // namespace tintora
