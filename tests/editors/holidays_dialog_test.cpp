#include "core/bell_file.h"
#include "core/schedule_builder.h"
#include "editors/holidays_dialog.h"
#include "exception_widgets.h"
#include "support/fake_clock.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tintora {
namespace {

using test::child;
using test::FakeClock;
using test::RecordingMessages;
using test::whenModalOpens;

// Monday 3 March 2025, 08:00.
const TDateTime Morning = encodeDate(2025, 3, 3) + encodeTime(8, 0, 0);

AlRec dailyBell(std::string name, int hour, int minute) {
    AlRec bell;
    bell.alname = std::move(name);
    bell.enabled = true;
    bell.tm.AlType = AlTypes::Daily;
    bell.tm.AlXDays = 1;
    bell.tm.AlTime = encodeTime(hour, minute, 0);
    bell.tm.AlStartDate = encodeDate(2025, 3, 1);
    bell.tm.AlEndType = AlarmRepTypes::Forever;
    bell.mu.wavfile = "/sounds/bell.wav";
    return bell;
}

ExRec exception(ExTypes kind, std::string name) {
    ExRec e;
    e.ExType = kind;
    e.ExName = std::move(name);
    e.ExWeekdayNum = kind == ExTypes::xWeekly ? 1 : 0;
    e.ExWeekDays =
        kind == ExTypes::xWeekly ? std::vector<std::int32_t>{0, 1} : std::vector<std::int32_t>{};
    return e;
}

QByteArray fileBytes(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class HolidaysDialog : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        book.addListener([this] { calls.push_back("bells changed"); });
        tables.Alarms = {AlRec{}, dailyBell("Lunch bell", 12, 30), dailyBell("Home bell", 15, 0),
                         AlRec{}};
        tables.AlarmCount = 2;
        tables.gExList.ExEntry = {ExRec{}};
        BuildSchedule(tables, clock);
        ASSERT_EQ(WriteBellFile(book.path(), tables, messages), 0);
        fileBefore = fileBytes(book.path());
    }

    std::unique_ptr<Tfrmgexcept> open() {
        return std::make_unique<Tfrmgexcept>(
            book,
            [this](QWidget* w) {
                return std::make_unique<test::WindowRecordingMessages>(messages, owners, w);
            },
            nullptr);
    }

    // Adds a daily exception 12:00 to 13:00 called Lunch through the wizard.
    void addLunchWindow(Tfrmgexcept* dialog) {
        whenModalOpens<TfrmExceptions>([](TfrmExceptions* wizard) {
            child<QRadioButton>(wizard, "rbDaily")->click();
            child<QLineEdit>(wizard, "teExceptionName")->setText("Lunch");
            child<QPushButton>(wizard, "btnNext")->click();
            child<QTimeEdit>(wizard, "dtStart")->setTime(QTime(12, 0));
            child<QTimeEdit>(wizard, "dtEnd")->setTime(QTime(13, 0));
            child<QPushButton>(wizard, "btnNext")->click();
            child<QPushButton>(wizard, "btnNext")->click();
        });
        child<QPushButton>(dialog, "btnxadd2")->click();
    }

    std::vector<std::string> scheduledNames() const {
        std::vector<std::string> names;
        for (std::int32_t i = 1; i <= tables.SchedCount; ++i) {
            const auto bell = tables.AlarmSched.at(static_cast<std::size_t>(i)).alnumber;
            names.push_back(tables.Alarms.at(static_cast<std::size_t>(bell)).alname);
        }
        return names;
    }

    static QStringList lines(QWidget* dialog) {
        QStringList texts;
        auto* list = child<QListWidget>(dialog, "clExcepts");
        for (int i = 0; i < list->count(); ++i) {
            texts << list->item(i)->text();
        }
        return texts;
    }

    QTemporaryDir dir;
    BellTables tables;
    FakeClock clock{Morning};
    BellBook book{tables, dir.filePath(QStringLiteral("tnfile.ini")).toStdString(), clock};
    RecordingMessages messages;
    std::vector<std::string> owners;
    std::vector<std::string> calls;
    QByteArray fileBefore;
};

TEST_F(HolidaysDialog, OpensWithAnEmptyListAndNamedControls) {
    auto dialog = open();
    EXPECT_EQ(dialog->windowTitle(), "Holidays/Exceptions");
    EXPECT_EQ(dialog->size(), QSize(404, 329));
    EXPECT_TRUE(child<QLabel>(dialog.get(), "lblInfo")->text().startsWith("Add exceptions below"));
    EXPECT_TRUE(lines(dialog.get()).isEmpty());
    EXPECT_FALSE(child<QPushButton>(dialog.get(), "btnExcept2")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(dialog.get(), "btndexcept2")->isEnabled());
    EXPECT_TRUE(test::everyControlNamed(dialog.get()));
}

