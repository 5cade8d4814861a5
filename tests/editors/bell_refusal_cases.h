// SPDX-License-Identifier: GPL-3.0-or-later
// The bell wizard's refusals as cases that its flow test and the tintora-cli test both run.
#pragma once

#include "bell_wizard_fixtures.h"
#include "editors/bell_wizard_flow.h"
#include "editors/bell_wizard_pages.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tintora::test {

// Pages that pass every check of a repeating bell starting an hour after wizardNow().
inline BellWizardPages validPages(AlTypes kind) {
    // The start is 13:00 today, one hour after wizardNow(). A weekday and a date are set for every
    // kind, so a Weekly or Select bell built from these pages also passes its page.
    BellWizardPages pages;
    pages.soundFile = existingSound();
    pages.startDay = wizardToday();
    pages.startTime = encodeTime(13, 0, 0);
    pages.end = BellEndChoice::Forever;
    pages.frequency = kind;
    pages.weekdays[1] = true;
    pages.dates = {"5/3/2026"};
    pages.name = "Assembly";
    return pages;
}

// The same bell as `tintora-cli bell add` options, with wizardNow() as --now.
inline std::vector<std::string> validOptions(AlTypes kind) {
    // The array is indexed by the kind's integer value. Its order must therefore follow the order
    // of AlTypes: Daily, Weekly, Monthly, Select, Minute, Hourly, Annually.
    const char* const words[] = {"daily",   "weekly", "monthly", "dates",
                                 "minutes", "hourly", "annually"};
    // The --start and --now values give the same moments as validPages: 13:00 on today's date, one
    // hour after the present.
    std::vector<std::string> options{"--name",  "Assembly",
                                     "--sound", existingSound(),
                                     "--start", "2026-05-01T13:00:00",
                                     "--now",   "2026-05-01T12:00:00",
                                     "--recur", words[static_cast<int>(kind)]};
    if (kind == AlTypes::Weekly) {
        options.insert(options.end(), {"--days", "mon"});
    } else if (kind == AlTypes::Select) {
        options.insert(options.end(), {"--dates", "2026-05-03"});
    }
    return options;
}

// One refusal: the valid bell of `kind` spoiled, the page the wizard stays on, the same fault as
// options given after the valid bell's (a later option wins), and the message both give.
struct BellRefusal {
    // This is a label for the scoped trace, used when a case fails.
    const char* what;
    AlTypes kind;
    // It changes the valid pages of `kind` so they hold exactly this one fault.
    std::function<void(BellWizardPages&)> spoil;
    // This is the page the wizard must still show after the refused Next.
    BellWizardPage page;
    // Nothing where the command line cannot make the fault.
    std::optional<std::vector<std::string>> options;
    // This is the exact warning text; both the wizard and the command line must give it.
    std::string message;
};

