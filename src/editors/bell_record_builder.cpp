// SPDX-License-Identifier: GPL-3.0-or-later
// Loads a bell into the wizard's pages and stores the pages back into a bell record
#include "bell_record_builder.h"

#include "core/formats.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace tintora {

namespace {

// Lists are one-based, with slot 0 unused. With count 2 and size 3, appending 5 gives count 3,
// size 4 and list[3] = 5; any old elements past the new last slot are dropped by the resize.
void append(std::int32_t& count, OneBasedList<std::int32_t>& list, std::int32_t number) {
    count += 1;
    list.resize(static_cast<std::size_t>(count) + 1);
    list[static_cast<std::size_t>(count)] = number;
}

// Entries 1..count of a list, never past its end (a hand-edited file may disagree).
template <typename T, typename Visit>
void forEachEntry(std::int32_t count, const OneBasedList<T>& list, Visit visit) {
    // The count is clamped at 0 and at the list's last index: a count of 5 over a list of size 3
    // visits entries 1 and 2, and a negative count visits none.
    const std::size_t last = std::min<std::size_t>(static_cast<std::size_t>(std::max(count, 0)),
                                                   list.empty() ? 0 : list.size() - 1);
    for (std::size_t k = 1; k <= last; ++k) {
        visit(list[k]);
    }
}

template <std::size_t N>
void tick(std::array<bool, N>& boxes, std::int32_t number) {
    if (number >= 1 && static_cast<std::size_t>(number) <= N) {
        boxes[static_cast<std::size_t>(number) - 1] = true;
    }
}

// Only the fields of the bell's own kind are read; every other page keeps the defaults the caller
// started from.
void loadKind(const TimeRec& tm, BellWizardPages& pages) {
    pages.frequency = tm.AlType;
    switch (tm.AlType) {
    case AlTypes::Daily:
        pages.intervalText = std::to_string(tm.AlXDays);
        break;
    case AlTypes::Minute:
        pages.intervalText = std::to_string(tm.AlXMin);
        break;
    case AlTypes::Hourly:
        pages.intervalText = std::to_string(tm.AlXHours);
        break;
    case AlTypes::Annually:
        pages.intervalText = std::to_string(tm.AlXYears);
        break;
    case AlTypes::Weekly:
        forEachEntry(tm.AlWeekdayNum, tm.AlWeekDays,
                     [&](std::int32_t day) { tick(pages.weekdays, day); });
        // Any count other than 1 or 2, zero or a negative one included, is shown as "every X
        // weeks" with that number as its text.
        if (tm.AlXWeeks == 1) {
            pages.weekly = WeeklyChoice::EveryWeek;
        } else if (tm.AlXWeeks == 2) {
            pages.weekly = WeeklyChoice::BiWeekly;
        } else {
            pages.weekly = WeeklyChoice::EveryXWeeks;
            pages.weeksText = std::to_string(tm.AlXWeeks);
        }
        break;
    case AlTypes::Monthly:
        switch (tm.AlMonthType) {
        case MonthTypes::First:
            pages.monthly = MonthlyChoice::FirstDay;
            break;
        case MonthTypes::Last:
            pages.monthly = MonthlyChoice::LastDay;
            break;
        case MonthTypes::MDays:
            pages.monthly = MonthlyChoice::SpecifiedDays;
            forEachEntry(tm.AlMonthDayNum, tm.AlMonthDays,
                         [&](std::int32_t day) { tick(pages.monthDays, day); });
            break;
        case MonthTypes::MWeekDays:
            pages.monthly = MonthlyChoice::SpecifiedDaysByWeek;
            forEachEntry(tm.AlMWeekDayNum, tm.AlMWeekDays,
                         [&](std::int32_t day) { tick(pages.monthWeekdays, day); });
            forEachEntry(tm.AlMWeekDWNum, tm.AlMWeekDW,
                         [&](std::int32_t week) { tick(pages.monthWeeks, week); });
            break;
        }
        break;
    case AlTypes::Select:
        // The time of day is dropped and each date is kept as short-date text, in stored order,
        // past dates included.
        forEachEntry(tm.AlDayCount, tm.AlDays,
                     [&](TDateTime day) { pages.dates.push_back(dateToStr(dateOf(day))); });
        break;
    }
}

// The kind and its numbers come from the flow rather than from the page texts. Each list count is
// reset to 0 before the appends, and because each append resizes to count + 1, storing an edited
// bell replaces its old list instead of adding to it.
void storeKind(TimeRec& tm, const BellWizardPages& pages, const BellWizardFlow& flow) {
    tm.AlType = flow.kind();
    switch (flow.kind()) {
    case AlTypes::Daily:
        tm.AlXDays = flow.interval();
        break;
    case AlTypes::Minute:
        tm.AlXMin = flow.interval();
        break;
    case AlTypes::Hourly:
        tm.AlXHours = flow.interval();
        break;
    case AlTypes::Annually:
        tm.AlXYears = flow.interval();
        break;
    case AlTypes::Weekly:
        tm.AlWeekdayNum = 0;
        for (std::int32_t day = 1; day <= 7; ++day) {
            if (pages.weekdays[static_cast<std::size_t>(day) - 1]) {
                AddWeekday(tm, day);
            }
        }
        // For "every X weeks" the number comes from flow.everyXWeeks(), not from weeksText.
        tm.AlXWeeks = pages.weekly == WeeklyChoice::EveryWeek  ? 1
                      : pages.weekly == WeeklyChoice::BiWeekly ? 2
                                                               : flow.everyXWeeks();
        break;
    case AlTypes::Monthly:
        switch (pages.monthly) {
        case MonthlyChoice::SpecifiedDaysByWeek:
            tm.AlMonthType = MonthTypes::MWeekDays;
            tm.AlMWeekDayNum = 0;
            tm.AlMWeekDWNum = 0;
            for (std::int32_t day = 1; day <= 7; ++day) {
                if (pages.monthWeekdays[static_cast<std::size_t>(day) - 1]) {
                    AddMWeekday(tm, day);
                }
            }
            for (std::int32_t week = 1; week <= 5; ++week) {
                if (pages.monthWeeks[static_cast<std::size_t>(week) - 1]) {
                    AddMWeek(tm, week);
                }
            }
            break;
        case MonthlyChoice::SpecifiedDays:
            tm.AlMonthDayNum = 0;
            tm.AlMonthType = MonthTypes::MDays;
            for (std::int32_t day = 1; day <= 31; ++day) {
                if (pages.monthDays[static_cast<std::size_t>(day) - 1]) {
                    AddMonthDay(tm, day);
                }
            }
            break;
        case MonthlyChoice::FirstDay:
            tm.AlMonthType = MonthTypes::First;
            break;
        case MonthlyChoice::LastDay:
            tm.AlMonthType = MonthTypes::Last;
            break;
        }
        break;
    case AlTypes::Select:
        // The list is rebuilt from nothing, with one more slot than there are dates, because slot
        // 0 stays unused.
        tm.AlDays.assign(pages.dates.size() + 1, 0);
        tm.AlDayCount = static_cast<std::int32_t>(pages.dates.size());
        for (std::size_t i = 0; i < pages.dates.size(); ++i) {
            // The list holds only texts made in the short date format.
            tm.AlDays[i + 1] = strToDate(pages.dates[i]).value_or(0);
        }
        break;
    }
}

} // namespace

