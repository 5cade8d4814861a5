// SPDX-License-Identifier: GPL-3.0-or-later
// A bell store with two daily bells over a temporary bell file, for the Holidays/Exceptions dialog.
#pragma once

#include "core/bell_file.h"
#include "core/schedule_builder.h"
#include "editors/holidays_dialog.h"
#include "exception_widgets.h"
#include "support/fake_clock.h"
#include "ui/time_field.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace tintora::test {

// Monday 3 March 2025, 08:00.
inline const TDateTime Morning = encodeDate(2025, 3, 3) + encodeTime(8, 0, 0);

// Builds an enabled bell that rings every day at hour:minute, starting 1 March 2025 and never
// ending. From Morning onward, each day holds one ringing of it.
inline AlRec dailyBell(std::string name, int hour, int minute) {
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

// Only weekly exceptions get ExWeekdayNum 1 and the day list {0, 1}; every other kind gets 0 and
// an empty list. Dates and times are not set, so they keep ExRec's defaults.
inline ExRec exception(ExTypes kind, std::string name) {
    ExRec e;
    e.ExType = kind;
    e.ExName = std::move(name);
    e.ExWeekdayNum = kind == ExTypes::xWeekly ? 1 : 0;
    e.ExWeekDays =
        kind == ExTypes::xWeekly ? std::vector<std::int32_t>{0, 1} : std::vector<std::int32_t>{};
    return e;
}

// Gives an empty array when the file cannot be opened, so a bell file that has gone also differs
// from a non-empty fileBefore.
inline QByteArray fileBytes(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The state each dialog test starts from: a bell store over a fresh temporary folder, two daily
// bells, an empty exception list, a built schedule and a bell file already written.
class HolidaysDialogTest : public ::testing::Test {
protected:
    // Slot 0 of Alarms and ExEntry is left blank because the tables count from 1, as
    // scheduledNames reads them, and AlarmCount 2 makes only the two named bells count. fileBefore
    // keeps the bytes written here for tests that must prove nothing was saved. Tests that expect
    // calls to be empty show that this direct write does not reach the listener.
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

    // Each window gets its own WindowRecordingMessages, all writing into the shared messages and
    // owners, so a test can check both what was said and over which window.
    WindowMessages messagesFor() {
        return [this](QWidget* w) {
            return std::make_unique<WindowRecordingMessages>(messages, owners, w);
        };
    }

    std::unique_ptr<HolidaysDialog> open() {
        return std::make_unique<HolidaysDialog>(book, messagesFor(), nullptr);
    }

    // Adds a daily exception 12:00 to 13:00 called Lunch through the wizard.
    void addLunchWindow(HolidaysDialog* dialog) {
        whenModalOpens<ExceptionWizardDialog>([](ExceptionWizardDialog* wizard) {
            child<QRadioButton>(wizard, "rbDaily")->click();
            child<QLineEdit>(wizard, "teExceptionName")->setText("Lunch");
            child<QPushButton>(wizard, "btnNext")->click();
            child<TimeField>(wizard, "dtStart")->setTime(QTime(12, 0));
            child<TimeField>(wizard, "dtEnd")->setTime(QTime(13, 0));
            child<QPushButton>(wizard, "btnNext")->click();
            child<QPushButton>(wizard, "btnNext")->click();
        });
        child<QPushButton>(dialog, "btnxadd2")->click();
    }

    // Reads schedule slots 1 to SchedCount and maps each alnumber back into Alarms; at() throws
    // rather than reading past either table. After the setup this gives 40 names, alternating
    // Lunch bell and Home bell.
    std::vector<std::string> scheduledNames() const {
        std::vector<std::string> names;
        for (std::int32_t i = 1; i <= tables.SchedCount; ++i) {
            const auto bell = tables.AlarmSched.at(static_cast<std::size_t>(i)).alnumber;
            names.push_back(tables.Alarms.at(static_cast<std::size_t>(bell)).alname);
        }
        return names;
    }

    // The lines of the list `name` of `window`.
    static QStringList lines(QWidget* window, const char* name = "clExcepts") {
        QStringList texts;
        auto* list = child<QListWidget>(window, name);
        for (int i = 0; i < list->count(); ++i) {
            texts << list->item(i)->text();
        }
        return texts;
    }

    // Declared before book, as are tables and clock, because members are built in declaration
    // order and book's constructor takes the folder's file path, the tables and the clock.
    QTemporaryDir dir;
    BellTables tables;
    FakeClock clock{Morning};
    BellStore book{tables, dir.filePath(QStringLiteral("tnfile.ini")).toStdString(), clock};
    RecordingMessages messages;
    std::vector<std::string> owners;
    std::vector<std::string> calls;
    QByteArray fileBefore;
};

} // namespace tintora::test
