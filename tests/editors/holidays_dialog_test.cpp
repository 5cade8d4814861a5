// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the Holidays/Exceptions dialog: adding, cancelling and putting the list into force
#include "holidays_dialog_fixture.h"
#include "ui/time_field.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tintora {
namespace {

using test::child;
using test::exception;
using test::fileBytes;
using test::HolidaysDialogTest;
using test::whenModalOpens;

// A fresh dialog over the setup's empty exception list shows no lines, and edit and delete stay
// off while there is no line to act on.
TEST_F(HolidaysDialogTest, OpensWithAnEmptyListAndNamedControls) {
    auto dialog = open();
    EXPECT_EQ(dialog->windowTitle(), "Holidays/Exceptions");
    EXPECT_EQ(dialog->size(), QSize(404, 329));
    EXPECT_TRUE(child<QLabel>(dialog.get(), "lblInfo")->text().startsWith("Add exceptions below"));
    EXPECT_TRUE(lines(dialog.get()).isEmpty());
    EXPECT_FALSE(child<QPushButton>(dialog.get(), "btnExcept2")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(dialog.get(), "btndexcept2")->isEnabled());
    EXPECT_TRUE(test::everyControlNamed(dialog.get()));
}

// The setup gives 40 scheduled ringings, two a day for 20 days. After the wizard the new line is
// numbered from 1 and selected, which turns on edit and delete. Cancel must then leave the tables,
// the schedule, the file's bytes and the listener untouched, since only the dialog's working copy
// changed.
TEST_F(HolidaysDialogTest, AddThenCancelChangesNothing) {
    const auto scheduleBefore = scheduledNames();
    ASSERT_EQ(scheduleBefore.size(), 40u);
    auto dialog = open();
    addLunchWindow(dialog.get());
    EXPECT_EQ(lines(dialog.get()), QStringList{"1: Lunch"});
    EXPECT_EQ(child<QListWidget>(dialog.get(), "clExcepts")->currentRow(), 0);
    EXPECT_TRUE(child<QPushButton>(dialog.get(), "btnExcept2")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(dialog.get(), "btndexcept2")->isEnabled());

    child<QPushButton>(dialog.get(), "BitBtn2")->click();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(tables.gExList.ExCnt, 0);
    EXPECT_EQ(scheduledNames(), scheduleBefore);
    EXPECT_EQ(fileBytes(book.path()), fileBefore);
    EXPECT_TRUE(calls.empty());
}

TEST_F(HolidaysDialogTest, OkPutsTheListIntoForceAtOnce) {
    const auto before = scheduledNames();
    // Lunch bell must be scheduled before OK for its absence afterwards to mean anything.
    ASSERT_NE(std::find(before.begin(), before.end(), "Lunch bell"), before.end());
    auto dialog = open();
    addLunchWindow(dialog.get());
    child<QPushButton>(dialog.get(), "BitBtn1")->click();

    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    ASSERT_EQ(tables.gExList.ExCnt, 1);
    EXPECT_EQ(tables.gExList.ExEntry.at(1).ExName, "Lunch");
    // The Lunch window 12:00 to 13:00 covers the 12:30 bell every day, so every ringing left is
    // Home bell. The empty check stops a schedule with no ringings from passing the line above.
    const auto after = scheduledNames();
    EXPECT_EQ(after, std::vector<std::string>(after.size(), "Home bell"));
    EXPECT_FALSE(after.empty());
    EXPECT_NE(fileBytes(book.path()), fileBefore);
    // Reading the file back proves the exception was written to disk, and the single listener call
    // shows OK saved it as one change.
    BellTables reread;
    ASSERT_EQ(ReadBellFile(book.path(), reread, messages), 0);
    ASSERT_EQ(reread.gExList.ExCnt, 1);
    EXPECT_EQ(reread.gExList.ExEntry.at(1).ExName, "Lunch");
    EXPECT_EQ(calls, (std::vector<std::string>{"bells changed"}));
    EXPECT_TRUE(messages.warnings.empty());
}

// ShowHolidaysDialog blocks while its dialog runs, so the clicks are armed beforehand. Delete
// removes the selected Sundays line, since the first row is selected on opening, and OK then puts
// the empty list into force.
TEST_F(HolidaysDialogTest, TheMainWindowsCommandRunsTheDialogModally) {
    tables.gExList.ExEntry = {ExRec{}, exception(ExTypes::xWeekly, "Sundays")};
    tables.gExList.ExCnt = 1;
    whenModalOpens<HolidaysDialog>([](HolidaysDialog* dialog) {
        child<QPushButton>(dialog, "btndexcept2")->click();
        child<QPushButton>(dialog, "BitBtn1")->click();
    });
    ShowHolidaysDialog(
        book,
        [this](QWidget* w) {
            return std::make_unique<test::WindowRecordingMessages>(messages, owners, w);
        },
        nullptr);
    EXPECT_EQ(tables.gExList.ExCnt, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"bells changed"}));
}

