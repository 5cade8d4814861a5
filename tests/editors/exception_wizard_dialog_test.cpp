// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the exception wizard dialog: adding and editing each kind, names and refusals
#include "core/formats.h"
#include "editors/exception_wizard_dialog.h"
#include "exception_widgets.h"
#include "support/fake_clock.h"
#include "ui/time_field.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace tintora {
namespace {

using test::child;
using test::FakeClock;
using test::RecordingMessages;

// A fixed moment, 9:00 on 1 March 2025, for the fake clock; the calendar opens on this date and
// the timing of double picks is measured from it.
const TDateTime Today = encodeDate(2025, 3, 1) + encodeTime(9, 0, 0);

// Each test owns the exception list `work` that the wizard edits in place, a fake clock, and the
// messages raised. `owners` keeps the objectName of the window each warning or information was
// raised over, in the same order as the messages.
class ExceptionWizardDialogTest : public ::testing::Test {
protected:
    // Builds the wizard over `work`: newException chooses adding or editing, and cur is the entry
    // edited, counted from 1 (0 when adding). The factory hands the wizard a message sink for any
    // window it asks for, so every warning lands in `messages` and that window's name in `owners`.
    std::unique_ptr<ExceptionWizardDialog> open(bool newException, std::int32_t cur) {
        auto wizard = std::make_unique<ExceptionWizardDialog>(
            work, newException, cur, clock,
            [this](QWidget* w) {
                return std::make_unique<test::WindowRecordingMessages>(messages, owners, w);
            },
            nullptr);
        // Shown so that the isVisible check and window exposure behave as they would for a user.
        wizard->show();
        return wizard;
    }

    static void click(QWidget* w, const char* name) { child<QAbstractButton>(w, name)->click(); }
    // The stack index starts at 0 and the user's page numbers at 1, so index 0 is reported as page
    // 1.
    static int page(QWidget* w) { return child<QStackedWidget>(w, "pgEWiz")->currentIndex() + 1; }
    static QString notebookPage(QWidget* w) {
        // The objectName of the visible details page, such as SelectDates, Weekly or Daily, which
        // is how the tests tell which kind's controls are showing.
        return child<QStackedWidget>(w, "Notebook12")->currentWidget()->objectName();
    }
    static void setTime(QWidget* w, const char* name, int hour, int minute) {
        child<TimeField>(w, name)->setTime(QTime(hour, minute));
    }
    // Selects the date on the calendar, then presses Add, the way a user adds one date at a time.
    static void pickAndAdd(QWidget* w, int year, int month, int day) {
        child<QCalendarWidget>(w, "PlannerCalendar2")->setSelectedDate(QDate(year, month, day));
        click(w, "btnAdd");
    }
    // The date list as displayed text, top to bottom, so both the format and the order are
    // checked.
    static QStringList dateLines(QWidget* w) {
        QStringList lines;
        auto* list = child<QListWidget>(w, "rzListBox1");
        for (int i = 0; i < list->count(); ++i) {
            lines << list->item(i)->text();
        }
        return lines;
    }

