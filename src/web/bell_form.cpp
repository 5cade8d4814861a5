// SPDX-License-Identifier: GPL-3.0-or-later
// The web page's bell form put into the bell wizard's pages, as the command line's options are.
#include "web/bell_form.h"

#include <array>
#include <cstdio>

namespace tintora::web {
namespace {

// Pairs a word of the form's recurrence field with the wizard's kind of bell.
struct Recurrence {
    const char* word;
    AlTypes kind;
};

// This one table serves both directions, recurrenceFieldValue and applyBellForm; a kind not listed
// here is written and read as "keep".
constexpr std::array<Recurrence, 5> Recurrences{{{"minutes", AlTypes::Minute},
                                                 {"hourly", AlTypes::Hourly},
                                                 {"daily", AlTypes::Daily},
                                                 {"weekly", AlTypes::Weekly},
                                                 {"annually", AlTypes::Annually}}};

} // namespace

std::optional<TDateTime> formMoment(const std::string& text) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    char tail = 0;
    // Widths cap each number, and %c catches anything after the seconds: "2026-12-25T08:40" reads
    // 5 values (seconds stay 0), "2026-12-25T08:40:00" reads 6, and "2026-12-25T08:40:00Z" reads 7
    // and is refused.
    const int read = std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &year, &month, &day,
                                 &hour, &minute, &second, &tail);
    if (read != 5 && read != 6) {
        return std::nullopt;
    }
    const std::optional<TDateTime> date = tryEncodeDate(year, month, day);
    const std::optional<TDateTime> time = tryEncodeTime(hour, minute, second, 0);
    // If either encoder gives nothing, the whole moment is refused.
    if (!date || !time) {
        return std::nullopt;
    }
    return combineDateTime(*date, *time);
}

std::string formMomentText(TDateTime moment) {
    const DateParts date = decodeDate(moment);
    const TimeParts time = decodeTime(moment);
    char text[32];
    // Zero-padded into the form that formMoment reads back, e.g. "2026-12-25T08:40:00".
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", date.year, date.month,
                  date.day, time.hour, time.minute, time.second);
    return text;
}

std::string recurrenceFieldValue(const BellWizardPages& pages) {
    // A bell that ends after one ring is "once", whatever its frequency.
    if (pages.end == BellEndChoice::Individual) {
        return "once";
    }
    for (const Recurrence& r : Recurrences) {
        if (r.kind == pages.frequency) {
            return r.word;
        }
    }
    return "keep";
}

std::string applyBellForm(const FormData& form, const std::string& soundFile,
                          BellWizardPages& pages) {
    pages.name = form.field("name");
    pages.soundFile = soundFile;
    const std::string repeat = form.field("repeat");
    // An empty field means no repeat and leaves repeatTimeText as it was; anything else goes in as
    // typed, for the wizard's own check.
    pages.repeatSound = !repeat.empty();
    if (pages.repeatSound) {
        pages.repeatTimeText = repeat;
    }
    const std::optional<TDateTime> start = formMoment(form.field("start"));
    if (!start) {
        return "The first ring must be a date and a time.";
    }
    pages.startDay = dateOf(*start);
    pages.startTime = timeOf(*start);

    const std::string recur = form.field("recur");
    // For "once" the function returns before "until" and "every" are read, so they are ignored.
    if (recur == "once") {
        pages.end = BellEndChoice::Individual;
        return {};
    }
    // "keep" leaves pages.frequency unchanged, and so does its interval below.
    if (recur != "keep") {
        const Recurrence* found = nullptr;
        for (const Recurrence& r : Recurrences) {
            if (recur == r.word) {
                found = &r;
            }
        }
        if (!found) {
            return "Choose how the bell repeats.";
        }
        pages.frequency = found->kind;
    }
    const std::string until = form.field("until");
    // An empty "until" means forever; any other text must be a full moment.
    if (until.empty()) {
        pages.end = BellEndChoice::Forever;
    } else if (const std::optional<TDateTime> end = formMoment(until)) {
        pages.end = BellEndChoice::UntilDate;
        pages.endDate = dateOf(*end);
        pages.endTime = timeOf(*end);
    } else {
        return "The end must be a date and a time, or empty for none.";
    }
    // An empty "every" counts as "1".
    const std::string every = form.field("every").empty() ? "1" : form.field("every");
    if (pages.frequency == AlTypes::Weekly) {
        // Weekly maps "1" to every week, "2" to every other week and anything else to every X
        // weeks, and keeps the text for the wizard to judge.
        pages.weekly = every == "1"   ? WeeklyChoice::EveryWeek
                       : every == "2" ? WeeklyChoice::BiWeekly
                                      : WeeklyChoice::EveryXWeeks;
        pages.weeksText = every;
        for (std::size_t day = 0; day < pages.weekdays.size(); ++day) {
            // A weekday is on only when its checkbox field is present; browsers leave unchecked
            // boxes out of the form.
            pages.weekdays[day] = form.fields.contains("day" + std::to_string(day));
        }
    } else if (recur != "keep") {
        // A kind kept with "keep" keeps its interval text too.
        pages.intervalText = every;
    }
    return {};
}

} // namespace tintora::web
