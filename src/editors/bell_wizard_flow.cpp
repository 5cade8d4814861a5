// SPDX-License-Identifier: GPL-3.0-or-later
// The bell wizard's page flow: Next and Previous, and each page's checks before moving on
#include "bell_wizard_flow.h"

#include "sound/engine/decoded_sound.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>

namespace tintora {

namespace {

// Each refusal text goes to the user as a warning through refuse(), which leaves the wizard on the
// page that failed.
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

// MinRepeatTime and MaxRepeatTime bound the sound's repeat time in seconds on the sound page;
// MinWeeks and MaxWeeks bound X of "Every X weeks" on the weekly page.
constexpr std::int32_t MinRepeatTime = 2;
constexpr std::int32_t MaxRepeatTime = 1000;
constexpr std::int32_t MinWeeks = 3;
constexpr std::int32_t MaxWeeks = 52;

// True when at least one box is ticked; an array of size zero gives false.
template <std::size_t N>
bool anyTicked(const std::array<bool, N>& boxes) {
    return std::any_of(boxes.begin(), boxes.end(), [](bool ticked) { return ticked; });
}

} // namespace

// Strips spaces and tabs at both ends, then requires every remaining character to be part of the
// number: " +12 " gives 12, "-5" gives -5, "12a" and "+" give nullopt, and an empty or all-blank
// text gives nullopt.
std::optional<std::int32_t> parseWholeNumber(const std::string& text) {
    auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return std::nullopt;
    }
    auto last = text.find_last_not_of(" \t");
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    // std::from_chars takes no leading '+', so it is skipped here; the digit check after it keeps
    // "+-3" from passing as -3.
    if (*begin == '+') {
        ++begin;
        if (begin == end || !std::isdigit(static_cast<unsigned char>(*begin))) {
            return std::nullopt;
        }
    }
    std::int32_t value = 0;
    // A value outside the 32-bit range reports an error, and stopping before the end means
    // trailing junk, so both give nullopt.
    auto [stop, error] = std::from_chars(begin, end, value);
    if (error != std::errc{} || stop != end) {
        return std::nullopt;
    }
    return value;
}

// The maximum here is what checkInterval compares against; Weekly, Monthly and Select have their
// own pages and get nullopt.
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

// Each passing check moves the flow itself through show(), setting the next page and caption; the
// frequency page cannot fail. On the name page a pass gives Finish and the page stays Name.
BellWizardFlow::Step BellWizardFlow::next(const BellWizardPages& pages) {
    bool passed = true;
    switch (page_) {
    case BellWizardPage::Sound:
        passed = checkSound(pages);
        break;
    case BellWizardPage::Start:
        passed = checkStart(pages);
        break;
    case BellWizardPage::Repetition:
        passed = checkRepetition(pages);
        break;
    case BellWizardPage::Frequency:
        leaveFrequency(pages);
        break;
    case BellWizardPage::Monthly:
        passed = checkMonthly(pages);
        break;
    case BellWizardPage::Weekly:
        passed = checkWeekly(pages);
        break;
    case BellWizardPage::Dates:
        passed = checkDates(pages);
        break;
    case BellWizardPage::Interval:
        passed = checkInterval(pages);
        break;
    case BellWizardPage::Name:
        return checkName(pages) ? Step::Finish : Step::Stayed;
    }
    return passed ? Step::Moved : Step::Stayed;
}

// The Next caption goes back to "Next >>" on every call, since only the name page shows "Finish".
void BellWizardFlow::previous(const BellWizardPages& pages) {
    nextCaption_ = NextCaption;
    switch (page_) {
    case BellWizardPage::Sound:
        return;
    case BellWizardPage::Start:
        page_ = BellWizardPage::Sound;
        return;
    case BellWizardPage::Repetition:
        page_ = BellWizardPage::Start;
        return;
    case BellWizardPage::Frequency:
        page_ = BellWizardPage::Repetition;
        return;
    case BellWizardPage::Monthly:
    case BellWizardPage::Weekly:
    case BellWizardPage::Dates:
    case BellWizardPage::Interval:
        page_ = BellWizardPage::Frequency;
        return;
    case BellWizardPage::Name:
        break;
    }
    // The name page was reached straight from the repetition page when the bell rings once, so
    // Previous returns there.
    if (pages.end == BellEndChoice::Individual) {
        page_ = BellWizardPage::Repetition;
        return;
    }
    switch (kind_) {
    case AlTypes::Weekly:
        page_ = BellWizardPage::Weekly;
        break;
    case AlTypes::Monthly:
        page_ = BellWizardPage::Monthly;
        break;
    case AlTypes::Select:
        page_ = BellWizardPage::Dates;
        break;
    // Minute, Hourly, Daily and Annually all came to the name page through the interval page.
    default:
        page_ = BellWizardPage::Interval;
        break;
    }
}