// A nameless exception is listed by its kind, here Weekly.
TEST_F(HolidaysDialogTest, DeleteRenumbersAndKeepsEachName) {
    tables.gExList.ExEntry = {ExRec{},
                              exception(ExTypes::xDaily, "One"),
                              exception(ExTypes::xSelect, "Two"),
                              exception(ExTypes::xWeekly, "Three"),
                              exception(ExTypes::xWeekly, ""),
                              exception(ExTypes::xDaily, "Five")};
    tables.gExList.ExCnt = 5;
    auto dialog = open();
    EXPECT_EQ(lines(dialog.get()),
              (QStringList{"1: One", "2: Two", "3: Three", "4: Weekly", "5: Five"}));
    EXPECT_EQ(child<QListWidget>(dialog.get(), "clExcepts")->currentRow(), 0);

    // Deleting row 1 renumbers the lines below it and selects row 0 again. ExCnt stays 5 because
    // deletions live only in the working copy until OK.
    child<QListWidget>(dialog.get(), "clExcepts")->setCurrentRow(1);
    child<QPushButton>(dialog.get(), "btndexcept2")->click();
    EXPECT_EQ(lines(dialog.get()), (QStringList{"1: One", "2: Three", "3: Weekly", "4: Five"}));
    EXPECT_EQ(child<QListWidget>(dialog.get(), "clExcepts")->currentRow(), 0);
    EXPECT_EQ(tables.gExList.ExCnt, 5);

    // Row 0 is selected again after each delete, so four clicks empty the list. With nothing left
    // to select, edit and delete turn off.
    for (int left = 4; left > 0; --left) {
        child<QPushButton>(dialog.get(), "btndexcept2")->click();
    }
    EXPECT_TRUE(lines(dialog.get()).isEmpty());
    EXPECT_FALSE(child<QPushButton>(dialog.get(), "btnExcept2")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(dialog.get(), "btndexcept2")->isEnabled());
}

TEST_F(HolidaysDialogTest, DoubleClickEditsTheLineInTheWorkingCopy) {
    tables.gExList.ExEntry = {ExRec{}, exception(ExTypes::xDaily, "One"),
                              exception(ExTypes::xWeekly, "")};
    tables.gExList.ExCnt = 2;
    auto dialog = open();
    // Shown so that mouse events reach the list's viewport; the single click selects the second
    // line before the double click opens it.
    dialog->show();
    auto* list = child<QListWidget>(dialog.get(), "clExcepts");
    list->setCurrentRow(1);

    std::string seenCaption;
    // Armed before the double click, which returns only once the wizard closes. The weekly radio
    // being checked shows the wizard starts from the stored entry.
    whenModalOpens<ExceptionWizardDialog>([&](ExceptionWizardDialog* wizard) {
        seenCaption = wizard->windowTitle().toStdString();
        EXPECT_TRUE(child<QRadioButton>(wizard, "rbWeekly")->isChecked());
        child<QPushButton>(wizard, "btnNext")->click();
        child<QPushButton>(wizard, "btnNext")->click();
        child<QLineEdit>(wizard, "teExceptionName")->setText("Sundays");
        child<QPushButton>(wizard, "btnNext")->click();
    });
    const QRect second = list->visualItemRect(list->item(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second.center());

    // The list shows the new name while tables still holds the empty one, so editing also touches
    // only the working copy.
    EXPECT_EQ(seenCaption, "Edit Exception");
    EXPECT_EQ(lines(dialog.get()), (QStringList{"1: One", "2: Sundays"}));
    EXPECT_EQ(tables.gExList.ExEntry.at(2).ExName, "");
}

// The dialog centres itself on the main window's frame and then shifts 10 pixels right. 202 and
// 164 are half of its 404 by 329 size, the second rounded down.
TEST_F(HolidaysDialogTest, OpensOverTheMainWindowAndTheWizardOverTheDialog) {
    QWidget mainWindow;
    mainWindow.setGeometry(100, 100, 700, 500);
    mainWindow.show();
    HolidaysDialog dialog(
        book,
        [this](QWidget* w) {
            return std::make_unique<test::WindowRecordingMessages>(messages, owners, w);
        },
        &mainWindow);
    const QRect main = mainWindow.frameGeometry();
    EXPECT_EQ(dialog.pos(), QPoint(main.left() + main.width() / 2 - 202 + 10,
                                   main.top() + main.height() / 2 - 164));

    dialog.show();
    QPoint wizardAt;
    // Rejecting inside the callback closes the wizard, so the Add click can return.
    whenModalOpens<ExceptionWizardDialog>([&](ExceptionWizardDialog* wizard) {
        wizardAt = wizard->frameGeometry().topLeft();
        wizard->reject();
    });
    child<QPushButton>(&dialog, "btnxadd2")->click();
    // The wizard is wider than the dialog, so it sits 10 pixels in from its corner.
    EXPECT_EQ(wizardAt, dialog.frameGeometry().topLeft() + QPoint(10, 10));
}

} // namespace
} // namespace tintora