TEST_F(HolidaysDialog, AddThenCancelChangesNothing) {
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

TEST_F(HolidaysDialog, OkPutsTheListIntoForceAtOnce) {
    const auto before = scheduledNames();
    ASSERT_NE(std::find(before.begin(), before.end(), "Lunch bell"), before.end());
    auto dialog = open();
    addLunchWindow(dialog.get());
    child<QPushButton>(dialog.get(), "BitBtn1")->click();

    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    ASSERT_EQ(tables.gExList.ExCnt, 1);
    EXPECT_EQ(tables.gExList.ExEntry.at(1).ExName, "Lunch");
    const auto after = scheduledNames();
    EXPECT_EQ(after, std::vector<std::string>(after.size(), "Home bell"));
    EXPECT_FALSE(after.empty());
    EXPECT_NE(fileBytes(book.path()), fileBefore);
    BellTables reread;
    ASSERT_EQ(ReadBellFile(book.path(), reread, messages), 0);
    ASSERT_EQ(reread.gExList.ExCnt, 1);
    EXPECT_EQ(reread.gExList.ExEntry.at(1).ExName, "Lunch");
    EXPECT_EQ(calls, (std::vector<std::string>{"bells changed"}));
    EXPECT_TRUE(messages.warnings.empty());
}

TEST_F(HolidaysDialog, TheMainWindowsCommandRunsTheDialogModally) {
    tables.gExList.ExEntry = {ExRec{}, exception(ExTypes::xWeekly, "Sundays")};
    tables.gExList.ExCnt = 1;
    whenModalOpens<Tfrmgexcept>([](Tfrmgexcept* dialog) {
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

TEST_F(HolidaysDialog, DeleteRenumbersAndKeepsEachName) {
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

    child<QListWidget>(dialog.get(), "clExcepts")->setCurrentRow(1);
    child<QPushButton>(dialog.get(), "btndexcept2")->click();
    EXPECT_EQ(lines(dialog.get()), (QStringList{"1: One", "2: Three", "3: Weekly", "4: Five"}));
    EXPECT_EQ(child<QListWidget>(dialog.get(), "clExcepts")->currentRow(), 0);
    EXPECT_EQ(tables.gExList.ExCnt, 5);

    for (int left = 4; left > 0; --left) {
        child<QPushButton>(dialog.get(), "btndexcept2")->click();
    }
    EXPECT_TRUE(lines(dialog.get()).isEmpty());
    EXPECT_FALSE(child<QPushButton>(dialog.get(), "btnExcept2")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(dialog.get(), "btndexcept2")->isEnabled());
}

TEST_F(HolidaysDialog, DoubleClickEditsTheLineInTheWorkingCopy) {
    tables.gExList.ExEntry = {ExRec{}, exception(ExTypes::xDaily, "One"),
                              exception(ExTypes::xWeekly, "")};
    tables.gExList.ExCnt = 2;
    auto dialog = open();
    dialog->show();
    auto* list = child<QListWidget>(dialog.get(), "clExcepts");
    list->setCurrentRow(1);

    std::string seenCaption;
    whenModalOpens<TfrmExceptions>([&](TfrmExceptions* wizard) {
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

    EXPECT_EQ(seenCaption, "Edit Exception");
    EXPECT_EQ(lines(dialog.get()), (QStringList{"1: One", "2: Sundays"}));
    EXPECT_EQ(tables.gExList.ExEntry.at(2).ExName, "");
}

TEST_F(HolidaysDialog, OpensOverTheMainWindowAndTheWizardOverTheDialog) {
    QWidget mainWindow;
    mainWindow.setGeometry(100, 100, 700, 500);
    mainWindow.show();
    Tfrmgexcept dialog(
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
    whenModalOpens<TfrmExceptions>([&](TfrmExceptions* wizard) {
        wizardAt = wizard->frameGeometry().topLeft();
        wizard->reject();
    });
    child<QPushButton>(&dialog, "btnxadd2")->click();
    // The wizard is wider than the dialog, so it sits 10 pixels in from its corner.
    EXPECT_EQ(wizardAt, dialog.frameGeometry().topLeft() + QPoint(10, 10));
}

} // namespace
} // namespace tintora