    // Held from index 1: slot 0 is a placeholder and ExCnt counts only the real entries.
    ExList work;
    FakeClock clock{Today};
    RecordingMessages messages;
    std::vector<std::string> owners;
};

// Adding opens on page 1 with Selected Dates and all day chosen, the select-date times disabled,
// the calendar on the clock's date and the name limited to 80 characters.
TEST_F(ExceptionWizardDialogTest, OpensForAddingWithItsDefaults) {
    auto w = open(true, 0);
    EXPECT_EQ(w->windowTitle(), "Add Exception");
    EXPECT_EQ(w->width(), 445);
    EXPECT_GE(w->height(), 321); // taller where the font needs it for six week rows
    EXPECT_EQ(child<QLabel>(w.get(), "lblTitle")->text(), "Holiday/Exception Wizard");
    EXPECT_EQ(page(w.get()), 1);
    EXPECT_TRUE(child<QRadioButton>(w.get(), "rbSelectedDates")->isChecked());
    EXPECT_EQ(notebookPage(w.get()), "SelectDates");
    EXPECT_FALSE(child<QPushButton>(w.get(), "btnPrevious")->isEnabled());
    EXPECT_EQ(child<QPushButton>(w.get(), "btnNext")->text(), "Next >>");
    EXPECT_EQ(child<TimeField>(w.get(), "dtStart")->time(), QTime(11, 0));
    EXPECT_EQ(child<TimeField>(w.get(), "dtEnd")->time(), QTime(13, 0));
    EXPECT_TRUE(child<QRadioButton>(w.get(), "rbAll")->isChecked());
    EXPECT_FALSE(child<TimeField>(w.get(), "dtsStart")->isEnabled());
    EXPECT_FALSE(child<TimeField>(w.get(), "dtsEnd")->isEnabled());
    EXPECT_EQ(child<QCalendarWidget>(w.get(), "PlannerCalendar2")->selectedDate(),
              QDate(2025, 3, 1));
    EXPECT_EQ(child<QLineEdit>(w.get(), "teExceptionName")->maxLength(), 80);

    // Choosing Between enables the select-date time fields at once; changing the kind switches the
    // details page without pressing Next.
    click(w.get(), "rbBetween");
    EXPECT_TRUE(child<TimeField>(w.get(), "dtsStart")->isEnabled());
    EXPECT_TRUE(child<TimeField>(w.get(), "dtsEnd")->isEnabled());
    click(w.get(), "rbWeekly");
    EXPECT_EQ(notebookPage(w.get()), "Weekly");
    click(w.get(), "rbDaily");
    EXPECT_EQ(notebookPage(w.get()), "Daily");
}

TEST_F(ExceptionWizardDialogTest, EveryControlIsNamedForTestsAndScreenReaders) {
    auto w = open(true, 0);
    EXPECT_TRUE(test::everyControlNamed(w.get()));
}

TEST_F(ExceptionWizardDialogTest, AddsSelectedDatesBetweenTimes) {
    auto w = open(true, 0);
    click(w.get(), "btnNext");
    EXPECT_EQ(page(w.get()), 2);
    EXPECT_TRUE(child<QPushButton>(w.get(), "btnPrevious")->isEnabled());
    // March 10 is picked twice but listed once, and March 2 is shown first although it was added
    // second.
    pickAndAdd(w.get(), 2025, 3, 10);
    pickAndAdd(w.get(), 2025, 3, 2);
    pickAndAdd(w.get(), 2025, 3, 10);
    EXPECT_EQ(dateLines(w.get()), (QStringList{"3/2/2025", "3/10/2025"}));
    click(w.get(), "rbBetween");
    setTime(w.get(), "dtsStart", 10, 0);
    setTime(w.get(), "dtsEnd", 10, 30);
    // The Between window 10:00 to 10:30 is in order, so page 2 is accepted and page 3 offers the
    // default name with a Finish caption.
    click(w.get(), "btnNext");
    EXPECT_EQ(page(w.get()), 3);
    EXPECT_EQ(child<QPushButton>(w.get(), "btnNext")->text(), "Finish");
    EXPECT_EQ(child<QLineEdit>(w.get(), "teExceptionName")->text(), "Selected Dates");
    click(w.get(), "btnNext");

    // Finish accepts the dialog and stores one new entry at index 1.
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_TRUE(messages.warnings.empty());
    ASSERT_EQ(work.ExCnt, 1);
    const ExRec& e = work.ExEntry.at(1);
    EXPECT_EQ(e.ExType, ExTypes::xSelect);
    EXPECT_EQ(e.ExName, "Selected Dates");
    EXPECT_EQ(e.ExSelType, ExSelTypes::xBetween);
    // ExDays is held from index 1 as well: slot 0 is zero and the dates follow in ascending order.
    EXPECT_EQ(e.ExDays,
              (std::vector<TDateTime>{0, encodeDate(2025, 3, 2), encodeDate(2025, 3, 10)}));
    EXPECT_EQ(timeToStr(e.ExTStart), "10:00:00AM");
    EXPECT_EQ(timeToStr(e.ExTEnd), "10:30:00AM");
}

// Times typed whole into a fresh field are kept as meant; one that cannot be read is refused.
TEST_F(ExceptionWizardDialogTest, TypedTimesAreTakenAsMeantOrRefused) {
    // Replaces the whole text as a person would: make the window active, click into the field's
    // inner line edit, select everything with Ctrl+A, then type.
    const auto typeOver = [](QAbstractSpinBox* field, const QString& text) {
        QApplication::setActiveWindow(field->window()); // the person's window has the keyboard
        auto* edit = field->findChild<QLineEdit*>();
        QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, text);
    };
    auto w = open(true, 0);
    auto* daily = child<QRadioButton>(w.get(), "rbDaily");
    // A real mouse press and release instead of click(), so the selection goes through the
    // widget's own event handling.
    QTest::mouseClick(daily, Qt::LeftButton, {}, QPoint(8, daily->height() / 2));
    QTest::mouseClick(child<QPushButton>(w.get(), "btnNext"), Qt::LeftButton);
    // 12:30 with no AM or PM is kept as 12:30 PM, and "1:45:00 pm" as 1:45 PM.
    typeOver(child<QAbstractSpinBox>(w.get(), "dtStart"), QStringLiteral("12:30"));
    typeOver(child<QAbstractSpinBox>(w.get(), "dtEnd"), QStringLiteral("1:45:00 pm"));
    QTest::mouseClick(child<QPushButton>(w.get(), "btnNext"), Qt::LeftButton);
    EXPECT_EQ(page(w.get()), 3);
    // Leaving page 2 and coming back shows what was stored, redisplayed with seconds, a two-digit
    // hour and upper-case PM.
    QTest::mouseClick(child<QPushButton>(w.get(), "btnPrevious"), Qt::LeftButton);
    EXPECT_EQ(child<QAbstractSpinBox>(w.get(), "dtStart")->text(), "12:30:00 PM");
    EXPECT_EQ(child<QAbstractSpinBox>(w.get(), "dtEnd")->text(), "01:45:00 PM");

