// SPDX-License-Identifier: GPL-3.0-or-later
// The options that describe an exception, put into the exception wizard as a user would fill it.
#include "exception_options.h"

#include "option_values.h"

#include <optional>
#include <string>

namespace tintora::cli {
namespace {

// Matches the --kind word exactly and case-sensitively, so "Dates" is no kind; "dates" picks
// xSelect, the kind that holds a list of chosen days.
std::optional<ExTypes> kindOf(const std::string& word) {
    if (word == "dates") {
        return ExTypes::xSelect;
    }
    if (word == "daily") {
        return ExTypes::xDaily;
    }
    if (word == "weekly") {
        return ExTypes::xWeekly;
    }
    return std::nullopt;
}

// --from or --to into `time`, when given; true when given.
bool applyTime(CliArguments& args, const char* option, TDateTime& time) {
    const std::optional<std::string> text = args.value(option);
    if (!text) {
        return false;
    }
    // A time that does not parse fails `args` but still returns true, so the option counts as
    // given; in applyDates a bad --from still clears allDay.
    if (const std::optional<TDateTime> parsed = timeOfDay(*text)) {
        time = *parsed;
    } else {
        args.fail(std::string(option) + " takes a time of day as HH:MM or HH:MM:SS, not '" + *text +
                  "'");
    }
    return true;
}

// Dates are added one by one through addDate; the first bad date stops the loop, so the dates
// before it stay added and --from and --to are never read.
void applyDates(CliArguments& args, ExceptionWizardModel& wizard) {
    if (const std::optional<std::string> text = args.value("--dates")) {
        for (const std::string& item : listItems(*text)) {
            const std::optional<TDateTime> date = isoDate(item);
            if (!date) {
                args.fail("--dates takes dates as YYYY-MM-DD, not '" + item + "'");
                return;
            }
            wizard.addDate(*date);
        }
    }
    ExceptionWizardValues& values = wizard.values;
    const bool from = applyTime(args, "--from", values.selectStart);
    const bool to = applyTime(args, "--to", values.selectEnd);
    // All day only when neither time is given; "--from 08:00" alone makes the exception timed and
    // leaves selectEnd as the wizard had it.
    values.allDay = !from && !to;
}

void applyWeekdays(CliArguments& args, ExceptionWizardValues& values) {
    const std::optional<std::string> text = args.value("--days");
    if (!text) {
        return;
    }
    for (const std::string& item : listItems(*text)) {
        const std::optional<int> day = weekdayNumber(item);
        if (!day) {
            args.fail("--days takes weekdays (sat,sun), not '" + item + "'");
            return;
        }
        // weekdayNumber gives 1 (Sunday) .. 7, so "sun" sets weekdays[0]; a day listed twice sets
        // the same flag again, and days not listed keep their earlier value.
        values.weekdays[static_cast<std::size_t>(*day) - 1] = true;
    }
}

} // namespace

void applyExceptionOptions(CliArguments& args, ExceptionWizardModel& wizard) {
    ExceptionWizardValues& values = wizard.values;
    // Without --kind the wizard's current kind stays, and the options below are checked against
    // that kind.
    if (const std::optional<std::string> word = args.value("--kind")) {
        if (const std::optional<ExTypes> kind = kindOf(*word)) {
            values.kind = *kind;
        } else {
            args.fail("--kind takes dates, daily or weekly, not '" + *word + "'");
            return;
        }
    }
    // A misplaced option fails `args` without returning, so the kind's own options are still read
    // after it.
    const auto only = [&args](const char* option, const char* kinds) {
        if (args.value(option)) {
            args.fail(std::string(option) + " goes with --kind " + kinds);
        }
    };
    switch (values.kind) {
    case ExTypes::xSelect:
        only("--days", "weekly");
        applyDates(args, wizard);
        break;
    case ExTypes::xDaily:
        only("--dates", "dates");
        only("--days", "weekly");
        // Daily times go to their own fields and leave allDay untouched, unlike the dates kind.
        applyTime(args, "--from", values.dailyStart);
        applyTime(args, "--to", values.dailyEnd);
        break;
    case ExTypes::xWeekly:
        only("--dates", "dates");
        only("--from", "dates or daily");
        only("--to", "dates or daily");
        applyWeekdays(args, values);
        break;
    }
}

} // namespace tintora::cli
