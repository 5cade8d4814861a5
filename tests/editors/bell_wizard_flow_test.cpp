// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the bell wizard's page flow: each kind's route, number parsing and every refusal
#include "bell_refusal_cases.h"
#include "bell_wizard_fixtures.h"
#include "editors/bell_wizard_flow.h"
#include "support/fake_clock.h"
#include "support/recording_messages.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace tintora {

// Failures show the page by the number the user sees.
inline void PrintTo(BellWizardPage page, std::ostream* out) {
    *out << "page " << static_cast<int>(page);
}

namespace {

using test::validPages;
using test::wizardNow;
using test::wizardToday;

// Every test gets this table of two bells, "Daily" in element 1 and "Weekly" in element 2, a clock
// stopped at noon on the wizard's today, and a new bell in slot 3, one past the stored two. `flow`
// is declared last because members are built in declaration order, so its four arguments already
// exist when it is constructed.
struct FlowFixture : ::testing::Test {
    BellTables tables = test::tablesWithBells(
        {test::sampleBell(AlTypes::Daily), test::sampleBell(AlTypes::Weekly)});
    test::FakeClock clock{wizardNow()};
    test::RecordingMessages messages;
    BellEdit edit{.CurAlarm = 3, .NewAlarm = true, .DupAlarm = false};
    BellWizardFlow flow{tables, edit, clock, messages};