void AddWeekday(TimeRec& tm, std::int32_t weekday) {
    append(tm.AlWeekdayNum, tm.AlWeekDays, weekday);
}

void AddMonthDay(TimeRec& tm, std::int32_t day) {
    append(tm.AlMonthDayNum, tm.AlMonthDays, day);
}

void AddMWeekday(TimeRec& tm, std::int32_t weekday) {
    append(tm.AlMWeekDayNum, tm.AlMWeekDays, weekday);
}

void AddMWeek(TimeRec& tm, std::int32_t week) {
    append(tm.AlMWeekDWNum, tm.AlMWeekDW, week);
}

BellWizardPages NewBellPages(TDateTime today) {
    BellWizardPages pages;
    pages.startDay = dateOf(today);
    pages.endDate = dateOf(today) + 2;
    return pages;
}

// Starting from the new-bell pages gives the defaults to every field the bell does not set; the
// start day is then overwritten.
BellWizardPages LoadBellPages(const AlRec& bell, TDateTime today, bool withName) {
    BellWizardPages pages = NewBellPages(today);
    pages.soundFile = bell.mu.wavfile;
    // Any sound type other than Once counts as repeating.
    if (bell.mu.wavtype != SndTypes::Once) {
        pages.repeatSound = true;
        pages.repeatTimeText = std::to_string(bell.mu.reptimes);
    }
    pages.startDay = bell.tm.AlStartDate;
    pages.startTime = bell.tm.AlTime;
    if (withName) {
        pages.name = bell.alname;
    }
    switch (bell.tm.AlEndType) {
    case AlarmRepTypes::Individual:
        pages.end = BellEndChoice::Individual;
        break;
    case AlarmRepTypes::Forever:
        pages.end = BellEndChoice::Forever;
        break;
    // XTimes is shown as "until date", so storing the bell back writes SDate.
    case AlarmRepTypes::XTimes:
    case AlarmRepTypes::SDate:
        pages.end = BellEndChoice::UntilDate;
        pages.endDate = bell.tm.AlEndDate;
        pages.endTime = bell.tm.AlEndTime;
        break;
    }
    loadKind(bell.tm, pages);
    return pages;
}

