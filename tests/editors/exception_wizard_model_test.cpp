// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the exception wizard's model: page checks, default names and stepping back
#include "core/formats.h"
#include "editors/exception_wizard_model.h"
#include "exception_list_fixtures.h"
#include "support/recording_messages.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace tintora {

// Failures show the page by the number the user sees.
inline void PrintTo(ExceptionWizardPage page, std::ostream* out) {
    *out << "page " << static_cast<int>(page);
}

namespace {

using test::exceptionListOf;
using test::namedException;
using test::RecordingMessages;

// March 10 is added before March 2 in several tests, so an ascending date list shows that sorting
// took place.
const TDateTime March2 = encodeDate(2025, 3, 2);
const TDateTime March10 = encodeDate(2025, 3, 10);

// The model's dates as text in their held order, for comparing without floating-point dates.
std::vector<std::string> dateTexts(const ExceptionWizardModel& model) {
    std::vector<std::string> texts;
    for (const TDateTime d : model.values.dates) {
        texts.push_back(dateToStr(d));
    }
    return texts;
}

// Runs the wizard from page 1 to Finish; returns the warnings it gave.
std::vector<std::string> runToFinish(ExceptionWizardModel& model) {
    // Presses Next until it reports the entry stored or a warning is recorded. A refusal ends the
    // loop instead of repeating forever on the same page; the loop relies on next() returning true
    // once Finish stores the entry.
    RecordingMessages messages;
    while (!model.next(messages) && messages.warnings.empty()) {
    }
    return messages.warnings;
}

// A new model starts on the Kind page with Selected Dates, all day, and the default windows 11:00
// to 13:00. Going to Details names it Selected Dates, and a second Next with no date is refused
// without storing anything.
TEST(ExceptionWizardModel, AddingStartsOnSelectedDatesAndRefusesAnEmptyDateList) {
    ExList work;
    ExceptionWizardModel model(work, true, 0);
    EXPECT_EQ(model.caption(), "Add Exception");
    EXPECT_EQ(model.page(), ExceptionWizardPage::Kind);
    EXPECT_FALSE(model.previousEnabled());
    EXPECT_EQ(model.values.kind, ExTypes::xSelect);
    EXPECT_TRUE(model.values.allDay);
    EXPECT_FALSE(model.selectTimesEnabled());
    EXPECT_EQ(timeToStr(model.values.dailyStart), "11:00:00AM");
    EXPECT_EQ(timeToStr(model.values.selectEnd), "01:00:00PM");

    RecordingMessages messages;
    EXPECT_FALSE(model.next(messages));
    EXPECT_EQ(model.page(), ExceptionWizardPage::Details);
    EXPECT_TRUE(model.previousEnabled());
    EXPECT_EQ(model.values.name, "Selected Dates");
    EXPECT_FALSE(model.next(messages));
    EXPECT_EQ(model.page(), ExceptionWizardPage::Details);
    EXPECT_EQ(messages.warnings,
              std::vector<std::string>{"Please select at least one date to exclude"});
    EXPECT_EQ(work.ExCnt, 0);
}

// Each case sets the values while on page 1, then Next is pressed twice. An accepted case reaches
// the Name page with a Finish caption; a refused case stays on Details with exactly its one
// warning and the Next >> caption.
TEST(ExceptionWizardModel, PageTwoChecks) {
    const TDateTime t11 = encodeTime(11, 0, 0), t12 = encodeTime(12, 0, 0),
                    t13 = encodeTime(13, 0, 0);
    struct Case {
        const char* what;
        std::function<void(ExceptionWizardValues&)> set;
        std::string refusal; // empty: accepted
    };
    const std::vector<Case> cases = {
        {"daily 13:00 to 11:00",
         [&](auto& v) {
             v.kind = ExTypes::xDaily;
             v.dailyStart = t13;
             v.dailyEnd = t11;
         },
         "Warning: End time is before start time"},
        {"daily 12:00 to 12:00",
         [&](auto& v) {
             v.kind = ExTypes::xDaily;
             // Equal start and end times pass; only an end before the start is refused.
             v.dailyStart = v.dailyEnd = t12;
         },
         ""},
        {"dates between 13:00 and 11:00",
         [&](auto& v) {
             v.dates = {March2};
             v.allDay = false;
             v.selectStart = t13;
             v.selectEnd = t11;
         },
         "Warning: End time is before start time"},
        {"dates all day with a reversed window",
         [&](auto& v) {
             // allDay stays at its default true, so the reversed window is never checked.
             v.dates = {March2};
             v.selectStart = t13;
             v.selectEnd = t11;
         },
         ""},
        {"dates between equal times",
         [&](auto& v) {
             v.dates = {March2};
             v.allDay = false;
             v.selectStart = v.selectEnd = t12;
         },
         ""},
        {"weekly without a day", [](auto& v) { v.kind = ExTypes::xWeekly; },
         "Warning: No days of week selected. Please select at least one day of the week."},
        {"weekly on Saturday",
         [](auto& v) {
             v.kind = ExTypes::xWeekly;
             // weekdays[i] stands for stored day i + 1, so index 6 is day 7.
             v.weekdays[6] = true;
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExList work;
        ExceptionWizardModel model(work, true, 0);
        RecordingMessages messages;
        c.set(model.values);
        model.next(messages);
        model.next(messages);
        if (c.refusal.empty()) {
            EXPECT_TRUE(messages.warnings.empty());
            EXPECT_EQ(model.page(), ExceptionWizardPage::Name);
            EXPECT_EQ(model.nextCaption(), "Finish");
        } else {
            EXPECT_EQ(messages.warnings, std::vector<std::string>{c.refusal});
            EXPECT_EQ(model.page(), ExceptionWizardPage::Details);
            EXPECT_EQ(model.nextCaption(), "Next >>");
        }
    }
}

// Leaving page 1 replaces a name that is empty or equal to a kind's default with the chosen kind's
// default, so "Selected Dates" chosen as daily becomes "Daily". Any other text stays, and the
// comparison is case-sensitive, so "weekly" is kept.
TEST(ExceptionWizardModel, DefaultNameFollowsTheKindButATypedNameStays) {
    struct Case {
        std::string name;
        ExTypes kind;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"", ExTypes::xDaily, "Daily"},
        {"Daily", ExTypes::xWeekly, "Weekly"},
        {"Selected Dates", ExTypes::xDaily, "Daily"},
        {"Christmas", ExTypes::xWeekly, "Christmas"},
        {"weekly", ExTypes::xDaily, "weekly"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExList work;
        ExceptionWizardModel model(work, true, 0);
        RecordingMessages messages;
        model.values.name = c.name;
        model.values.kind = c.kind;
        model.next(messages);
        EXPECT_EQ(model.values.name, c.expected);
    }
}

// Previous from Name returns to Details and restores the Next >> caption; from Details it returns
// to Kind, where Previous is disabled.
TEST(ExceptionWizardModel, PreviousStepsBackAndRestoresTheNextCaption) {
    ExList work;
    ExceptionWizardModel model(work, true, 0);
    RecordingMessages messages;
    model.values.kind = ExTypes::xDaily;
    model.next(messages);
    model.next(messages);
    ASSERT_EQ(model.page(), ExceptionWizardPage::Name);
    model.previous();
    EXPECT_EQ(model.page(), ExceptionWizardPage::Details);
    EXPECT_TRUE(model.previousEnabled());
    EXPECT_EQ(model.nextCaption(), "Next >>");
    model.previous();
    EXPECT_EQ(model.page(), ExceptionWizardPage::Kind);
    EXPECT_FALSE(model.previousEnabled());
}

// addDate drops the time of day, keeps the list ascending and ignores a date already present.
TEST(ExceptionWizardModel, DateListStaysAscendingWithoutDuplicates) {
    ExList work;
    ExceptionWizardModel model(work, true, 0);
    model.addDate(March10);
    model.addDate(March2 + 0.75); // the calendar's time of day does not count
    model.addDate(March10);
    EXPECT_EQ(dateTexts(model), (std::vector<std::string>{"3/2/2025", "3/10/2025"}));

    // With two dates, indexes -1 and 2 are out of range and are ignored; index 0 removes March 2.
    model.removeDate(-1);
    model.removeDate(2);
    EXPECT_EQ(model.values.dates.size(), 2u);
    model.removeDate(0);
    EXPECT_EQ(dateTexts(model), std::vector<std::string>{"3/10/2025"});
}

// The pick is compared with the previous pick, not the first. March 10 at +7e-6 is 6e-6 days
// (about 0.52 s) after the pick at +1e-6 and is too slow; at +11e-6 it is 4e-6 (about 0.35 s)
// later and adds the date.
TEST(ExceptionWizardModel, SamePickWithinTheDoubleClickWindowAddsTheDate) {
    ExList work;
    ExceptionWizardModel model(work, true, 0);
    const TDateTime now = encodeDate(2025, 3, 1) + encodeTime(9, 0, 0);
    EXPECT_FALSE(model.calendarPick(March2, now));
    EXPECT_FALSE(model.calendarPick(March10, now + 1e-6)); // another date
    EXPECT_FALSE(model.calendarPick(March10, now + 7e-6)); // too slow
    EXPECT_TRUE(model.values.dates.empty());
    EXPECT_TRUE(model.calendarPick(March10, now + 11e-6));
    EXPECT_EQ(dateTexts(model), std::vector<std::string>{"3/10/2025"});
}

// Editing entry 1 with the name cleared: Finish is refused with EmptyExceptionNameMessage, the
// page stays on Name and the stored name is untouched.
TEST(ExceptionWizardModel, FinishWithAnEmptyNameIsRefusedAndStoresNothing) {
    ExList work = exceptionListOf({namedException(ExTypes::xDaily, "Lunch")});
    const ExList before = work;
    ExceptionWizardModel model(work, false, 1);
    RecordingMessages messages;
    model.next(messages);
    model.next(messages);
    model.values.name.clear();
    EXPECT_FALSE(model.next(messages));
    EXPECT_EQ(model.page(), ExceptionWizardPage::Name);
    EXPECT_EQ(messages.warnings, std::vector<std::string>{EmptyExceptionNameMessage});
    EXPECT_EQ(work.ExEntry[1].ExName, before.ExEntry[1].ExName);
}

// All four models append to the same list after Lunch, so their entries land at indexes 2 to 5 and
// ExCnt ends at 5.
TEST(ExceptionWizardModel, AddingStoresEachKind) {
    const TDateTime t10 = encodeTime(10, 0, 0), t1030 = encodeTime(10, 30, 0);
    ExList work = exceptionListOf({namedException(ExTypes::xDaily, "Lunch")});

    ExceptionWizardModel dates(work, true, 0);
    dates.addDate(March10);
    dates.addDate(March2);
    // Added out of order but stored ascending, with ExDayCnt 2 and a zero in slot 0.
    EXPECT_TRUE(runToFinish(dates).empty());
    ExceptionWizardModel between(work, true, 0);
    between.values.name = "Assembly";
    between.addDate(March2);
    between.values.allDay = false;
    between.values.selectStart = t10;
    between.values.selectEnd = t1030;
    EXPECT_TRUE(runToFinish(between).empty());
    ExceptionWizardModel daily(work, true, 0);
    daily.values.kind = ExTypes::xDaily;
    daily.values.dailyStart = t10;
    // Only the start is changed; the end keeps the 13:00 default.
    EXPECT_TRUE(runToFinish(daily).empty());
    ExceptionWizardModel weekly(work, true, 0);
    weekly.values.kind = ExTypes::xWeekly;
    // Saturday and Sunday are stored as {0, 1, 7} with a count of 2.
    weekly.values.weekdays[6] = weekly.values.weekdays[0] = true;
    EXPECT_TRUE(runToFinish(weekly).empty());

    ASSERT_EQ(work.ExCnt, 5);
    ASSERT_GE(work.ExEntry.size(), 6u);
    const ExRec& e2 = work.ExEntry[2];
    EXPECT_EQ(e2.ExType, ExTypes::xSelect);
    EXPECT_EQ(e2.ExName, "Selected Dates");
    EXPECT_EQ(e2.ExSelType, ExSelTypes::xAll);
    EXPECT_EQ(e2.ExDayCnt, 2);
    EXPECT_EQ(e2.ExDays, (std::vector<TDateTime>{0, March2, March10}));
    const ExRec& e3 = work.ExEntry[3];
    EXPECT_EQ(e3.ExName, "Assembly");
    EXPECT_EQ(e3.ExSelType, ExSelTypes::xBetween);
    EXPECT_EQ(e3.ExTStart, t10);
    EXPECT_EQ(e3.ExTEnd, t1030);
    const ExRec& e4 = work.ExEntry[4];
    EXPECT_EQ(e4.ExType, ExTypes::xDaily);
    EXPECT_EQ(e4.ExName, "Daily");
    EXPECT_EQ(e4.ExTStart, t10);
    EXPECT_EQ(e4.ExTEnd, encodeTime(13, 0, 0));
    const ExRec& e5 = work.ExEntry[5];
    EXPECT_EQ(e5.ExType, ExTypes::xWeekly);
    EXPECT_EQ(e5.ExWeekdayNum, 2);
    EXPECT_EQ(e5.ExWeekDays, (std::vector<std::int32_t>{0, 1, 7}));
    EXPECT_EQ(work.ExEntry[1].ExName, "Lunch");
}

// Loading turns an empty stored name into the kind's name and keeps the stored date order
// unsorted. A Between entry loads as not all day with its window, and weekday numbers 1 and 7 fill
// array slots 0 and 6.
TEST(ExceptionWizardModel, EditingLoadsTheEntryAndEmptyNamesBecomeKindNames) {
    ExRec daily = namedException(ExTypes::xDaily, "");
    daily.ExTStart = encodeTime(12, 0, 0);
    daily.ExTEnd = encodeTime(12, 45, 0);
    ExRec dates = namedException(ExTypes::xSelect, "Holidays");
    dates.ExDayCnt = 2;
    dates.ExDays = {0, March10, March2}; // stored order is kept
    dates.ExSelType = ExSelTypes::xBetween;
    dates.ExTStart = encodeTime(8, 0, 0);
    dates.ExTEnd = encodeTime(9, 0, 0);
    ExRec weekly = namedException(ExTypes::xWeekly, "");
    weekly.ExWeekdayNum = 2;
    weekly.ExWeekDays = {0, 1, 7};
    ExList work = exceptionListOf({daily, dates, weekly});

    ExceptionWizardModel first(work, false, 1);
    EXPECT_EQ(first.caption(), "Edit Exception");
    EXPECT_EQ(first.values.kind, ExTypes::xDaily);
    EXPECT_EQ(first.values.name, "Daily");
    EXPECT_EQ(first.values.dailyEnd, encodeTime(12, 45, 0));

    ExceptionWizardModel second(work, false, 2);
    EXPECT_EQ(second.values.kind, ExTypes::xSelect);
    EXPECT_EQ(second.values.name, "Holidays");
    EXPECT_EQ(dateTexts(second), (std::vector<std::string>{"3/10/2025", "3/2/2025"}));
    EXPECT_FALSE(second.values.allDay);
    EXPECT_TRUE(second.selectTimesEnabled());
    EXPECT_EQ(second.values.selectStart, encodeTime(8, 0, 0));

    ExceptionWizardModel third(work, false, 3);
    EXPECT_EQ(third.values.kind, ExTypes::xWeekly);
    EXPECT_EQ(third.values.name, "Weekly");
    EXPECT_EQ(third.values.weekdays,
              (std::array<bool, 7>{true, false, false, false, false, false, true}));
}

// Turning a dates entry into a daily one keeps its name, takes the default 11:00 start, and leaves
// its old dates and count in place. Unticking Sunday rewrites only the weekday list and its count.
TEST(ExceptionWizardModel, EditingChangesOnlyTheSelectedEntryAndKeepsOtherKindsFields) {
    ExRec dates = namedException(ExTypes::xSelect, "Christmas");
    dates.ExDayCnt = 1;
    dates.ExDays = {0, encodeDate(2025, 12, 25)};
    ExRec weekly = namedException(ExTypes::xWeekly, "Weekend");
    weekly.ExWeekdayNum = 2;
    weekly.ExWeekDays = {0, 1, 7};
    ExList work = exceptionListOf({dates, weekly});

    ExceptionWizardModel toDaily(work, false, 1);
    toDaily.values.kind = ExTypes::xDaily;
    EXPECT_TRUE(runToFinish(toDaily).empty());
    ExceptionWizardModel saturdayOnly(work, false, 2);
    saturdayOnly.values.weekdays[0] = false;
    EXPECT_TRUE(runToFinish(saturdayOnly).empty());

    EXPECT_EQ(work.ExCnt, 2);
    const ExRec& e1 = work.ExEntry[1];
    EXPECT_EQ(e1.ExType, ExTypes::xDaily);
    EXPECT_EQ(e1.ExName, "Christmas");
    EXPECT_EQ(e1.ExTStart, encodeTime(11, 0, 0));
    EXPECT_EQ(e1.ExDayCnt, 1); // old dates stay, no longer counting
    EXPECT_EQ(e1.ExDays, dates.ExDays);
    const ExRec& e2 = work.ExEntry[2];
    EXPECT_EQ(e2.ExWeekdayNum, 1);
    EXPECT_EQ(e2.ExWeekDays, (std::vector<std::int32_t>{0, 7}));
}

// Ticking all day stores xAll but leaves ExTStart at the stored 8:00 instead of the 1:00 typed, so
// the former Between window remains in the entry.
TEST(ExceptionWizardModel, AllDayKeepsTheFormerWindow) {
    ExRec dates = namedException(ExTypes::xSelect, "Exam");
    dates.ExDayCnt = 1;
    dates.ExDays = {0, March2};
    dates.ExSelType = ExSelTypes::xBetween;
    dates.ExTStart = encodeTime(8, 0, 0);
    dates.ExTEnd = encodeTime(9, 0, 0);
    ExList work = exceptionListOf({dates});
    ExceptionWizardModel model(work, false, 1);
    model.values.allDay = true;
    model.values.selectStart = encodeTime(1, 0, 0);
    EXPECT_TRUE(runToFinish(model).empty());
    EXPECT_EQ(work.ExEntry[1].ExSelType, ExSelTypes::xAll);
    EXPECT_EQ(work.ExEntry[1].ExTStart, encodeTime(8, 0, 0));
}

// AddWeekday appends each day without sorting, keeping a zero in slot 0, and sets ExWeekdayNum to
// the number of real days: {0, 3, 5} gives 2.
TEST(AddWeekday, AppendsAndSizesTheList) {
    ExList work = exceptionListOf({namedException(ExTypes::xWeekly, "")});
    AddWeekday(work, 3, 1);
    AddWeekday(work, 5, 1);
    EXPECT_EQ(work.ExEntry[1].ExWeekdayNum, 2);
    EXPECT_EQ(work.ExEntry[1].ExWeekDays, (std::vector<std::int32_t>{0, 3, 5}));
}

} // namespace
} // namespace tintora
