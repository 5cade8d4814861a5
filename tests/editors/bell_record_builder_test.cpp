// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of storing and loading bells through the wizard's pages, for every kind and end type
#include "bell_wizard_fixtures.h"
#include "core/bell_file.h"
#include "editors/bell_record_builder.h"
#include "support/fake_clock.h"
#include "support/recording_messages.h"

#include <gtest/gtest.h>

namespace tintora {
namespace {

using test::sampleBell;
using test::tablesWithBells;
using test::wizardNow;
using test::wizardToday;
using Ints = std::vector<std::int32_t>;

// Runs the pages through every Next of the wizard, then stores them as Finish does.
void finish(BellTables& tables, BellEdit& edit, const BellWizardPages& pages) {
    // The clock is fixed at wizardNow(), so the wizard's checks against the present give the same
    // result on every run.
    test::FakeClock clock{wizardNow()};
    test::RecordingMessages messages;
    BellWizardFlow flow(tables, edit, clock, messages);
    // Each Next moves at most one page and there are nine pages, so ten presses is enough to reach
    // Finish. The guard keeps a wizard that never finishes from looping forever.
    for (int guard = 0; guard < 10; ++guard) {
        auto step = flow.next(pages);
        if (step == BellWizardFlow::Step::Finish) {
            // Stored as the bell store stores it.
            const AlRec bell = StoredBell(tables, edit, pages, flow);
            // A new bell takes the slot one past AlarmCount. The tables grow first, because the
            // at() below throws for a slot that does not exist yet. An edited bell overwrites its
            // own slot in place.
            if (edit.CurAlarm == tables.AlarmCount + 1) {
                tables.growForNewBell();
                tables.AlarmCount += 1;
            }
            tables.Alarms.at(static_cast<std::size_t>(edit.CurAlarm)) = bell;
            return;
        }
        // Any step that neither moves nor finishes is a refusal. The message shows the warning the
        // flow recorded for it.
        ASSERT_EQ(step, BellWizardFlow::Step::Moved) << messages.warnings.back();
    }
    FAIL() << "never reached Finish";
}

// The edit state is reset to a plain edit of `bell`, without new or duplicate flags, before the
// pages are loaded from the tables.
BellWizardPages editPages(const BellTables& tables, BellEdit& edit, std::int32_t bell) {
    edit = {.CurAlarm = bell, .NewAlarm = false, .DupAlarm = false};
    return LoadBellForWizard(tables, edit, wizardToday());
}

// Each appender raises its count by one and puts the value at that new index. Slot 0 holds 0 and
// is never used, so two weekdays give a count of 2 and the list {0, 3, 5}.
TEST(ListAppenders, GrowTheListToCountPlusOne) {
    TimeRec tm;
    AddWeekday(tm, 3);
    AddWeekday(tm, 5);
    EXPECT_EQ(tm.AlWeekdayNum, 2);
    EXPECT_EQ(tm.AlWeekDays, (Ints{0, 3, 5}));
    AddMonthDay(tm, 31);
    AddMWeekday(tm, 7);
    AddMWeek(tm, 5);
    EXPECT_EQ(tm.AlMonthDays, (Ints{0, 31}));
    EXPECT_EQ(tm.AlMWeekDays, (Ints{0, 7}));
    EXPECT_EQ(tm.AlMWeekDW, (Ints{0, 5}));
    // Each of the three monthly lists got one value, so the counts add up to 1 + 1 + 1.
    EXPECT_EQ(tm.AlMonthDayNum + tm.AlMWeekDayNum + tm.AlMWeekDWNum, 3);
}

// Edit and Finish without changes writes back the same bell, for every kind and end type.
TEST(StoreBell, EditingWithoutChangesKeepsEveryBellAsItWas) {
    BellEdit edit;
    AlRec off = sampleBell(AlTypes::Weekly);
    off.alname = "Off";
    off.enabled = false;
    off.tm.AlXWeeks = 2;
    off.tm.AlEndType = AlarmRepTypes::Individual;
    AlRec byWeek = sampleBell(AlTypes::Monthly);
    byWeek.alname = "ByWeek";
    byWeek.tm.AlMonthType = MonthTypes::MWeekDays;
    byWeek.tm.AlMWeekDayNum = 2;
    byWeek.tm.AlMWeekDays = {0, 1, 7};
    byWeek.tm.AlMWeekDWNum = 0;
    byWeek.tm.AlMWeekDW = {0};
    BellTables tables = tablesWithBells({sampleBell(AlTypes::Daily), sampleBell(AlTypes::Weekly),
                                         sampleBell(AlTypes::Monthly), sampleBell(AlTypes::Select),
                                         sampleBell(AlTypes::Minute), sampleBell(AlTypes::Hourly),
                                         sampleBell(AlTypes::Annually), off, byWeek});
    // Alarms is indexed from 1, so this is the Daily bell. Its start in 2001 lies before
    // wizardNow() and must still pass an unchanged edit.
    tables.Alarms[1].tm.AlStartDate = encodeDate(2001, 1, 1); // a past start is no obstacle
    const std::string before = BellFileText(tables);
    for (std::int32_t n = 1; n <= tables.AlarmCount; ++n) {
        // Every bell is loaded into the pages and finished unchanged. The whole file text must
        // match the snapshot after each one.
        finish(tables, edit, editPages(tables, edit, n));
        EXPECT_EQ(BellFileText(tables), before)
            << tables.Alarms[static_cast<std::size_t>(n)].alname;
    }
    EXPECT_EQ(tables.AlarmCount, 9);
    // Slot 8 is the bell named "Off", which keeps its disabled state through the edit.
    EXPECT_FALSE(tables.Alarms[8].enabled);
}

// The sample weekly bell holds Monday and Wednesday as {0, 2, 4}. Ticking only page index 5 stores
// the value 6, because a stored weekday is its page index plus one.
TEST(StoreBell, AWeeklyBellGivenOtherDaysShrinksItsCountButNotItsOldElements) {
    BellEdit edit;
    AlRec bell = sampleBell(AlTypes::Weekly); // Monday and Wednesday
    bell.tm.AlXWeeks = 1;
    BellTables tables = tablesWithBells({bell});
    auto pages = editPages(tables, edit, 1);
    pages.weekdays = {};
    pages.weekdays[5] = true; // Friday
    finish(tables, edit, pages);
    EXPECT_EQ(tables.Alarms[1].tm.AlWeekdayNum, 1);
    EXPECT_EQ(tables.Alarms[1].tm.AlWeekDays, (Ints{0, 6}));
    EXPECT_EQ(tables.Alarms[1].tm.AlXWeeks, 1);
}

TEST(StoreBell, MonthlyByWeekStoresWeekdaysAndWeeks) {
    BellEdit edit;
    BellTables tables = tablesWithBells({sampleBell(AlTypes::Daily)});
    auto pages = editPages(tables, edit, 1);
    pages.end = BellEndChoice::Forever;
    pages.frequency = AlTypes::Monthly;
    pages.monthly = MonthlyChoice::SpecifiedDaysByWeek;
    // The page indices become stored values plus one: weekday index 2 becomes 3, and week index 4
    // becomes 5.
    pages.monthWeekdays[2] = true; // Tuesday
    pages.monthWeeks[4] = true;    // last week
    finish(tables, edit, pages);
    const TimeRec& tm = tables.Alarms[1].tm;
    EXPECT_EQ(tm.AlType, AlTypes::Monthly);
    EXPECT_EQ(tm.AlMonthType, MonthTypes::MWeekDays);
    EXPECT_EQ(tm.AlMWeekDayNum, 1);
    EXPECT_EQ(tm.AlMWeekDays, (Ints{0, 3}));
    EXPECT_EQ(tm.AlMWeekDWNum, 1);
    EXPECT_EQ(tm.AlMWeekDW, (Ints{0, 5}));
    EXPECT_EQ(tm.AlXDays, 2); // the daily interval it had stays
}

// An XTimes end cannot be shown in the wizard, so it opens as "until date" with the bell's own end
// of 2026-12-24 17:00. Finish then stores it as an SDate end.
TEST(StoreBell, AnXTimesBellOpensAsUntilDateAndIsStoredAsSDate) {
    BellEdit edit;
    AlRec bell = sampleBell(AlTypes::Hourly);
    bell.tm.AlEndType = AlarmRepTypes::XTimes;
    BellTables tables = tablesWithBells({bell});
    auto pages = editPages(tables, edit, 1);
    EXPECT_EQ(pages.end, BellEndChoice::UntilDate);
    EXPECT_EQ(pages.endDate, encodeDate(2026, 12, 24));
    finish(tables, edit, pages);
    EXPECT_EQ(tables.Alarms[1].tm.AlEndType, AlarmRepTypes::SDate);
    EXPECT_EQ(tables.Alarms[1].tm.AlEndDate, encodeDate(2026, 12, 24));
    EXPECT_EQ(tables.Alarms[1].tm.AlEndTime, encodeTime(17, 0, 0));
}

TEST(StoreBell, ANonRepeatingEditKeepsTheKindAndItsLists) {
    BellEdit edit;
    BellTables tables = tablesWithBells({sampleBell(AlTypes::Weekly)});
    auto pages = editPages(tables, edit, 1);
    // Choosing no repeats changes only the end type. The weekly kind and its weekday list {0, 2,
    // 4} stay as they were.
    pages.end = BellEndChoice::Individual;
    finish(tables, edit, pages);
    EXPECT_EQ(tables.Alarms[1].tm.AlEndType, AlarmRepTypes::Individual);
    EXPECT_EQ(tables.Alarms[1].tm.AlType, AlTypes::Weekly);
    EXPECT_EQ(tables.Alarms[1].tm.AlWeekDays, (Ints{0, 2, 4}));
}

// After bell 2 is deleted, AlarmCount is 2 and slot 3 still holds an old bell. The new bell must
// start from fresh values, not from those leftovers.
TEST(StoreBell, ANewBellFillsAnEmptySlotAfterTheLastBell) {
    BellTables tables = tablesWithBells(
        {sampleBell(AlTypes::Daily), sampleBell(AlTypes::Weekly), sampleBell(AlTypes::Select)});
    tables.deleteBell(2);
    // Leftovers in the freed slot must not reach the new bell.
    tables.Alarms[3] = sampleBell(AlTypes::Monthly);
    tables.Alarms[3].tm.AlMday = 9;
    BellEdit edit{.CurAlarm = 3, .NewAlarm = true, .DupAlarm = false};
    // NewBellPages starts from defaults for today. The test fills only the sound, the start time
    // and the name.
    auto pages = NewBellPages(wizardToday());
    pages.soundFile = test::existingSound("new.mp3");
    pages.startTime = encodeTime(14, 0, 0);
    pages.name = "New";
    finish(tables, edit, pages);

    ASSERT_EQ(tables.AlarmCount, 3);
    const AlRec& bell = tables.Alarms[3];
    EXPECT_EQ(bell.alname, "New");
    EXPECT_TRUE(bell.enabled);
    EXPECT_EQ(bell.tm.AlMday, 0);
    EXPECT_EQ(bell.tm.AlType, AlTypes::Daily);
    EXPECT_EQ(bell.tm.AlEndType, AlarmRepTypes::Individual);
    EXPECT_EQ(bell.tm.AlMonthDayNum, 0);
    EXPECT_TRUE(bell.tm.AlMonthDays.empty());
    EXPECT_EQ(bell.tm.AlStartDate, wizardToday());
    EXPECT_EQ(bell.tm.AlTime, encodeTime(14, 0, 0));
    EXPECT_EQ(bell.mu.wavfile, test::existingSound("new.mp3"));
    EXPECT_EQ(bell.mu.wavtype, SndTypes::Once);
    EXPECT_EQ(tables.Alarms.size(), 4U); // grown to the old AlarmCount + 2
}

// The tables hold no bell, so a new bell takes slot 1, which is one past an AlarmCount of 0.
TEST(StoreBell, TheFirstBellOfAnEmptyTableIsBellOne) {
    BellTables tables; // started without a bell file
    BellEdit edit{.CurAlarm = 1, .NewAlarm = true, .DupAlarm = false};
    auto pages = NewBellPages(wizardToday());
    pages.soundFile = test::existingSound("a.wav");
    pages.startTime = encodeTime(13, 0, 0);
    pages.name = "First";
    finish(tables, edit, pages);
    EXPECT_EQ(tables.AlarmCount, 1);
    EXPECT_EQ(tables.Alarms.at(1).alname, "First");
}

// For a duplicate, LoadBellForWizard itself changes the edit to a new bell at AlarmCount + 1 = 3.
// It also clears the name, so a name must be typed before Finish.
TEST(LoadBellForWizard, ADuplicateLoadsTheSourceWithoutItsNameAndBecomesNew) {
    AlRec source = sampleBell(AlTypes::Minute);
    source.enabled = false;
    BellTables tables = tablesWithBells({sampleBell(AlTypes::Daily), source});
    BellEdit edit{.CurAlarm = 2, .NewAlarm = false, .DupAlarm = true};
    auto pages = LoadBellForWizard(tables, edit, wizardToday());
    EXPECT_TRUE(edit.NewAlarm);
    EXPECT_EQ(edit.CurAlarm, 3);
    EXPECT_EQ(pages.name, "");
    EXPECT_TRUE(pages.repeatSound);
    EXPECT_EQ(pages.repeatTimeText, "30");
    EXPECT_EQ(pages.intervalText, "45");
    EXPECT_EQ(pages.frequency, AlTypes::Minute);
    // The source bell has no SDate end, so the end date defaults to two days after today, as it
    // does for a new bell.
    EXPECT_EQ(pages.endDate, wizardToday() + 2); // not an SDate bell: as for a new bell

    pages.name = "Copy";
    const std::string sourceBefore = BellFileText(tables);
    finish(tables, edit, pages);
    ASSERT_EQ(tables.AlarmCount, 3);
    EXPECT_TRUE(tables.Alarms[3].enabled);
    EXPECT_EQ(tables.Alarms[3].tm.AlXMin, 45);
    EXPECT_EQ(tables.Alarms[3].mu.reptimes, 30);
    // The copy is stored enabled, while the source in slot 2 keeps its disabled state and its
    // name.
    EXPECT_FALSE(tables.Alarms[2].enabled);
    EXPECT_EQ(tables.Alarms[2].alname, "Minute");
}

// The weekday list {0, 1, 9, 7} with a count of 3 ticks page indices 0 and 6. The value 9 lies
// outside 1 to 7 and ticks nothing.
TEST(LoadBellPages, TicksOnlyValidEntriesAndKeepsPastDates) {
    AlRec bell = sampleBell(AlTypes::Weekly);
    bell.tm.AlWeekdayNum = 3;
    bell.tm.AlWeekDays = {0, 1, 9, 7};
    bell.tm.AlXWeeks = 0; // opens as "Every X Weeks" with 0
    auto pages = LoadBellPages(bell, wizardToday(), true);
    EXPECT_EQ(pages.weekdays, (std::array<bool, 7>{true, false, false, false, false, false, true}));
    EXPECT_EQ(pages.weekly, WeeklyChoice::EveryXWeeks);
    EXPECT_EQ(pages.weeksText, "0");

    AlRec dates = sampleBell(AlTypes::Select);
    dates.tm.AlDayCount = 5; // more than the list holds
    // AlDayCount is 5, but only the two dates the list holds are shown. The April date is before
    // today and is still kept.
    pages = LoadBellPages(dates, wizardToday(), true);
    EXPECT_EQ(pages.dates, (std::vector<std::string>{"4/1/2026", "6/3/2026"}));
}

} // namespace
} // namespace tintora
