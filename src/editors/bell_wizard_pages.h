// SPDX-License-Identifier: GPL-3.0-or-later
// What the bell wizard's controls hold, page by page, without widgets
#pragma once

#include "core/records.h"

#include <array>
#include <string>
#include <vector>

namespace tintora {

// The bell wizard's pages, numbered as the user sees them and in the order of the dialog's stack.
enum class BellWizardPage {
    Sound = 1,
    Start,
    Repetition,
    Frequency,
    Monthly,
    Weekly,
    Dates,
    Interval,
    Name,
};

// The radio choices of the bell wizard's pages.
enum class BellEndChoice { Individual, Forever, UntilDate };
enum class MonthlyChoice { FirstDay, LastDay, SpecifiedDays, SpecifiedDaysByWeek };
enum class WeeklyChoice { EveryWeek, BiWeekly, EveryXWeeks };

// What the bell wizard's controls hold, page by page. The dialog copies its widgets into this
// before every step, so the flow and the record builder never touch a widget. Texts of the
// number fields stay texts: the pages refuse what is not a whole number.
struct BellWizardPages {
    // 1. Sound
    std::string soundFile;
    bool repeatSound = false;
    std::string repeatTimeText = "2";
    // 2. Start
    TDateTime startDay = 0;    // whole day chosen on the start calendar
    TDateTime startTime = 0.5; // the start-time field's value; its time of day counts
    // 3. Repetition
    BellEndChoice end = BellEndChoice::Individual;
    TDateTime endDate = 0;   // the "Date:" field's whole value; its date counts
    TDateTime endTime = 0.5; // the "Time:" field's whole value; its time of day counts
    // 4. Frequency
    AlTypes frequency = AlTypes::Daily;
    // 5. Monthly; index 0 is day 1, Sunday and the first week respectively
    MonthlyChoice monthly = MonthlyChoice::FirstDay;
    std::array<bool, 31> monthDays{};
    std::array<bool, 7> monthWeekdays{};
    std::array<bool, 5> monthWeeks{};
    // 6. Weekly; index 0 is Sunday
    std::array<bool, 7> weekdays{};
    WeeklyChoice weekly = WeeklyChoice::EveryWeek;
    std::string weeksText = "3";
    // 7. Selected dates: the list's texts, in the short date format, ascending
    std::vector<std::string> dates;
    // 8. Interval
    std::string intervalText = "1";
    // 9. Name
    std::string name;
};

} // namespace tintora
