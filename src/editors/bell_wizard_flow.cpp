// SPDX-License-Identifier: GPL-3.0-or-later
// The bell wizard's page flow: Next and Previous, and each page's checks before moving on
#include "bell_wizard_flow.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>

namespace tintora {

namespace {

const std::string NoFileMessage = "Please select a file to play.";
const std::string PastStartMessage = "Date/Time occurs in the past. Please reschedule.";
const std::string EndBeforeStartMessage =
    "Repeat end date is before start of alarm.  Please update repeat end date.";
const std::string NoWeekdayMessage =
    "Warning: No days of week selected. Please select at least one day of the week.";
const std::string NoDayMessage = "Warning: No days selected. Please select at least one day.";
const std::string WeeksNotWholeMessage = "Invalid number of weeks for repeat";
const std::string WeeksRangeMessage = "Number of weeks must be 3 to 52";
const std::string IntervalNotWholeMessage = "Invalid value for repeat number";
const std::string IntervalAboveMaximumMessage =
    "Repeat value is greater than maximum allowed value";
const std::string NoNameMessage = "Please enter a name for the bell";
const std::string NameTakenMessage =
    "A bell already exists under the same.  Please rename the bell.";

constexpr std::int32_t MinRepeatTime = 2;
constexpr std::int32_t MaxRepeatTime = 1000;
constexpr std::int32_t MinWeeks = 3;
constexpr std::int32_t MaxWeeks = 52;

template <std::size_t N>
bool anyTicked(const std::array<bool, N>& boxes) {
    return std::any_of(boxes.begin(), boxes.end(), [](bool ticked) { return ticked; });
}

} // namespace

std::optional<std::int32_t> parseWholeNumber(const std::string& text) {
    auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return std::nullopt;
    }
    auto last = text.find_last_not_of(" \t");
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    if (*begin == '+') {
        ++begin;
        if (begin == end || !std::isdigit(static_cast<unsigned char>(*begin))) {
            return std::nullopt;
        }
    }
    std::int32_t value = 0;
    auto [stop, error] = std::from_chars(begin, end, value);
    if (error != std::errc{} || stop != end) {
        return std::nullopt;
    }
    return value;
}

std::optional<IntervalPage> intervalPageFor(AlTypes kind) {
    switch (kind) {
    case AlTypes::Minute:
        return IntervalPage{"Enter the number of minutes for the alarm interval:",
                            "Repeat bell every X minutes (1-7200)", 7200};
    case AlTypes::Hourly:
        return IntervalPage{"Enter how often to repeat the hourly alarm:",
                            "Repeat bell every X hours (1-1000)", 1000};
    case AlTypes::Daily:
        return IntervalPage{
            "Enter how often to repeat the daily alarm:", "Repeat bell every X days (1-365)", 365};
    case AlTypes::Annually:
        return IntervalPage{
            "Enter how often to repeat the annual alarm:", "Repeat bell every X years (1-20)", 20};
    case AlTypes::Weekly:
    case AlTypes::Monthly:
    case AlTypes::Select:
        break;
    }
    return std::nullopt;
}

BellWizardFlow::BellWizardFlow(const BellTables& tables, const BellEdit& edit, const Clock& clock,
                               Messages& messages)
    : tables_(tables)
    , edit_(edit)
    , clock_(clock)
    , messages_(messages) {}

BellWizardFlow::Step BellWizardFlow::next(const BellWizardPages& pages) {
    const int shown = page_;
    bool passed = true;
    switch (shown) {
    case 1:
        passed = checkSound(pages);
        break;
    case 2:
        passed = checkStart(pages);
        break;
    case 3:
        passed = checkRepetition(pages);
        break;
    case 4:
        leaveFrequency(pages);
        break;
    case 5:
        passed = checkMonthly(pages);
        break;
    case 6:
        passed = checkWeekly(pages);
        break;
    case 7:
        passed = checkDates(pages);
        break;
    case 8:
        passed = checkInterval(pages);
        break;
    default:
        return checkName(pages) ? Step::Finish : Step::Stayed;
    }
    return passed ? Step::Moved : Step::Stayed;
}

void BellWizardFlow::previous(const BellWizardPages& pages) {
    nextCaption_ = NextCaption;
    switch (page_) {
    case 1:
        return;
    case 2:
    case 3:
    case 4:
        page_ -= 1;
        return;
    case 5:
    case 6:
    case 7:
    case 8:
        page_ = 4;
        return;
    default:
        break;
    }
    if (pages.end == BellEndChoice::Individual) {
        page_ = 3;
        return;
    }
    switch (kind_) {
    case AlTypes::Weekly:
        page_ = 6;
        break;
    case AlTypes::Monthly:
        page_ = 5;
        break;
    case AlTypes::Select:
        page_ = 7;
        break;
    default:
        page_ = 8;
        break;
    }
}

