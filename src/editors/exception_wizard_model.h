// SPDX-License-Identifier: GPL-3.0-or-later
// The exception wizard without widgets: its pages' values, page flow, checks and storing
#pragma once

#include "core/messages.h"
#include "core/records.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tintora {

// Appends weekday `daynum` to entry `exnum` of `list`: one more weekday, the list sized to match.
void AddWeekday(ExList& list, std::int32_t daynum, std::int32_t exnum);

// Everything the three pages of the exception wizard show. Times are times of day.
struct ExceptionWizardValues {
    ExTypes kind = ExTypes::xSelect;
    std::string name;
    // "Daily" notebook page.
    TDateTime dailyStart = 0;
    TDateTime dailyEnd = 0;
    // "SelectDates" notebook page: the date list (whole days, in list order) and the time frame.
    std::vector<TDateTime> dates;
    bool allDay = true;
    TDateTime selectStart = 0;
    TDateTime selectEnd = 0;
    // "Weekly" notebook page: Sunday (index 0) to Saturday (index 6).
    std::array<bool, 7> weekdays{};
};

// The exception wizard's pages, numbered as the user sees them and in the order of the dialog's
// stack.
enum class ExceptionWizardPage {
    Kind = 1, // "Exception type"
    Details,  // the notebook page of the chosen kind
    Name,
};

// The warning shown when Finish is pressed with an empty name.
inline constexpr const char* EmptyExceptionNameMessage = "Please enter a name for the exception.";

// Page flow, checks and storing of the exception wizard, without widgets. It edits entry
// `curException` of `work` (or appends one when `newException`) and only on Finish.
class ExceptionWizardModel {
public:
    ExceptionWizardModel(ExList& work, bool newException, std::int32_t curException);

    ExceptionWizardValues values;

    // The details page shows the notebook page of values.kind.
    ExceptionWizardPage page() const { return page_; }
    bool previousEnabled() const { return page_ != ExceptionWizardPage::Kind; }
    std::string nextCaption() const {
        return page_ == ExceptionWizardPage::Name ? "Finish" : "Next >>";
    }
    std::string caption() const { return newException_ ? "Add Exception" : "Edit Exception"; }
    // Whether the two time fields of "SelectDates" take input.
    bool selectTimesEnabled() const { return !values.allDay; }

    // "Next >>" or "Finish". Refusals go to `messages` and leave the page as it is. Returns true
    // when Finish has stored the entry and the wizard should close.
    bool next(Messages& messages);
    void previous();

    // "Add Date" with the calendar's date: kept ascending and without duplicates.
    void addDate(TDateTime calendarDate);
    // "Remove Date" on the list line `index` (0-based); no selection (-1) does nothing.
    void removeDate(int index);
    // A pick on the calendar at the moment `now`. Picking the same date again within 0.432 s
    // counts as a double click and runs "Add Date"; returns true then.
    bool calendarPick(TDateTime date, TDateTime now);

private:
    std::optional<std::string> kindPageRefusal() const;
    void store();

    ExList& work_;
    bool newException_;
    std::int32_t curException_;
    ExceptionWizardPage page_ = ExceptionWizardPage::Kind;
    std::optional<TDateTime> pcal2lastdate;
    TDateTime pcal2seltime = 0;
};

} // namespace tintora