BellWizardPages LoadBellForWizard(const BellTables& tables, BellEdit& edit, TDateTime today) {
    // at() throws when CurAlarm is past the end of Alarms; runBellWizard checks the index before
    // the dialog is built.
    const auto& bell = tables.Alarms.at(static_cast<std::size_t>(edit.CurAlarm));
    BellWizardPages pages = LoadBellPages(bell, today, !edit.DupAlarm);
    // A duplicate is loaded without its name and then takes the next free slot.
    if (edit.DupAlarm) {
        edit.NewAlarm = true;
        edit.CurAlarm = tables.AlarmCount + 1;
    }
    return pages;
}

AlRec StoredBell(const BellTables& tables, BellEdit& edit, const BellWizardPages& pages,
                 const BellWizardFlow& flow) {
    // Both flags count as new here, so a duplicate starts from an empty record even if NewAlarm
    // were not set.
    const bool newBell = edit.NewAlarm || edit.DupAlarm;
    AlRec bell;
    if (newBell) {
        edit.CurAlarm = tables.AlarmCount + 1;
        bell.enabled = true;
    } else {
        // An edit starts from the stored record, so fields the pages do not cover keep their
        // values.
        bell = tables.Alarms.at(static_cast<std::size_t>(edit.CurAlarm));
    }
    bell.alname = pages.name;
    bell.tm.AlTime = timeOf(pages.startTime);
    bell.tm.AlStartDate = dateOf(pages.startDay);
    switch (pages.end) {
    case BellEndChoice::Individual:
        bell.tm.AlEndType = AlarmRepTypes::Individual;
        break;
    case BellEndChoice::Forever:
        bell.tm.AlEndType = AlarmRepTypes::Forever;
        break;
    case BellEndChoice::UntilDate:
        bell.tm.AlEndType = AlarmRepTypes::SDate;
        bell.tm.AlEndDate = pages.endDate;
        bell.tm.AlEndTime = pages.endTime;
        break;
    }
    // An individual bell skips storeKind, so its kind fields keep the values of the record it
    // started from.
    if (pages.end != BellEndChoice::Individual) {
        storeKind(bell.tm, pages, flow);
    }
    bell.mu.wavfile = pages.soundFile;
    bell.mu.wavtype = pages.repeatSound ? SndTypes::RepeatM : SndTypes::Once;
    // The repeat count is written only when repeating; otherwise the record's previous count
    // stays.
    if (pages.repeatSound) {
        bell.mu.reptimes = flow.repeatTime();
    }
    return bell;
}

} // namespace tintora
