// SPDX-License-Identifier: GPL-3.0-or-later
// The options that describe a bell, put into the bell wizard's pages as a user would fill them.
#include "bell_options.h"

#include "editors/bell_wizard_flow.h"
#include "option_values.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <system_error>

namespace tintora::cli {
namespace {

struct Recurrence {
    const char* word;
    AlTypes kind;
};
// One table serves both recurrenceKind and recurrenceWord, so the words that are parsed match the
// words that are listed. "once" is not in the table; applyRepetition handles it separately.
constexpr std::array<Recurrence, 7> Recurrences = {{{"minutes", AlTypes::Minute},
                                                    {"hourly", AlTypes::Hourly},
                                                    {"daily", AlTypes::Daily},
                                                    {"weekly", AlTypes::Weekly},
                                                    {"monthly", AlTypes::Monthly},
                                                    {"annually", AlTypes::Annually},
                                                    {"dates", AlTypes::Select}}};

// The search is linear. An unknown word gives nullopt.
std::optional<AlTypes> recurrenceKind(const std::string& word) {
    for (const Recurrence& r : Recurrences) {
        if (word == r.word) {
            return r.kind;
        }
    }
    return std::nullopt;
}

// Ticks the boxes of `numbers` (counted from 1) and unticks the others.
template <std::size_t N>
void tickOnly(std::array<bool, N>& boxes, const std::vector<int>& numbers) {
    // All boxes are cleared first. Number n then ticks index n - 1, so {1, 15} ticks boxes[0] and
    // boxes[14]. Callers pass only numbers already bounded to the array: 1..31, or 1..5 for weeks.
    boxes = {};
    for (const int n : numbers) {
        boxes[static_cast<std::size_t>(n) - 1] = true;
    }
}

// One item that is not a weekday makes the whole list fail.
std::optional<std::vector<int>> weekdays(const std::string& text) {
    std::vector<int> days;
    for (const std::string& item : listItems(text)) {
        const std::optional<int> day = weekdayNumber(item);
        if (!day) {
            return std::nullopt;
        }
        days.push_back(*day);
    }
    return days;
}

// Every item must be a whole number from 1 to `high`, or the whole list fails.
std::optional<std::vector<int>> numbers(const std::string& text, int high) {
    std::vector<int> values;
    for (const std::string& item : listItems(text)) {
        const std::optional<int> value = boundedNumber(item, 1, high);
        if (!value) {
            return std::nullopt;
        }
        values.push_back(*value);
    }
    return values;
}

void applyStart(CliArguments& args, BellWizardPages& pages) {
    // The single `--start` moment sets both the start day and the start time.
    if (const std::optional<TDateTime> start = args.moment("--start")) {
        pages.startDay = dateOf(*start);
        pages.startTime = timeOf(*start);
    }
}

void applySound(const CliArguments& args, BellWizardPages& pages) {
    if (const std::optional<std::string> sound = args.value("--sound")) {
        // The service plays the file from a folder of its own: it needs the whole path.
        std::error_code error;
        // The error_code overload reports failure instead of throwing. On error, or for an empty
        // value, the text is kept exactly as given.
        const std::filesystem::path whole = std::filesystem::absolute(*sound, error);
        pages.soundFile = sound->empty() || error ? *sound : whole.string();
    }
    if (const std::optional<std::string> repeat = args.value("--repeat")) {
        // "once" turns repetition off. Any other text is stored as the repeat time without being
        // checked here.
        pages.repeatSound = *repeat != "once";
        if (pages.repeatSound) {
            pages.repeatTimeText = *repeat;
        }
    }
}

// --recur, --until and --forever: the repetition and frequency pages.
void applyRepetition(CliArguments& args, BellWizardPages& pages) {
    if (const std::optional<std::string> word = args.value("--recur")) {
        // "once" makes the bell Individual. A recurrence word sets the frequency and lifts only
        // Individual to Forever, so an earlier UntilDate choice stays.
        if (*word == "once") {
            pages.end = BellEndChoice::Individual;
        } else if (const std::optional<AlTypes> kind = recurrenceKind(*word)) {
            pages.frequency = *kind;
            if (pages.end == BellEndChoice::Individual) {
                pages.end = BellEndChoice::Forever;
            }
        } else {
            // After `fail`, processing goes on with the pages unchanged by this option.
            args.fail("--recur takes once, minutes, hourly, daily, weekly, monthly, annually or "
                      "dates, not '" +
                      *word + "'");
        }
    }
    const std::optional<TDateTime> until = args.moment("--until");
    const bool forever = args.flag("--forever");
    // `--recur` is read first, so `--recur once --until ...` is refused here, while `--until`
    // alone with a repeating default is accepted.
    if ((until || forever) && pages.end == BellEndChoice::Individual) {
        args.fail(std::string(until ? "--until" : "--forever") +
                  " goes with a bell that repeats (--recur KIND)");
    } else if (until && forever) {
        args.fail("--until and --forever exclude each other");
    } else if (until) {
        pages.end = BellEndChoice::UntilDate;
        pages.endDate = dateOf(*until);
        pages.endTime = timeOf(*until);
    } else if (forever) {
        pages.end = BellEndChoice::Forever;
    }
}

void applyEvery(CliArguments& args, BellWizardPages& pages) {
    const std::optional<std::string> every = args.value("--every");
    if (!every) {
        return;
    }
    // The frequency was set by applyRepetition, which applyBellOptions calls first. Running this
    // earlier would check the page's old frequency.
    const AlTypes kind = pages.frequency;
    if (pages.end == BellEndChoice::Individual || kind == AlTypes::Monthly ||
        kind == AlTypes::Select) {
        args.fail("--every goes with --recur minutes, hourly, daily, weekly or annually");
    } else if (kind != AlTypes::Weekly) {
        pages.intervalText = *every;
    } else {
        // The weekly page offers one and two weeks as choices of their own.
        const std::optional<std::int32_t> weeks = parseWholeNumber(*every);
        // 1 and 2 pick their own choices. Any other value, including text that does not parse,
        // becomes EveryXWeeks, and the text is kept as given in every case.
        pages.weekly = weeks == 1   ? WeeklyChoice::EveryWeek
                       : weeks == 2 ? WeeklyChoice::BiWeekly
                                    : WeeklyChoice::EveryXWeeks;
        pages.weeksText = *every;
    }
}

void applyMonthDays(CliArguments& args, BellWizardPages& pages, const std::string& text) {
    // The forms are tried in order: first or last, then day numbers 1..31, then weekday names. So
    // "1,15" ticks days 1 and 15, and "tue,thu" ticks weekdays.
    if (text == "first" || text == "last") {
        pages.monthly = text == "first" ? MonthlyChoice::FirstDay : MonthlyChoice::LastDay;
    } else if (const auto days = numbers(text, 31)) {
        pages.monthly = MonthlyChoice::SpecifiedDays;
        tickOnly(pages.monthDays, *days);
    } else if (const auto named = weekdays(text)) {
        pages.monthly = MonthlyChoice::SpecifiedDaysByWeek;
        tickOnly(pages.monthWeekdays, *named);
    } else {
        args.fail("--days of a monthly bell takes first, last, days of the month (1,15) or "
                  "weekdays (tue,thu), not '" +
                  text + "'");
    }
}

// --days and --weeks: the weekly and monthly pages.
void applyDays(CliArguments& args, BellWizardPages& pages) {
    // Both `--days` and `--weeks` apply only to a repeating bell. `end` already reflects
    // `--recur`, `--until` and `--forever`.
    const bool repeats = pages.end != BellEndChoice::Individual;
    if (const std::optional<std::string> text = args.value("--days")) {
        if (repeats && pages.frequency == AlTypes::Weekly) {
            const auto days = weekdays(*text);
            if (days) {
                tickOnly(pages.weekdays, *days);
            } else {
                args.fail("--days of a weekly bell takes weekdays (mon,fri), not '" + *text + "'");
            }
        } else if (repeats && pages.frequency == AlTypes::Monthly) {
            applyMonthDays(args, pages, *text);
        } else {
            args.fail("--days goes with --recur weekly or monthly");
        }
    }
    if (const std::optional<std::string> text = args.value("--weeks")) {
        std::vector<int> weeks;
        for (const std::string& item : listItems(*text)) {
            // "last" maps to 5, the fifth box, and 1..4 are kept as they are. Anything else
            // becomes 0, which the check below rejects, so "2,last" gives {2, 5}.
            weeks.push_back(item == "last" ? 5 : boundedNumber(item, 1, 4).value_or(0));
        }
        if (!repeats || pages.frequency != AlTypes::Monthly) {
            args.fail("--weeks goes with --recur monthly");
        } else if (std::find(weeks.begin(), weeks.end(), 0) != weeks.end()) {
            args.fail("--weeks takes weeks of the month (1,2,3,4,last), not '" + *text + "'");
        } else {
            // Because this runs after `--days`, `--weeks` switches the month page to
            // weekday-by-week mode even if `--days` picked days of the month.
            pages.monthly = MonthlyChoice::SpecifiedDaysByWeek;
            tickOnly(pages.monthWeeks, weeks);
        }
    }
}

// nullopt means either that `--dates` was absent or that it was refused. Only `args` records which
// of the two happened.
std::optional<std::vector<TDateTime>> datesOf(CliArguments& args, const BellWizardPages& pages) {
    const std::optional<std::string> text = args.value("--dates");
    if (!text) {
        return std::nullopt;
    }
    if (pages.end == BellEndChoice::Individual || pages.frequency != AlTypes::Select) {
        args.fail("--dates goes with --recur dates");
        return std::nullopt;
    }
    std::vector<TDateTime> dates;
    for (const std::string& item : listItems(*text)) {
        const std::optional<TDateTime> date = isoDate(item);
        if (!date) {
            args.fail("--dates takes dates as YYYY-MM-DD, not '" + item + "'");
            return std::nullopt;
        }
        dates.push_back(*date);
    }
    return dates;
}

} // namespace

// The flag is true for options that carry a value, read through `value` or `moment`. It is false
// for `--dry-run` and `--forever`, which stand alone.
CliArguments bellArguments(int argc, char** argv, std::size_t operands) {
    return CliArguments(argc, argv,
                        {{"--file", true},
                         {"--now", true},
                         {"--dry-run", false},
                         {"--name", true},
                         {"--sound", true},
                         {"--repeat", true},
                         {"--start", true},
                         {"--recur", true},
                         {"--every", true},
                         {"--days", true},
                         {"--weeks", true},
                         {"--dates", true},
                         {"--until", true},
                         {"--forever", false}},
                        operands);
}

// This is the reverse lookup of recurrenceKind: Weekly gives "weekly", which parses back to
// Weekly. A kind not in the table gives an empty string.
const char* recurrenceWord(AlTypes kind) {
    for (const Recurrence& r : Recurrences) {
        if (r.kind == kind) {
            return r.word;
        }
    }
    return "";
}

// The order matters. Repetition sets the end and the frequency that `--every`, `--days`, `--weeks`
// and `--dates` are checked against.
std::optional<std::vector<TDateTime>> applyBellOptions(CliArguments& args, BellWizardPages& pages) {
    if (const std::optional<std::string> name = args.value("--name")) {
        pages.name = *name;
    }
    applySound(args, pages);
    applyStart(args, pages);
    applyRepetition(args, pages);
    applyEvery(args, pages);
    applyDays(args, pages);
    return datesOf(args, pages);
}

} // namespace tintora::cli