    // Minute 75 cannot be read as a time of day, so Next stays on page 2 and gives a single
    // warning that quotes the typed text.
    typeOver(child<QAbstractSpinBox>(w.get(), "dtEnd"), QStringLiteral("1:75"));
    QTest::mouseClick(child<QPushButton>(w.get(), "btnNext"), Qt::LeftButton);
    EXPECT_EQ(page(w.get()), 2);
    EXPECT_EQ(messages.warnings, std::vector<std::string>{"\"1:75\" is not a time of day. Please "
                                                          "type a time such as 8:40 AM, 8:40 PM "
                                                          "or 20:40."});
    // A 24-hour 13:45 is accepted as 1:45 PM; the first Next reaches page 3 and the second one
    // finishes.
    typeOver(child<QAbstractSpinBox>(w.get(), "dtEnd"), QStringLiteral("13:45"));
    QTest::mouseClick(child<QPushButton>(w.get(), "btnNext"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(w.get(), "btnNext"), Qt::LeftButton);
    ASSERT_EQ(work.ExCnt, 1);
    EXPECT_EQ(timeToStr(work.ExEntry.at(1).ExTStart), "12:30:00PM");
    EXPECT_EQ(timeToStr(work.ExEntry.at(1).ExTEnd), "01:45:00PM");
}

// A name typed on page 1 is still there on page 3 rather than being replaced by the kind's
// default, and a daily window whose start equals its end is accepted.
TEST_F(ExceptionWizardDialogTest, AddsADailyWindowWithATypedName) {
    auto w = open(true, 0);
    click(w.get(), "rbDaily");
    child<QLineEdit>(w.get(), "teExceptionName")->setText("Lunch");
    click(w.get(), "btnNext");
    EXPECT_EQ(notebookPage(w.get()), "Daily");
    setTime(w.get(), "dtStart", 12, 0);
    setTime(w.get(), "dtEnd", 12, 0);
    click(w.get(), "btnNext");
    EXPECT_EQ(child<QLineEdit>(w.get(), "teExceptionName")->text(), "Lunch");
    click(w.get(), "btnNext");

    ASSERT_EQ(work.ExCnt, 1);
    EXPECT_EQ(work.ExEntry.at(1).ExType, ExTypes::xDaily);
    EXPECT_EQ(work.ExEntry.at(1).ExName, "Lunch");
    EXPECT_EQ(timeToStr(work.ExEntry.at(1).ExTStart), "12:00:00PM");
    EXPECT_EQ(timeToStr(work.ExEntry.at(1).ExTEnd), "12:00:00PM");
}

// Saturday was ticked before Sunday, yet the stored list is Sunday 1 then Saturday 7, after the
// zero in slot 0.
TEST_F(ExceptionWizardDialogTest, AddsWeekdaysAndTheWizardsAddWeekdayAppends) {
    auto w = open(true, 0);
    click(w.get(), "rbWeekly");
    click(w.get(), "btnNext");
    click(w.get(), "cbSaturday2");
    click(w.get(), "cbSunday2");
    click(w.get(), "btnNext");
    EXPECT_EQ(child<QLineEdit>(w.get(), "teExceptionName")->text(), "Weekly");
    click(w.get(), "btnNext");
    ASSERT_EQ(work.ExCnt, 1);
    EXPECT_EQ(work.ExEntry.at(1).ExType, ExTypes::xWeekly);
    EXPECT_EQ(work.ExEntry.at(1).ExWeekDays, (std::vector<std::int32_t>{0, 1, 7}));

    // AddWeekday appends day 4 to entry 1 without sorting and raises its count from 2 to 3.
    w->AddWeekday(4, 1);
    EXPECT_EQ(work.ExEntry.at(1).ExWeekdayNum, 3);
    EXPECT_EQ(work.ExEntry.at(1).ExWeekDays, (std::vector<std::int32_t>{0, 1, 7, 4}));
}

// Each stored kind opens with its radio button, times, dates and weekday boxes loaded from the
// entry, and Finish writes the edits back to that same entry.
TEST_F(ExceptionWizardDialogTest, EditsEachKindFromItsStoredValues) {
    ExRec daily;
    daily.ExType = ExTypes::xDaily;
    daily.ExTStart = encodeTime(12, 0, 0);
    daily.ExTEnd = encodeTime(13, 0, 0);
    ExRec dates;
    dates.ExType = ExTypes::xSelect;
    dates.ExName = "Christmas";
    dates.ExDayCnt = 2;
    dates.ExDays = {0, encodeDate(2025, 12, 25), encodeDate(2025, 12, 26)};
    ExRec weekly;
    weekly.ExType = ExTypes::xWeekly;
    weekly.ExName = "Weekend";
    weekly.ExWeekdayNum = 2;
    weekly.ExWeekDays = {0, 1, 7};
    work.ExCnt = 3;
    // Slot 0 is the placeholder, so the daily, dates and weekly entries are edited as entries 1, 2
    // and 3.
    work.ExEntry = {ExRec{}, daily, dates, weekly};

    {
        auto w = open(false, 1);
        EXPECT_EQ(w->windowTitle(), "Edit Exception");
        EXPECT_TRUE(child<QRadioButton>(w.get(), "rbDaily")->isChecked());
        EXPECT_EQ(child<TimeField>(w.get(), "dtStart")->time(), QTime(12, 0));
        // Entry 1 has no stored name, so the wizard offers the kind name Daily, and that is the
        // name saved.
        EXPECT_EQ(child<QLineEdit>(w.get(), "teExceptionName")->text(), "Daily");
        click(w.get(), "btnNext");
        setTime(w.get(), "dtEnd", 14, 0);
        click(w.get(), "btnNext");
        click(w.get(), "btnNext");
    }
    {
        auto w = open(false, 2);
        EXPECT_TRUE(child<QRadioButton>(w.get(), "rbSelectedDates")->isChecked());
        EXPECT_TRUE(child<QRadioButton>(w.get(), "rbAll")->isChecked());
        EXPECT_FALSE(child<TimeField>(w.get(), "dtsStart")->isEnabled());
        EXPECT_EQ(dateLines(w.get()), (QStringList{"12/25/2025", "12/26/2025"}));
        click(w.get(), "btnNext");
        // Row 1 is 26 December; Button2 removes the selected row, leaving one date and ExDayCnt 1.
        child<QListWidget>(w.get(), "rzListBox1")->setCurrentRow(1);
        click(w.get(), "Button2");
        click(w.get(), "btnNext");
        click(w.get(), "btnNext");
    }
    {
        auto w = open(false, 3);
        EXPECT_TRUE(child<QRadioButton>(w.get(), "rbWeekly")->isChecked());
        EXPECT_TRUE(child<QCheckBox>(w.get(), "cbSunday2")->isChecked());
        EXPECT_TRUE(child<QCheckBox>(w.get(), "cbSaturday2")->isChecked());
        EXPECT_FALSE(child<QCheckBox>(w.get(), "cbMonday2")->isChecked());
        click(w.get(), "btnNext");
        // Unticking Sunday leaves only Saturday, which is stored as {0, 7}.
        click(w.get(), "cbSunday2");
        click(w.get(), "btnNext");
        click(w.get(), "btnNext");
    }

    EXPECT_TRUE(messages.warnings.empty());
    ASSERT_EQ(work.ExCnt, 3);
    EXPECT_EQ(work.ExEntry.at(1).ExName, "Daily");
    EXPECT_EQ(timeToStr(work.ExEntry.at(1).ExTEnd), "02:00:00PM");
    EXPECT_EQ(work.ExEntry.at(2).ExDays, (std::vector<TDateTime>{0, encodeDate(2025, 12, 25)}));
    EXPECT_EQ(work.ExEntry.at(2).ExDayCnt, 1);
    EXPECT_EQ(work.ExEntry.at(3).ExName, "Weekend");
    EXPECT_EQ(work.ExEntry.at(3).ExWeekDays, (std::vector<std::int32_t>{0, 7}));
}

// Each refusal keeps the wizard on its page and is raised over the wizard's own window,
// frmExceptions, so all five recorded owners carry that name.
TEST_F(ExceptionWizardDialogTest, RefusalsKeepTheirPageAndAppearOverTheWizard) {
    auto w = open(true, 0);
    click(w.get(), "btnNext");
    click(w.get(), "btnNext"); // no date
    click(w.get(), "rbBetween");
    pickAndAdd(w.get(), 2025, 3, 10);
    setTime(w.get(), "dtsStart", 13, 0);
    setTime(w.get(), "dtsEnd", 11, 0);
    // Only the reversed window is refused here; the date added just before has already met the
    // date check.
    click(w.get(), "btnNext"); // dates, reversed window
    EXPECT_EQ(page(w.get()), 2);

    click(w.get(), "btnPrevious");
    EXPECT_EQ(page(w.get()), 1);
    // Back on page 1, Previous is disabled again.
    EXPECT_FALSE(child<QPushButton>(w.get(), "btnPrevious")->isEnabled());
    click(w.get(), "rbDaily");
    click(w.get(), "btnNext");
    setTime(w.get(), "dtStart", 13, 0);
    setTime(w.get(), "dtEnd", 11, 0);
    click(w.get(), "btnNext"); // daily, reversed window
    EXPECT_EQ(page(w.get()), 2);

    click(w.get(), "btnPrevious");
    click(w.get(), "rbWeekly");
    click(w.get(), "btnNext");
    click(w.get(), "btnNext"); // no weekday
    EXPECT_EQ(page(w.get()), 2);

    click(w.get(), "cbMonday2");
    click(w.get(), "btnNext");
    // With the name emptied, Finish is refused; the page stays at 3 and the wizard stays open.
    child<QLineEdit>(w.get(), "teExceptionName")->clear();
    click(w.get(), "btnNext"); // no name
    EXPECT_EQ(page(w.get()), 3);
    EXPECT_TRUE(w->isVisible());

    EXPECT_EQ(
        messages.warnings,
        (std::vector<std::string>{
            "Please select at least one date to exclude", "Warning: End time is before start time",
            "Warning: End time is before start time",
            "Warning: No days of week selected. Please select at least one day of the week.",
            EmptyExceptionNameMessage}));
    EXPECT_EQ(owners, std::vector<std::string>(5, "frmExceptions"));
    // Nothing was stored, because every attempt to move on or finish was refused.
    EXPECT_EQ(work.ExCnt, 0);
}

// Two picks of 18 April 4e-6 days apart, about a third of a second, count as a double pick and add
// the date once. Picks of 21 April a whole second apart add nothing.
TEST_F(ExceptionWizardDialogTest, DoublePickOnTheCalendarAddsTheDate) {
    auto w = open(true, 0);
    auto* calendar = child<QCalendarWidget>(w.get(), "PlannerCalendar2");
    emit calendar->clicked(QDate(2025, 4, 18));
    clock.set(Today + 4e-6);
    emit calendar->clicked(QDate(2025, 4, 18));
    EXPECT_EQ(dateLines(w.get()), QStringList{"4/18/2025"});
    clock.set(Today + 1.0 / 86400);
    emit calendar->clicked(QDate(2025, 4, 21));
    clock.set(Today + 2.0 / 86400);
    emit calendar->clicked(QDate(2025, 4, 21));
    EXPECT_EQ(dateLines(w.get()), QStringList{"4/18/2025"});
}

TEST_F(ExceptionWizardDialogTest, EveryWeekRowShowsAndARealDoubleClickAddsTheDate) {
    auto w = open(true, 0);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    click(w.get(), "btnNext");
    auto* calendar = child<QCalendarWidget>(w.get(), "PlannerCalendar2");
    calendar->setCurrentPage(2026, 11); // the 30th falls in the sixth week row
    QApplication::processEvents();
    auto* days = calendar->findChild<QAbstractItemView*>();
    // The day view's last model row must end inside the viewport, or a sixth week row would be cut
    // off.
    const QRect lastRow = days->visualRect(days->model()->index(days->model()->rowCount() - 1, 0));
    EXPECT_LE(lastRow.bottom(), days->viewport()->height()) << "the last week row is cut off";

    // Through the window, as the window system delivers it: press, release, press, release.
    QTest::mouseDClick(w->windowHandle(), Qt::LeftButton, {},
                       days->viewport()->mapTo(w.get(), lastRow.center()));
    // The date in the last row's first column depends on the week's first day, so only a lower
    // bound is checked, and the list must hold exactly the date that the double-click selected.
    EXPECT_GE(calendar->selectedDate(), QDate(2026, 11, 29));
    EXPECT_EQ(dateLines(w.get()), QStringList{QString::fromStdString(dateToStr(
                                      encodeDate(2026, 11, calendar->selectedDate().day())))});
}

// The Next button's accessible name follows its caption, so a screen reader announces Finish on
// page 3.
TEST_F(ExceptionWizardDialogTest, TheLastPagesButtonIsAnnouncedAsFinish) {
    auto w = open(true, 0);
    auto* next = child<QPushButton>(w.get(), "btnNext");
    EXPECT_EQ(next->accessibleName(), "Next");
    click(w.get(), "rbDaily");
    click(w.get(), "btnNext");
    click(w.get(), "btnNext");
    ASSERT_EQ(page(w.get()), 3);
    EXPECT_EQ(next->text(), "Finish");
    EXPECT_EQ(next->accessibleName(), "Finish");
}

// Cancelling with Button1 after changing the kind and the name rejects the dialog and leaves the
// stored weekly entry as it was, with no slot added.
TEST_F(ExceptionWizardDialogTest, CancelAfterChangesStoresNothing) {
    ExRec weekly;
    weekly.ExType = ExTypes::xWeekly;
    weekly.ExName = "Weekend";
    weekly.ExWeekdayNum = 1;
    weekly.ExWeekDays = {0, 7};
    work.ExCnt = 1;
    work.ExEntry = {ExRec{}, weekly};

    auto w = open(false, 1);
    click(w.get(), "rbDaily");
    click(w.get(), "btnNext");
    click(w.get(), "btnNext");
    child<QLineEdit>(w.get(), "teExceptionName")->setText("Changed");
    click(w.get(), "Button1");
    EXPECT_EQ(w->result(), QDialog::Rejected);
    ASSERT_EQ(work.ExCnt, 1);
    EXPECT_EQ(work.ExEntry.size(), 2u);
    EXPECT_EQ(work.ExEntry[1].ExType, ExTypes::xWeekly);
    EXPECT_EQ(work.ExEntry[1].ExName, "Weekend");
}

} // namespace
} // namespace tintora