    // Presses Next until the wizard refuses, finishes, or `limit` steps have passed; returns the
    // pages shown after each step.
    std::vector<BellWizardPage> walk(const BellWizardPages& pages, int limit = 10) {
        // Only pages reached by a Moved step are recorded, so the starting page is never in the
        // result. The step that stops the walk, Stayed or Finish, is not recorded either, so the
        // last element is where the flow rests.
        std::vector<BellWizardPage> shown;
        for (int step = 0; step < limit; ++step) {
            auto result = flow.next(pages);
            if (result != BellWizardFlow::Step::Moved) {
                break;
            }
            shown.push_back(flow.page());
        }
        return shown;
    }
};

// Surrounding blanks are trimmed, and one optional sign is allowed before plain decimal digits.
// Anything else gives nullopt: a fraction, an exponent, hex, inner blanks, a bare or doubled sign,
// or a value above 2147483647, the largest int32.
TEST(ParseWholeNumber, AcceptsSignedDecimalIntegersOnly) {
    struct Case {
        const char* text;
        std::optional<std::int32_t> value;
    };
    const Case cases[] = {{"5", 5},
                          {" 7 ", 7},
                          {"+3", 3},
                          {"-2", -2},
                          {"2147483647", 2147483647},
                          {"", std::nullopt},
                          {"  ", std::nullopt},
                          {"abc", std::nullopt},
                          {"2.5", std::nullopt},
                          {"1e3", std::nullopt},
                          {"0x10", std::nullopt},
                          {"2147483648", std::nullopt},
                          {"+", std::nullopt},
                          {"+-1", std::nullopt},
                          {"3 4", std::nullopt}};
    for (const auto& c : cases) {
        // The text is quoted in the failure message so that blank and empty cases can be told
        // apart.
        EXPECT_EQ(parseWholeNumber(c.text), c.value) << '"' << c.text << '"';
    }
}

// A route lists the pages after the first one. Minute, Hourly, Daily and Annually share the
// Interval page, while Weekly, Monthly and Select each have their own page. With five pages per
// route, both captions[size-2] and back() exist.
TEST_F(FlowFixture, EachKindTakesItsOwnRouteAndTheNamePageReadsFinish) {
    using enum BellWizardPage;
    struct Case {
        AlTypes kind;
        std::vector<BellWizardPage> route;
    };
    const Case cases[] = {{AlTypes::Minute, {Start, Repetition, Frequency, Interval, Name}},
                          {AlTypes::Hourly, {Start, Repetition, Frequency, Interval, Name}},
                          {AlTypes::Daily, {Start, Repetition, Frequency, Interval, Name}},
                          {AlTypes::Annually, {Start, Repetition, Frequency, Interval, Name}},
                          {AlTypes::Weekly, {Start, Repetition, Frequency, Weekly, Name}},
                          {AlTypes::Monthly, {Start, Repetition, Frequency, Monthly, Name}},
                          {AlTypes::Select, {Start, Repetition, Frequency, Dates, Name}}};
    for (const auto& c : cases) {
        // Each case gets a fresh flow so that it starts on the first page; the fixture's flow
        // would keep the previous case's page.
        BellWizardFlow fresh(tables, edit, clock, messages);
        std::vector<BellWizardPage> shown;
        std::vector<std::string> captions;
        auto pages = validPages(c.kind);
        // With valid pages, the loop ends when Next on the name page returns Finish. That step is
        // not recorded, so the last caption is read while the Name page is showing.
        while (fresh.next(pages) == BellWizardFlow::Step::Moved) {
            shown.push_back(fresh.page());
            captions.push_back(fresh.nextCaption());
        }
        EXPECT_EQ(shown, c.route) << static_cast<int>(c.kind);
        EXPECT_EQ(captions.back(), "Finish");
        EXPECT_EQ(captions[captions.size() - 2], "Next >>");
        EXPECT_EQ(fresh.kind(), c.kind);
    }
    // The recorder is shared by all seven cases, so this proves that none of the valid page sets
    // drew a warning.
    EXPECT_TRUE(messages.warnings.empty());
}

// With the Individual end choice, the wizard goes from Repetition straight to Name, skipping
// Frequency and the kind's own page.
TEST_F(FlowFixture, ANonRepeatingBellSkipsTheFrequencyPages) {
    auto pages = validPages(AlTypes::Weekly);
    pages.end = BellEndChoice::Individual;
    EXPECT_EQ(walk(pages),
              (std::vector<BellWizardPage>{BellWizardPage::Start, BellWizardPage::Repetition,
                                           BellWizardPage::Name}));
    EXPECT_EQ(flow.nextCaption(), "Finish");
    // The walk has already received one Finish from the name page. A second Next answers Finish
    // again, so the flow stays on Name after finishing.
    EXPECT_EQ(flow.next(pages), BellWizardFlow::Step::Finish);
}

// Every refusal: the exact message, the wizard stays on the page, nothing else is said. The
// tintora-cli tests run the same cases through `bell add`.
TEST_F(FlowFixture, RefusesBadInputOnItsPage) {
    for (const auto& c : test::bellRefusals()) {
        // Warnings are cleared for each case, so the comparison below sees only this case's
        // message.
        messages.warnings.clear();
        BellWizardFlow fresh(tables, edit, clock, messages);
        auto pages = validPages(c.kind);
        // Each case spoils one field of an otherwise valid page set, so the refusal must come from
        // the page named in c.page.
        c.spoil(pages);
        BellWizardFlow::Step step{};
        // The guard of 10 bounds the loop if a case never stops; the longest valid route takes six
        // Next presses.
        for (int guard = 0; guard < 10; ++guard) {
            step = fresh.next(pages);
            if (step != BellWizardFlow::Step::Moved) {
                break;
            }
        }
        EXPECT_EQ(step, BellWizardFlow::Step::Stayed) << c.what;
        EXPECT_EQ(fresh.page(), c.page) << c.what;
        EXPECT_EQ(messages.warnings, std::vector<std::string>{c.message}) << c.what;
        // Pressing Next again refuses again and still does not move.
        EXPECT_EQ(fresh.next(pages), BellWizardFlow::Step::Stayed) << c.what;
        EXPECT_EQ(fresh.page(), c.page) << c.what;
    }
}

// The maxima here match the intervalPageFor test: 7200 minutes, 1000 hours, 365 days and 20 years.
// Each case must reach Finish without a warning.
TEST_F(FlowFixture, BoundaryValuesPass) {
    struct Case {
        const char* what;
        AlTypes kind;
        std::function<void(BellWizardPages&)> set;
    };
    const Case cases[] = {
        {"start exactly now", AlTypes::Daily, [](auto& p) { p.startTime = encodeTime(12, 0, 0); }},
        {"end equal to start", AlTypes::Daily,
         [](auto& p) {
             p.end = BellEndChoice::UntilDate;
             p.endDate = p.startDay;
             p.endTime = p.startTime;
         }},
        {"repeat time 2", AlTypes::Daily,
         [](auto& p) {
             p.repeatSound = true;
             p.repeatTimeText = "2";
         }},
        {"repeat time 1000", AlTypes::Daily,
         [](auto& p) {
             p.repeatSound = true;
             p.repeatTimeText = "1000";
         }},
        {"weeks 3", AlTypes::Weekly,
         [](auto& p) {
             p.weekly = WeeklyChoice::EveryXWeeks;
             p.weeksText = "3";
         }},
        {"weeks 52", AlTypes::Weekly,
         [](auto& p) {
             p.weekly = WeeklyChoice::EveryXWeeks;
             p.weeksText = "52";
         }},
        {"weekly weeks text ignored unless chosen", AlTypes::Weekly,
         [](auto& p) { p.weeksText = "abc"; }},
        {"monday without week of month", AlTypes::Monthly,
         [](auto& p) {
             p.monthly = MonthlyChoice::SpecifiedDaysByWeek;
             p.monthWeekdays[1] = true;
         }},
        {"first day needs no box", AlTypes::Monthly,
         [](auto& p) { p.monthly = MonthlyChoice::FirstDay; }},
        {"minutes 7200", AlTypes::Minute, [](auto& p) { p.intervalText = "7200"; }},
        {"hours 1000", AlTypes::Hourly, [](auto& p) { p.intervalText = "1000"; }},
        {"days 365", AlTypes::Daily, [](auto& p) { p.intervalText = "365"; }},
        {"years 20", AlTypes::Annually, [](auto& p) { p.intervalText = "20"; }},
        {"interval 1", AlTypes::Daily, [](auto& p) { p.intervalText = "1"; }},
        {"name differing in case", AlTypes::Daily, [](auto& p) { p.name = "weekly"; }},
    };
    for (const auto& c : cases) {
        BellWizardFlow fresh(tables, edit, clock, messages);
        auto pages = validPages(c.kind);
        c.set(pages);
        BellWizardFlow::Step step{};
        for (int guard = 0; guard < 10; ++guard) {
            step = fresh.next(pages);
            if (step != BellWizardFlow::Step::Moved) {
                break;
            }
        }
        EXPECT_EQ(step, BellWizardFlow::Step::Finish) << c.what;
    }
    // gtest streams the message only when the expectation fails, so front() is reached only when
    // the list is non-empty.
    EXPECT_TRUE(messages.warnings.empty()) << messages.warnings.front();
}

TEST_F(FlowFixture, EditingChecksNeitherAPastStartNorATakenName) {
    // The edit is replaced before the first Next. For an existing bell (slot 1, not new), a start
    // in 2020 and the name "Weekly", held by slot 2, both pass.
    edit = {.CurAlarm = 1, .NewAlarm = false, .DupAlarm = false};
    auto pages = validPages(AlTypes::Daily);
    pages.startDay = encodeDate(2020, 1, 1);
    pages.name = "Weekly";
    walk(pages);
    // The walk already got Finish once; this second press must answer Finish again.
    EXPECT_EQ(flow.next(pages), BellWizardFlow::Step::Finish);
    EXPECT_TRUE(messages.warnings.empty());
}

TEST_F(FlowFixture, DuplicateChecksTheNameEvenWhenNotNew) {
    // A duplicate is normally new by the time Next is pressed; the name check holds either way.
    edit.NewAlarm = false;
    // Here the name check comes from DupAlarm alone. "Daily" collides with the bell in slot 1.
    edit.DupAlarm = true;
    auto pages = validPages(AlTypes::Daily);
    pages.name = "Daily";
    walk(pages);
    EXPECT_EQ(flow.page(), BellWizardPage::Name);
    EXPECT_EQ(flow.next(pages), BellWizardFlow::Step::Stayed);
    // The walk's last Next already drew this warning on the name page, and the press above drew it
    // again, so back() is used rather than comparing the whole list.
    EXPECT_EQ(messages.warnings.back(),
              "A bell already exists under the same.  Please rename the bell.");
}

TEST_F(FlowFixture, KeepsTheValuesOfTheLeftPages) {
    auto pages = validPages(AlTypes::Weekly);
    pages.end = BellEndChoice::UntilDate;
    // The 0.75 adds a time of day to the end date, and the end time carries a 1999 date. The
    // expected end moment, 1 July 2026 at 18:30, shows that the flow takes the date part of one
    // and the time part of the other.
    pages.endDate = encodeDate(2026, 7, 1) + 0.75;                  // only its date counts
    pages.endTime = encodeDate(1999, 1, 1) + encodeTime(18, 30, 0); // only its time counts
    pages.weekly = WeeklyChoice::EveryXWeeks;
    // The leading blank is trimmed, as parseWholeNumber allows.
    pages.weeksText = " 12";
    walk(pages);
    EXPECT_EQ(flow.page(), BellWizardPage::Name);
    // validPages starts the bell at 13:00 on today, an hour after the fake clock's noon.
    EXPECT_EQ(flow.startMoment(), wizardToday() + encodeTime(13, 0, 0));
    EXPECT_EQ(flow.endMoment(), encodeDate(2026, 7, 1) + encodeTime(18, 30, 0));
    EXPECT_EQ(flow.everyXWeeks(), 12);

    // A second flow checks that the Minute kind's interval and repeat-time texts are read back as
    // numbers.
    BellWizardFlow minutes(tables, edit, clock, messages);
    auto interval = validPages(AlTypes::Minute);
    interval.repeatSound = true;
    interval.repeatTimeText = "45";
    interval.intervalText = "90";
    while (minutes.next(interval) == BellWizardFlow::Step::Moved) {
    }
    EXPECT_EQ(minutes.interval(), 90);
    EXPECT_EQ(minutes.repeatTime(), 45);
}

TEST_F(FlowFixture, PreviousFollowsItsTable) {
    auto pages = validPages(AlTypes::Daily);
    // The flow starts on the Sound page, so Previous there has nothing to go back to.
    flow.previous(pages); // the first page: nothing happens
    EXPECT_EQ(flow.page(), BellWizardPage::Sound);
    EXPECT_FALSE(flow.previousEnabled());

    using enum BellWizardPage;
    struct Case {
        AlTypes kind;
        BellEndChoice end;
        std::vector<BellWizardPage> back; // pages Previous shows from the name page to the first
    };
    // Going back follows the same branches as going forward. Daily with Individual skips Frequency
    // and Interval, while UntilDate and Forever keep the kind's own page.
    const Case cases[] = {
        {AlTypes::Daily, BellEndChoice::Individual, {Repetition, Start, Sound}},
        {AlTypes::Minute, BellEndChoice::Forever, {Interval, Frequency, Repetition, Start, Sound}},
        {AlTypes::Weekly, BellEndChoice::Forever, {Weekly, Frequency, Repetition, Start, Sound}},
        {AlTypes::Monthly,
         BellEndChoice::UntilDate,
         {Monthly, Frequency, Repetition, Start, Sound}},
        {AlTypes::Select, BellEndChoice::Forever, {Dates, Frequency, Repetition, Start, Sound}},
    };
    for (const auto& c : cases) {
        BellWizardFlow fresh(tables, edit, clock, messages);
        auto p = validPages(c.kind);
        p.end = c.end;
        // Ten days after today puts the end date after the 13:00 start; it matters only for the
        // UntilDate case.
        p.endDate = wizardToday() + 10;
        while (fresh.next(p) == BellWizardFlow::Step::Moved) {
        }
        ASSERT_EQ(fresh.page(), Name);
        std::vector<BellWizardPage> back;
        while (fresh.page() != Sound) {
            fresh.previous(p);
            back.push_back(fresh.page());
            // Leaving the name page turns its "Finish" caption back into "Next >>" on every
            // earlier page.
            EXPECT_EQ(fresh.nextCaption(), "Next >>");
        }
        EXPECT_EQ(back, c.back) << static_cast<int>(c.kind);
        EXPECT_TRUE(fresh.previousEnabled()); // once page 1 was left, it stays enabled
    }
}

// The same text, 7200, passes as minutes but fails as hours. Going back from Name reaches
// Interval, then Frequency; choosing Hourly and pressing Next reopens Interval with the hourly
// maximum of 1000, which now refuses the kept text.
TEST_F(FlowFixture, ThePreviousKindsMaximumNoLongerHoldsAfterChoosingAnother) {
    auto pages = validPages(AlTypes::Minute);
    pages.intervalText = "7200";
    walk(pages);
    ASSERT_EQ(flow.page(), BellWizardPage::Name);
    flow.previous(pages);
    EXPECT_EQ(flow.page(), BellWizardPage::Interval);
    EXPECT_EQ(flow.intervalPage().prompt, "Enter the number of minutes for the alarm interval:");
    EXPECT_EQ(flow.intervalPage().note, "Repeat bell every X minutes (1-7200)");
    flow.previous(pages);
    pages.frequency = AlTypes::Hourly;
    flow.next(pages);
    EXPECT_EQ(flow.page(), BellWizardPage::Interval);
    EXPECT_EQ(flow.intervalPage().prompt, "Enter how often to repeat the hourly alarm:");
    EXPECT_EQ(flow.intervalPage().note, "Repeat bell every X hours (1-1000)");
    EXPECT_EQ(flow.intervalPage().maximum, 1000);
    EXPECT_EQ(flow.next(pages), BellWizardFlow::Step::Stayed);
    // Exactly one warning here shows that the earlier pass as minutes was silent.
    EXPECT_EQ(messages.warnings,
              std::vector<std::string>{"Repeat value is greater than maximum allowed value"});
}

TEST(IntervalPageFor, GivesTheTextsAndMaximumOfEachIntervalKind) {
    EXPECT_EQ(intervalPageFor(AlTypes::Daily)->prompt,
              "Enter how often to repeat the daily alarm:");
    EXPECT_EQ(intervalPageFor(AlTypes::Daily)->note, "Repeat bell every X days (1-365)");
    EXPECT_EQ(intervalPageFor(AlTypes::Daily)->maximum, 365);
    EXPECT_EQ(intervalPageFor(AlTypes::Annually)->prompt,
              "Enter how often to repeat the annual alarm:");
    EXPECT_EQ(intervalPageFor(AlTypes::Annually)->note, "Repeat bell every X years (1-20)");
    EXPECT_EQ(intervalPageFor(AlTypes::Annually)->maximum, 20);
    EXPECT_EQ(intervalPageFor(AlTypes::Minute)->maximum, 7200);
    // The Weekly, Monthly and Select kinds get no interval page, matching their own pages in the
    // route table.
    EXPECT_FALSE(intervalPageFor(AlTypes::Weekly));
    EXPECT_FALSE(intervalPageFor(AlTypes::Monthly));
    EXPECT_FALSE(intervalPageFor(AlTypes::Select));
}

} // namespace
} // namespace tintora
