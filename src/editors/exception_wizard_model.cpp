// SPDX-License-Identifier: GPL-3.0-or-later
// The exception wizard without widgets: page flow, checks and storing the entry
#include "exception_wizard_model.h"

#include "exception_list_lines.h"

#include <algorithm>
#include <cstddef>

namespace tintora {

namespace {

constexpr ExTypes AllKinds[] = {ExTypes::xDaily, ExTypes::xSelect, ExTypes::xWeekly};

// Two picks of the same date closer than this (in days, 0.432 s) make a double click.
constexpr TDateTime DoublePickWindow = 5e-6;

// Compares only the time-of-day parts in whole milliseconds, so any date part is ignored and equal
// times pass; for example, start 13:00 with end 11:00 gives true.
bool endBeforeStart(TDateTime start, TDateTime end) {
    return toMillis(timeOf(end)) < toMillis(timeOf(start));
}

// True while the name still equals the stock name of any kind, so a name the user has not typed
// may follow the chosen kind.
bool isDefaultNameOfAnyKind(const std::string& name) {
    return std::any_of(std::begin(AllKinds), std::end(AllKinds),
                       [&](ExTypes kind) { return name == ExceptionKindName(kind); });
}

// Positions are ints and the lists are vectors; a negative position becomes a very large index,
// which at() rejects by throwing.
std::size_t slot(std::int32_t position) {
    return static_cast<std::size_t>(position);
}

} // namespace

// Weekday lists are 1-based with slot 0 unused: raising the count from 2 to 3 resizes the vector
// to 4 and writes the day to [3]. A missing entry exnum makes at() throw std::out_of_range.
void AddWeekday(ExList& list, std::int32_t daynum, std::int32_t exnum) {
    ExRec& entry = list.ExEntry.at(slot(exnum));
    ++entry.ExWeekdayNum;
    entry.ExWeekDays.resize(slot(entry.ExWeekdayNum) + 1);
    entry.ExWeekDays[slot(entry.ExWeekdayNum)] = daynum;
}

ExceptionWizardModel::ExceptionWizardModel(ExList& work, bool newException,
                                           std::int32_t curException)
    : work_(work)
    , newException_(newException)
    , curException_(curException) {
    // Both time pairs start at 11:00 to 13:00, for a new entry and for whichever kind an edited
    // entry is not.
    values.dailyStart = values.selectStart = encodeTime(11, 0, 0);
    values.dailyEnd = values.selectEnd = encodeTime(13, 0, 0);
    if (newException_) {
        return;
    }
    // Editing needs entry curException to exist in ExEntry, or at() throws.
    const ExRec& e = work_.ExEntry.at(slot(curException_));
    values.kind = e.ExType;
    switch (e.ExType) {
    case ExTypes::xDaily:
        values.dailyStart = e.ExTStart;
        values.dailyEnd = e.ExTEnd;
        break;
    case ExTypes::xSelect:
        // ExDays is read from slot 1 up to ExDayCnt or the vector's end, whichever comes first,
        // and each stored day is cut to its whole date.
        for (std::int32_t k = 1; k <= e.ExDayCnt && slot(k) < e.ExDays.size(); ++k) {
            values.dates.push_back(dateOf(e.ExDays[slot(k)]));
        }
        // Only the Between frame loads times; with All the select times keep their defaults.
        values.allDay = e.ExSelType == ExSelTypes::xAll;
        if (!values.allDay) {
            values.selectStart = e.ExTStart;
            values.selectEnd = e.ExTEnd;
        }
        break;
    case ExTypes::xWeekly:
        for (std::int32_t k = 1; k <= e.ExWeekdayNum && slot(k) < e.ExWeekDays.size(); ++k) {
            const std::int32_t day = e.ExWeekDays[slot(k)];
            // Stored days outside 1..7 are skipped; day 1 ticks weekdays[0].
            if (day >= 1 && day <= 7) {
                values.weekdays[slot(day - 1)] = true;
            }
        }
        break;
    }
    // An entry without a name shows its kind's stock name.
    values.name = e.ExName.empty() ? ExceptionKindName(e.ExType) : e.ExName;
}

bool ExceptionWizardModel::next(Messages& messages) {
    switch (page_) {
    case ExceptionWizardPage::Kind:
        // An empty or stock name is replaced by the chosen kind's stock name, so a stock name
        // follows a change of kind while a typed name stays.
        if (values.name.empty() || isDefaultNameOfAnyKind(values.name)) {
            values.name = ExceptionKindName(values.kind);
        }
        page_ = ExceptionWizardPage::Details;
        return false;
    case ExceptionWizardPage::Details:
        // A refusal keeps the details page and returns false.
        if (const auto refusal = kindPageRefusal()) {
            messages.warning(*refusal);
            return false;
        }
        page_ = ExceptionWizardPage::Name;
        return false;
    case ExceptionWizardPage::Name:
        // Only the name page falls through to the name check and store().
        break;
    }
    if (values.name.empty()) {
        messages.warning(EmptyExceptionNameMessage);
        return false;
    }
    // The working list changes only here, so Cancel at any earlier point leaves it untouched.
    store();
    return true;
}

void ExceptionWizardModel::previous() {
    switch (page_) {
    case ExceptionWizardPage::Kind:
        break;
    case ExceptionWizardPage::Details:
        page_ = ExceptionWizardPage::Kind;
        break;
    case ExceptionWizardPage::Name:
        page_ = ExceptionWizardPage::Details;
        break;
    }
}

// Returns the first problem with the chosen kind's values, or nullopt; values of the other kinds
// are not checked.
std::optional<std::string> ExceptionWizardModel::kindPageRefusal() const {
    switch (values.kind) {
    case ExTypes::xSelect:
        if (values.dates.empty()) {
            return "Please select at least one date to exclude";
        }
        if (!values.allDay && endBeforeStart(values.selectStart, values.selectEnd)) {
            return "Warning: End time is before start time";
        }
        break;
    case ExTypes::xDaily:
        if (endBeforeStart(values.dailyStart, values.dailyEnd)) {
            return "Warning: End time is before start time";
        }
        break;
    case ExTypes::xWeekly:
        if (std::none_of(values.weekdays.begin(), values.weekdays.end(),
                         [](bool ticked) { return ticked; })) {
            return "Warning: No days of week selected. Please select at least one day of the "
                   "week.";
        }
        break;
    }
    return std::nullopt;
}

void ExceptionWizardModel::store() {
    std::int32_t k = curException_;
    if (newException_) {
        ++work_.ExCnt;
        // ExCnt counts from 1, so the new entry's slot equals the new count: ExCnt 3 becomes 4 and
        // the entry goes to [4].
        k = work_.ExCnt;
        // A new entry starts empty even where a longer array still holds an old one.
        work_.ExEntry.resize(std::max(work_.ExEntry.size(), slot(k) + 1));
        work_.ExEntry[slot(k)] = ExRec{};
    }
    ExRec& e = work_.ExEntry.at(slot(k));
    e.ExName = values.name;
    e.ExType = values.kind;
    switch (values.kind) {
    case ExTypes::xSelect:
        e.ExDayCnt = static_cast<std::int32_t>(values.dates.size());
        // Slot 0 holds a placeholder 0 so the dates fill slots 1..n, the layout the constructor
        // reads back.
        e.ExDays.assign(1, 0);
        e.ExDays.insert(e.ExDays.end(), values.dates.begin(), values.dates.end());
        // With All, the entry's earlier start and end times are left as they were.
        if (values.allDay) {
            e.ExSelType = ExSelTypes::xAll;
        } else {
            e.ExSelType = ExSelTypes::xBetween;
            e.ExTStart = values.selectStart;
            e.ExTEnd = values.selectEnd;
        }
        break;
    case ExTypes::xDaily:
        e.ExTStart = values.dailyStart;
        e.ExTEnd = values.dailyEnd;
        break;
    case ExTypes::xWeekly:
        // Resetting the count makes AddWeekday rebuild the list from slot 1, ticked days in order
        // from day 1 to day 7.
        e.ExWeekdayNum = 0;
        for (std::int32_t day = 1; day <= 7; ++day) {
            if (values.weekdays[slot(day - 1)]) {
                AddWeekday(work_, day, k);
            }
        }
        break;
    }
}

void ExceptionWizardModel::addDate(TDateTime calendarDate) {
    const TDateTime day = dateOf(calendarDate);
    // Scans the list in order: an equal date returns with no change, the first later date gets the
    // new one inserted before it, else it goes at the end; [1, 5] plus 3 gives [1, 3, 5].
    for (auto it = values.dates.begin(); it != values.dates.end(); ++it) {
        if (*it == day) {
            return;
        }
        if (*it > day) {
            values.dates.insert(it, day);
            return;
        }
    }
    values.dates.push_back(day);
}

void ExceptionWizardModel::removeDate(int index) {
    // Negative indexes, including -1 for no selection, and indexes past the end are ignored.
    if (index >= 0 && slot(index) < values.dates.size()) {
        values.dates.erase(values.dates.begin() + index);
    }
}

bool ExceptionWizardModel::calendarPick(TDateTime date, TDateTime now) {
    // A double pick needs the same whole date as the last pick and a moment no earlier than it and
    // less than DoublePickWindow after it; on the first pick pcal2lastdate is empty, so it never
    // counts.
    const bool doublePick = pcal2lastdate == dateOf(date) && now >= pcal2seltime &&
                            now - pcal2seltime < DoublePickWindow;
    // Every pick, double or not, becomes the new reference, so a third quick pick of the same date
    // counts again.
    pcal2lastdate = dateOf(date);
    pcal2seltime = now;
    if (doublePick) {
        addDate(date);
    }
    return doublePick;
}

} // namespace tintora