// Every case starts from validPages(kind) or validOptions(kind) and adds a single fault. A refusal
// can then come only from that fault.
inline std::vector<BellRefusal> bellRefusals() {
    using enum BellWizardPage;
    using Options = std::vector<std::string>;
    const std::string past = "Date/Time occurs in the past. Please reschedule.";
    const std::string noWeekday =
        "Warning: No days of week selected. Please select at least one day of the week.";
    const std::string noDay = "Warning: No days selected. Please select at least one day.";
    const std::string tooMany = "Repeat value is greater than maximum allowed value";
    // These helpers build spoilers from a text. The captured pointers refer to string literals,
    // which live for the whole run.
    const auto repeatFor = [](const char* text) {
        return [text](BellWizardPages& p) {
            p.repeatSound = true;
            p.repeatTimeText = text;
        };
    };
    const auto everyXWeeks = [](const char* text) {
        return [text](BellWizardPages& p) {
            p.weekly = WeeklyChoice::EveryXWeeks;
            p.weeksText = text;
        };
    };
    const auto interval = [](const char* text) {
        return [text](BellWizardPages& p) { p.intervalText = text; };
    };
    // Each entry gives a label, a kind, a spoiler, the page, the command-line options (or nullopt)
    // and the message, in the field order of BellRefusal.
    return {
        {"no sound file", AlTypes::Daily, [](auto& p) { p.soundFile.clear(); }, Sound,
         Options{"--sound", ""}, "Please select a file to play."},
        {"a sound file that does not exist", AlTypes::Daily,
         [](auto& p) { p.soundFile = "/nonexistent/bell.wav"; }, Sound,
         Options{"--sound", "/nonexistent/bell.wav"},
         "Sound file not found: /nonexistent/bell.wav"},
        {"repeat time text", AlTypes::Daily, repeatFor("abc"), Sound, Options{"--repeat", "abc"},
         RepeatTimeNotWholeMessage},
        {"repeat time fraction", AlTypes::Daily, repeatFor("2.5"), Sound,
         Options{"--repeat", "2.5"}, RepeatTimeNotWholeMessage},
        {"repeat time 1", AlTypes::Daily, repeatFor("1"), Sound, Options{"--repeat", "1"},
         RepeatTimeRangeMessage},
        {"repeat time 1001", AlTypes::Daily, repeatFor("1001"), Sound, Options{"--repeat", "1001"},
         RepeatTimeRangeMessage},
        {"start a second ago", AlTypes::Daily,
         [](auto& p) { p.startTime = encodeTime(11, 59, 59); }, Start,
         Options{"--start", "2026-05-01T11:59:59"}, past},
        {"start yesterday", AlTypes::Daily, [](auto& p) { p.startDay -= 1; }, Start,
         Options{"--start", "2026-04-30T13:00:00"}, past},
        {"end a second before start", AlTypes::Daily,
         [](auto& p) {
             // The end is on the start day one second before the 13:00 start, so it falls exactly
             // before the start.
             p.end = BellEndChoice::UntilDate;
             p.endDate = p.startDay;
             p.endTime = encodeTime(12, 59, 59);
         },
         Repetition, Options{"--until", "2026-05-01T12:59:59"},
         "Repeat end date is before start of alarm.  Please update repeat end date."},
        {"monthly by week without weekday", AlTypes::Monthly,
         [](auto& p) {
             // A week is ticked but no weekday is, so only the weekday check can refuse this case.
             p.monthly = MonthlyChoice::SpecifiedDaysByWeek;
             p.monthWeeks[0] = true;
         },
         Monthly, Options{"--weeks", "1"}, noWeekday},
        {"monthly days without day", AlTypes::Monthly,
         [](auto& p) { p.monthly = MonthlyChoice::SpecifiedDays; }, Monthly, Options{"--days", ""},
         noDay},
        {"weekly without weekday", AlTypes::Weekly, [](auto& p) { p.weekdays = {}; }, Weekly,
         Options{"--days", ""}, noWeekday},
        {"weeks abc", AlTypes::Weekly, everyXWeeks("abc"), Weekly, Options{"--every", "abc"},
         "Invalid number of weeks for repeat"},
        // On the command line two weeks is the bi-weekly choice.
        {"weeks 2", AlTypes::Weekly, everyXWeeks("2"), Weekly, std::nullopt,
         "Number of weeks must be 3 to 52"},
        {"weeks 53", AlTypes::Weekly, everyXWeeks("53"), Weekly, Options{"--every", "53"},
         "Number of weeks must be 3 to 52"},
        {"no dates", AlTypes::Select, [](auto& p) { p.dates.clear(); }, Dates,
         Options{"--dates", ""}, noDay},
        {"interval text", AlTypes::Minute, interval("x"), Interval, Options{"--every", "x"},
         "Invalid value for repeat number"},
        {"minutes 7201", AlTypes::Minute, interval("7201"), Interval, Options{"--every", "7201"},
         tooMany},
        {"years 21", AlTypes::Annually, interval("21"), Interval, Options{"--every", "21"},
         tooMany},
        {"interval 0", AlTypes::Daily, interval("0"), Interval, Options{"--every", "0"},
         IntervalBelowOneMessage},
        {"interval -3", AlTypes::Hourly, interval("-3"), Interval, Options{"--every", "-3"},
         IntervalBelowOneMessage},
        {"empty name", AlTypes::Daily, [](auto& p) { p.name.clear(); }, Name, Options{"--name", ""},
         "Please enter a name for the bell"},
        {"taken name", AlTypes::Daily, [](auto& p) { p.name = "Weekly"; }, Name,
         Options{"--name", "Weekly"},
         "A bell already exists under the same.  Please rename the bell."},
    };
}

} // namespace tintora::test