bool BellWizardFlow::checkSound(const BellWizardPages& pages) {
    if (pages.soundFile.empty()) {
        return refuse(NoFileMessage);
    }
    // A bell whose file is not there would never sound.
    std::error_code error;
    if (!std::filesystem::is_regular_file(pages.soundFile, error)) {
        return refuse("Sound file not found: " + pages.soundFile);
    }
    if (pages.repeatSound) {
        auto seconds = parseWholeNumber(pages.repeatTimeText);
        if (!seconds) {
            return refuse(RepeatTimeNotWholeMessage);
        }
        // The player times the repetition in milliseconds from this value; outside the range the
        // field offers it would never end or overflow.
        if (*seconds < MinRepeatTime || *seconds > MaxRepeatTime) {
            return refuse(RepeatTimeRangeMessage);
        }
        repeatTime_ = *seconds;
    }
    previousEnabled_ = true;
    show(2, NextCaption);
    return true;
}

bool BellWizardFlow::checkStart(const BellWizardPages& pages) {
    startdt_ = combineDateTime(pages.startDay, pages.startTime);
    if (edit_.NewAlarm && toMillis(startdt_) < toMillis(clock_.now())) {
        return refuse(PastStartMessage);
    }
    show(3, NextCaption);
    return true;
}

bool BellWizardFlow::checkRepetition(const BellWizardPages& pages) {
    if (pages.end == BellEndChoice::Individual) {
        show(9, FinishCaption);
        return true;
    }
    if (pages.end == BellEndChoice::UntilDate) {
        repend_ = combineDateTime(pages.endDate, pages.endTime);
        if (toMillis(repend_) < toMillis(startdt_)) {
            return refuse(EndBeforeStartMessage);
        }
    }
    show(4, NextCaption);
    return true;
}

void BellWizardFlow::leaveFrequency(const BellWizardPages& pages) {
    kind_ = pages.frequency;
    if (auto interval = intervalPageFor(kind_)) {
        intervalPage_ = *interval;
        show(8, NextCaption);
        return;
    }
    switch (kind_) {
    case AlTypes::Weekly:
        show(6, NextCaption);
        break;
    case AlTypes::Monthly:
        show(5, NextCaption);
        break;
    default:
        show(7, NextCaption);
        break;
    }
}

bool BellWizardFlow::checkMonthly(const BellWizardPages& pages) {
    // The week-of-month boxes may all stay empty.
    if (pages.monthly == MonthlyChoice::SpecifiedDaysByWeek && !anyTicked(pages.monthWeekdays)) {
        return refuse(NoWeekdayMessage);
    }
    if (pages.monthly == MonthlyChoice::SpecifiedDays && !anyTicked(pages.monthDays)) {
        return refuse(NoDayMessage);
    }
    show(9, FinishCaption);
    return true;
}

bool BellWizardFlow::checkWeekly(const BellWizardPages& pages) {
    if (!anyTicked(pages.weekdays)) {
        return refuse(NoWeekdayMessage);
    }
    if (pages.weekly == WeeklyChoice::EveryXWeeks) {
        auto weeks = parseWholeNumber(pages.weeksText);
        if (!weeks) {
            return refuse(WeeksNotWholeMessage);
        }
        weekrepx_ = *weeks;
        if (weekrepx_ < MinWeeks || weekrepx_ > MaxWeeks) {
            return refuse(WeeksRangeMessage);
        }
    }
    show(9, FinishCaption);
    return true;
}

bool BellWizardFlow::checkDates(const BellWizardPages& pages) {
    if (pages.dates.empty()) {
        return refuse(NoDayMessage);
    }
    show(9, FinishCaption);
    return true;
}

bool BellWizardFlow::checkInterval(const BellWizardPages& pages) {
    auto interval = parseWholeNumber(pages.intervalText);
    if (!interval) {
        return refuse(IntervalNotWholeMessage);
    }
    repnum_ = *interval;
    if (repnum_ > intervalPage_.maximum) {
        return refuse(IntervalAboveMaximumMessage);
    }
    if (repnum_ < 1) {
        return refuse(IntervalBelowOneMessage);
    }
    show(9, FinishCaption);
    return true;
}

bool BellWizardFlow::checkName(const BellWizardPages& pages) {
    if (pages.name.empty()) {
        return refuse(NoNameMessage);
    }
    if (edit_.NewAlarm || edit_.DupAlarm) {
        const auto last =
            std::min<std::size_t>(static_cast<std::size_t>(tables_.AlarmCount),
                                  tables_.Alarms.empty() ? 0 : tables_.Alarms.size() - 1);
        for (std::size_t n = 1; n <= last; ++n) {
            if (tables_.Alarms[n].alname == pages.name) {
                return refuse(NameTakenMessage);
            }
        }
    }
    return true;
}

bool BellWizardFlow::refuse(const std::string& message) {
    messages_.warning(message);
    return false;
}

void BellWizardFlow::show(int page, const std::string& caption) {
    page_ = page;
    nextCaption_ = caption;
}

} // namespace tintora