// Checks run in order: a file is given, the file exists, it decodes, then the repeat time.
// Previous becomes enabled only on the first pass and nothing turns it off again.
bool BellWizardFlow::checkSound(const BellWizardPages& pages) {
    if (pages.soundFile.empty()) {
        return refuse(NoFileMessage);
    }
    // A bell whose file is not there would never sound.
    std::error_code error;
    // The error_code overload makes a filesystem error count as a missing file instead of
    // throwing.
    if (!std::filesystem::is_regular_file(pages.soundFile, error)) {
        return refuse("Sound file not found: " + pages.soundFile);
    }
    // Nor would a file the player cannot decode; its decoder says why.
    const sound::DecodeResult decoded = sound::decodeSoundFile(pages.soundFile);
    // The decode result holds a string only on failure, and that string is the reason shown.
    if (const auto* reason = std::get_if<std::string>(&decoded)) {
        return refuse(*reason);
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
        // Kept only when the repeat box is ticked; otherwise the earlier value stays, which is 0
        // if none was ever stored.
        repeatTime_ = *seconds;
    }
    previousEnabled_ = true;
    show(BellWizardPage::Start, NextCaption);
    return true;
}

bool BellWizardFlow::checkStart(const BellWizardPages& pages) {
    // The start moment is stored even when refused. Only a new bell must start in the future; an
    // edited or duplicated bell may keep a past start.
    startMoment_ = combineDateTime(pages.startDay, pages.startTime);
    if (edit_.NewAlarm && toMillis(startMoment_) < toMillis(clock_.now())) {
        return refuse(PastStartMessage);
    }
    show(BellWizardPage::Repetition, NextCaption);
    return true;
}

bool BellWizardFlow::checkRepetition(const BellWizardPages& pages) {
    if (pages.end == BellEndChoice::Individual) {
        show(BellWizardPage::Name, FinishCaption);
        return true;
    }
    if (pages.end == BellEndChoice::UntilDate) {
        endMoment_ = combineDateTime(pages.endDate, pages.endTime);
        // An end equal to the start passes; only an end strictly earlier is refused.
        if (toMillis(endMoment_) < toMillis(startMoment_)) {
            return refuse(EndBeforeStartMessage);
        }
    }
    show(BellWizardPage::Frequency, NextCaption);
    return true;
}

void BellWizardFlow::leaveFrequency(const BellWizardPages& pages) {
    // kind_ is set only here, so the name page's Previous follows the last kind chosen. Select
    // falls to the default and opens the dates page.
    kind_ = pages.frequency;
    if (auto texts = intervalPageFor(kind_)) {
        intervalPage_ = *texts;
        show(BellWizardPage::Interval, NextCaption);
        return;
    }
    switch (kind_) {
    case AlTypes::Weekly:
        show(BellWizardPage::Weekly, NextCaption);
        break;
    case AlTypes::Monthly:
        show(BellWizardPage::Monthly, NextCaption);
        break;
    default:
        show(BellWizardPage::Dates, NextCaption);
        break;
    }
}

bool BellWizardFlow::checkMonthly(const BellWizardPages& pages) {
    // The week-of-month boxes may all stay empty.
    if (pages.monthly == MonthlyChoice::SpecifiedDaysByWeek && !anyTicked(pages.monthWeekdays)) {
        return refuse(NoWeekdayMessage);
    }
    // With SpecifiedDays at least one day of the month must be ticked.
    if (pages.monthly == MonthlyChoice::SpecifiedDays && !anyTicked(pages.monthDays)) {
        return refuse(NoDayMessage);
    }
    show(BellWizardPage::Name, FinishCaption);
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
        // Stored before the range check, so a refused 60 stays in everyXWeeks_ until a later pass
        // overwrites it.
        everyXWeeks_ = *weeks;
        if (everyXWeeks_ < MinWeeks || everyXWeeks_ > MaxWeeks) {
            return refuse(WeeksRangeMessage);
        }
    }
    show(BellWizardPage::Name, FinishCaption);
    return true;
}

bool BellWizardFlow::checkDates(const BellWizardPages& pages) {
    if (pages.dates.empty()) {
        return refuse(NoDayMessage);
    }
    show(BellWizardPage::Name, FinishCaption);
    return true;
}

bool BellWizardFlow::checkInterval(const BellWizardPages& pages) {
    auto parsed = parseWholeNumber(pages.intervalText);
    if (!parsed) {
        return refuse(IntervalNotWholeMessage);
    }
    // Stored before both checks. With Daily (maximum 365), 400 is refused as above the maximum,
    // while 0 and "-3" parse but are refused as below one.
    interval_ = *parsed;
    if (interval_ > intervalPage_.maximum) {
        return refuse(IntervalAboveMaximumMessage);
    }
    if (interval_ < 1) {
        return refuse(IntervalBelowOneMessage);
    }
    show(BellWizardPage::Name, FinishCaption);
    return true;
}

bool BellWizardFlow::checkName(const BellWizardPages& pages) {
    if (pages.name.empty()) {
        return refuse(NoNameMessage);
    }
    // Only new and duplicated bells must have an unused name; an edited bell may keep its own. The
    // match is exact, so case differences count as different names.
    if (edit_.NewAlarm || edit_.DupAlarm) {
        // Row 0 is skipped and the last row is capped by both AlarmCount and the vector's size:
        // with AlarmCount 5 and four entries, rows 1 to 3 are checked; with no entries, none are.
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

// Returns false so each check can refuse and leave in a single return statement.
bool BellWizardFlow::refuse(const std::string& message) {
    messages_.warning(message);
    return false;
}

// Sets the page and the Next caption together, keeping the button text in step with the page.
void BellWizardFlow::show(BellWizardPage page, const std::string& caption) {
    page_ = page;
    nextCaption_ = caption;
}

} // namespace tintora
