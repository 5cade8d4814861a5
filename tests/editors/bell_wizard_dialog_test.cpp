// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the bell wizard dialog as real widgets: adding, editing, duplicating, refusals, cancel
#include "bell_wizard_fixtures.h"
#include "core/bell_file.h"
#include "editors/bell_wizard_dialog.h"
#include "editors/spin_edit.h"
#include "support/fake_clock.h"
#include "support/recording_messages.h"
#include "ui/date_field.h"
#include "ui/dialog_placement.h"
#include "ui/time_field.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace tintora {
namespace {

using test::sampleBell;
using test::wizardNow;
using test::wizardToday;
using Ints = std::vector<std::int32_t>;
using Texts = std::vector<std::string>;

// The braces build a QDate from year, month and day, which keeps the date literals in the tests
// short.
QDate qdate(int year, int month, int day) {
    return {year, month, day};
}

// One wizard over real tables whose bell file lives in a temporary folder.
struct WizardRig {
    // By default the rig holds one Daily sample bell. The listener counts every change notice the
    // bell store sends.
    explicit WizardRig(std::initializer_list<AlRec> bells = {sampleBell(AlTypes::Daily)})
        : tables(test::tablesWithBells(bells)) {
        book.addListener([this] { ++notices; });
    }

    // The bell file lives in the rig's temporary folder. Tests check that it does not exist to
    // show that a refusal or a cancel wrote nothing.
    QString bellFile() const { return dir.filePath(QStringLiteral("tnfile.ini")); }

    // A new bell takes the slot one past AlarmCount, the slot the store fills on Finish.
    void openAdd() {
        edit = {.CurAlarm = tables.AlarmCount + 1, .NewAlarm = true, .DupAlarm = false};
        open();
    }
    void openEdit(std::int32_t bell) {
        edit = {.CurAlarm = bell, .NewAlarm = false, .DupAlarm = false};
        open();
    }
    void openDuplicate(std::int32_t bell) {
        edit = {.CurAlarm = bell, .NewAlarm = false, .DupAlarm = true};
        open();
    }

    // The context wires the rig's store, edit state and messages into the wizard. It also adds a
    // file picker that records each (folder, filter) it is asked for and returns pickAnswer, and a
    // zone store that records each kept choice as text.
    BellWizardContext context() {
        BellWizardContext c{.bells = book, .edit = edit, .messages = messages};
        // A trailing slash is added so the sound folder is found under the temporary folder, as
        // the browse test expects.
        c.appDir = (dir.path() + QLatin1Char('/')).toStdString();
        c.pickFile = [this](QWidget*, const QString& folder, const QString& filter) {
            picks.emplace_back(folder, filter);
            return pickAnswer;
        };
        c.zones = zones;
        c.bellZones = bellZones;
        c.storeZones = [this](const std::string& before, const std::string& after,
                              const std::vector<std::string>& chosen) {
            storedZones.push_back(before + " > " + after + ":");
            for (const std::string& zone : chosen) {
                storedZones.back() += " " + zone;
            }
        };
        return c;
    }

    // Opening again replaces the previous wizard. The unique_ptr destroys the old dialog before
    // the new one is shown.
    void open() {
        wizard = std::make_unique<BellWizardDialog>(context(), nullptr);
        wizard->show();
    }

    template <typename W>
    W* w(const char* name) {
        W* found = wizard->findChild<W*>(QString::fromLatin1(name));
        if (found == nullptr) {
            ADD_FAILURE() << "no control " << name;
            throw std::runtime_error(name);
        }
        return found;
    }

    // Pages are counted from 1 here, while the stacked widget counts from 0.
    int page() { return w<QStackedWidget>("pgWizard")->currentIndex() + 1; }
    QString nextCaption() { return w<QPushButton>("btnNext")->text(); }
    void next() { w<QPushButton>("btnNext")->click(); }
    void previous() { w<QPushButton>("btnPrevious")->click(); }
    // This is true only once the dialog is accepted by Finish. A cancel or close gives Rejected.
    bool finished() { return wizard->result() == QDialog::Accepted; }
    // Next until the wizard closes or refuses; true when it closed by Finish.
    bool nextToFinish() {
        for (int press = 0; press < 10 && wizard->isVisible(); ++press) {
            const auto warnings = messages.warnings.size();
            next();
            if (messages.warnings.size() != warnings) {
                return false;
            }
        }
        return finished();
    }
    void choose(const char* radio) { w<QRadioButton>(radio)->click(); }
    void tick(const char* box) { w<QCheckBox>(box)->setChecked(true); }
    // A SpinEdit takes its text through setText. Any other named field is treated as a QLineEdit,
    // and w() fails if there is none.
    void type(const char* field, const QString& text) {
        if (auto* spin = wizard->findChild<SpinEdit*>(QString::fromLatin1(field))) {
            spin->setText(text);
        } else {
            w<QLineEdit>(field)->setText(text);
        }
    }

    // Fills pages 1 to 3 of an added bell: a sound, today at 13:00, repeating without end.
    void validStart() {
        type("edtSoundFile", QString::fromStdString(test::existingSound()));
        next();
        w<QCalendarWidget>("calStart")->setSelectedDate(qdate(2026, 5, 1));
        w<TimeField>("dtStartTime")->setTime(QTime(13, 0));
        next();
        choose("rbForever");
        next();
    }

    // The bell file is read back into fresh tables and returned as file text, or as "unreadable"
    // if ReadBellFile returns non-zero. Comparing it with BellFileText(tables) shows whether the
    // disk matches memory.
    std::string fileText() const {
        BellTables read;
        test::RecordingMessages readMessages;
        if (ReadBellFile(book.path(), read, readMessages) != 0) {
            return "unreadable";
        }
        return BellFileText(read);
    }

    // Members are built in declaration order. dir, tables and clock must come before book, because
    // the store is built from the file path, the tables and the clock.
    QTemporaryDir dir;
    BellTables tables;
    test::FakeClock clock{wizardNow()};
    BellStore book{tables, bellFile().toStdString(), clock};
    BellEdit edit;
    test::RecordingMessages messages;
    int notices = 0; // the bell store told its listeners of a change
    std::vector<std::pair<QString, QString>> picks;
    QString pickAnswer;
    Texts zones;       // offered in "Ring in"
    Texts bellZones;   // the edited bell's
    Texts storedZones; // "before > after: ZONE ..." for each choice kept on Finish
    // The wizard is declared last, so it is destroyed first, while the store, edit state and
    // messages it was given still exist.
    std::unique_ptr<BellWizardDialog> wizard;
};

// Every case fills pages 1 to 3 the same way and then runs its own pages. A name on page 9 and
// Finish must then store a second bell with the case's values.
TEST(BellWizardDialog, AddsEveryKindFromFirstPageToFinish) {
    struct Case {
        const char* what;
        std::function<void(WizardRig&)> pages; // from page 4 (or 3) to page 9
        std::function<void(const AlRec&)> check;
    };
    const Case cases[] = {
        {"minutes, repeated sound",
         [](WizardRig& r) {
             r.choose("rbMinutes");
             r.next();
             // The interval page's texts follow the kind chosen on page 4; for minutes the range
             // is 1 to 7200.
             EXPECT_EQ(r.w<QLabel>("lblIntervalPrompt")->text(),
                       "Enter the number of minutes for the alarm interval:");
             EXPECT_EQ(r.w<QLabel>("lblIntervalNote")->text(),
                       "Repeat bell every X minutes (1-7200)");
             r.type("seInterval", QStringLiteral("15"));
         },
         [](const AlRec& b) {
             EXPECT_EQ(b.tm.AlType, AlTypes::Minute);
             EXPECT_EQ(b.tm.AlXMin, 15);
             EXPECT_EQ(b.mu.wavtype, SndTypes::RepeatM);
             EXPECT_EQ(b.mu.reptimes, 5);
         }},
        {"hourly",
         [](WizardRig& r) {
             r.choose("rbHourly");
             r.next();
             r.type("seInterval", QStringLiteral("4"));
         },
         [](const AlRec& b) {
             EXPECT_EQ(b.tm.AlType, AlTypes::Hourly);
             EXPECT_EQ(b.tm.AlXHours, 4);
         }},
        {"daily",
         [](WizardRig& r) {
             // Daily needs no click, since it is already chosen when page 4 opens.
             r.next(); // "Daily" is chosen at first
             r.type("seInterval", QStringLiteral("3"));
         },
         [](const AlRec& b) {
             EXPECT_EQ(b.tm.AlType, AlTypes::Daily);
             EXPECT_EQ(b.tm.AlXDays, 3);
         }},
        {"annually",
         [](WizardRig& r) {
             r.choose("rbAnnually");
             r.next();
             r.type("seInterval", QStringLiteral("2"));
         },
         [](const AlRec& b) {
             EXPECT_EQ(b.tm.AlType, AlTypes::Annually);
             EXPECT_EQ(b.tm.AlXYears, 2);
         }},
        {"weekly",
         [](WizardRig& r) {
             r.choose("rbWeekly");
             r.next();
             // Weekday 6 is ticked before weekday 2, yet they are stored in ascending order as {0,
             // 2, 6}. Bi-weekly stores an AlXWeeks of 2.
             r.tick("chkWeekday6");
             r.tick("chkWeekday2");
             r.choose("rbBiWeekly");
         },
         [](const AlRec& b) {
             EXPECT_EQ(b.tm.AlType, AlTypes::Weekly);
             EXPECT_EQ(b.tm.AlWeekdayNum, 2);
             EXPECT_EQ(b.tm.AlWeekDays, (Ints{0, 2, 6}));
             EXPECT_EQ(b.tm.AlXWeeks, 2);
         }},
        {"monthly days",
         [](WizardRig& r) {
             r.choose("rbMonthly");
             r.next();
             r.choose("rbSpecDays");
             // Day 31 is ticked before day 1, and the stored list is still ascending.
             r.tick("chkMonthDay31");
             r.tick("chkMonthDay1");
         },
         [](const AlRec& b) {
             EXPECT_EQ(b.tm.AlType, AlTypes::Monthly);
             EXPECT_EQ(b.tm.AlMonthType, MonthTypes::MDays);
             EXPECT_EQ(b.tm.AlMonthDays, (Ints{0, 1, 31}));
         }},
        {"selected dates",
         [](WizardRig& r) {
             r.choose("rbSelectedDates");
             r.next();
             auto* calendar = r.w<QCalendarWidget>("PlannerCalendar2");
             // The dates are added out of order, and the stored AlDays list is ascending after the
             // unused 0 in slot 0.
             calendar->setSelectedDate(qdate(2026, 5, 5));
             r.w<QPushButton>("btnAdd")->click();
             calendar->setSelectedDate(qdate(2026, 5, 3));
             r.w<QPushButton>("btnAdd")->click();
         },
         [](const AlRec& b) {
             EXPECT_EQ(b.tm.AlType, AlTypes::Select);
             EXPECT_EQ(b.tm.AlDayCount, 2);
             EXPECT_EQ(b.tm.AlDays,
                       (std::vector<TDateTime>{0, encodeDate(2026, 5, 3), encodeDate(2026, 5, 5)}));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WizardRig rig;
        rig.openAdd();
        EXPECT_EQ(rig.wizard->windowTitle(), "Add Bell...");
        rig.type("edtSoundFile", QString::fromStdString(test::existingSound()));
        // Only the case named "repeated" turns on sound repeats. The repeat count of 5 is checked
        // as reptimes, with wavtype RepeatM.
        if (std::string(c.what).find("repeated") != std::string::npos) {
            rig.choose("rbRepeatTime");
            rig.type("seRepTime", QStringLiteral("5"));
        }
        rig.next();
        // The start calendar keeps its default of today. A start at 13:00 is one hour after the
        // fixed present.
        rig.w<TimeField>("dtStartTime")->setTime(QTime(13, 0));
        rig.next();
        rig.choose("rbForever");
        rig.next();
        c.pages(rig);
        rig.next();
        // The assertion stops the case here if its pages were refused before reaching the name
        // page.
        ASSERT_EQ(rig.page(), 9);
        EXPECT_EQ(rig.nextCaption(), "Finish");
        rig.type("edtBellName", QStringLiteral("New bell"));
        rig.next();

        EXPECT_TRUE(rig.messages.warnings.empty()) << rig.messages.warnings.front();
        ASSERT_TRUE(rig.finished());
        EXPECT_FALSE(rig.wizard->isVisible());
        // The new bell lands in slot 2, after the rig's Daily bell.
        ASSERT_EQ(rig.tables.AlarmCount, 2);
        const AlRec& bell = rig.tables.Alarms[2];
        EXPECT_EQ(bell.alname, "New bell");
        EXPECT_TRUE(bell.enabled);
        EXPECT_EQ(bell.mu.wavfile, test::existingSound());
        EXPECT_EQ(bell.tm.AlStartDate, wizardToday());
        EXPECT_EQ(bell.tm.AlTime, encodeTime(13, 0, 0));
        EXPECT_EQ(bell.tm.AlEndType, AlarmRepTypes::Forever);
        c.check(bell);
        EXPECT_EQ(rig.tables.Alarms[1].alname, "Daily");
        // Then the schedule, the bell file and the windows.
        EXPECT_GT(rig.tables.SchedCount, 0);
        EXPECT_EQ(rig.fileText(), BellFileText(rig.tables));
        EXPECT_EQ(rig.notices, 1);
    }
}

TEST(BellWizardDialog, AddsANonRepeatingBellAndABellWithAnEnd) {
    WizardRig once;
    once.openAdd();
    once.type("edtSoundFile", QString::fromStdString(test::existingSound("once.mp3")));
    once.next();
    once.w<TimeField>("dtStartTime")->setTime(QTime(12, 0)); // exactly now passes
    once.next();
    // A bell without repeats skips the kind and interval pages, pages 4 to 8, and goes straight to
    // the name page.
    once.next(); // "Individual bell (No Repeats)" is chosen at first
    EXPECT_EQ(once.page(), 9);
    once.type("edtBellName", QStringLiteral("Once"));
    once.next();
    ASSERT_TRUE(once.finished());
    EXPECT_EQ(once.tables.Alarms[2].tm.AlEndType, AlarmRepTypes::Individual);
    EXPECT_EQ(once.tables.Alarms[2].tm.AlType, AlTypes::Daily);
    EXPECT_EQ(once.fileText(), BellFileText(once.tables));

    WizardRig until;
    until.openAdd();
    until.type("edtSoundFile", QString::fromStdString(test::existingSound("a.wav")));
    until.next();
    until.w<TimeField>("dtStartTime")->setTime(QTime(13, 0));
    until.next();
    until.choose("rbUntilDate");
    until.w<DateField>("dtEndDate")->setDate(qdate(2026, 5, 1));
    // An end equal to the start is accepted; only an end before the start is refused.
    until.w<TimeField>("dtEndTime")->setTime(QTime(13, 0)); // equal to the start passes
    until.next();
    // The first Next leaves page 4 with Daily chosen, and the second leaves the interval page with
    // its default of 1.
    until.next(); // "Daily", every 1 day
    until.next();
    EXPECT_EQ(until.page(), 9);
    until.type("edtBellName", QStringLiteral("Until"));
    until.next();
    ASSERT_TRUE(until.finished());
    const TimeRec& tm = until.tables.Alarms[2].tm;
    EXPECT_EQ(tm.AlEndType, AlarmRepTypes::SDate);
    // The stored end date and end time together give today at 13:00.
    EXPECT_EQ(combineDateTime(tm.AlEndDate, tm.AlEndTime), wizardToday() + encodeTime(13, 0, 0));
    EXPECT_EQ(until.fileText(), BellFileText(until.tables));
}

// Each of the eight bells is opened for editing and finished without changes. The file text must
// stay identical after every one.
TEST(BellWizardDialog, EditingAndFinishingChangesNoBell) {
    AlRec off = sampleBell(AlTypes::Weekly);
    off.alname = "Off";
    off.enabled = false;
    WizardRig rig({sampleBell(AlTypes::Daily), sampleBell(AlTypes::Weekly),
                   sampleBell(AlTypes::Monthly), sampleBell(AlTypes::Select),
                   sampleBell(AlTypes::Minute), sampleBell(AlTypes::Hourly),
                   sampleBell(AlTypes::Annually), off});
    rig.tables.Alarms[1].tm.AlStartDate = encodeDate(2020, 2, 2); // in the past: no obstacle
    // A start time with 250 milliseconds checks that the milliseconds survive the round trip
    // through the wizard's fields.
    rig.tables.Alarms[1].tm.AlTime = encodeTime(7, 5, 9, 250);
    const std::string before = BellFileText(rig.tables);
    for (std::int32_t n = 1; n <= rig.tables.AlarmCount; ++n) {
        const std::string name = rig.tables.Alarms[static_cast<std::size_t>(n)].alname;
        SCOPED_TRACE(name);
        rig.openEdit(n);
        EXPECT_EQ(rig.wizard->windowTitle(), "Edit Alarm");
        EXPECT_EQ(rig.w<QLineEdit>("edtBellName")->text().toStdString(), name);
        EXPECT_TRUE(rig.nextToFinish());
        EXPECT_TRUE(rig.messages.warnings.empty());
        EXPECT_EQ(BellFileText(rig.tables), before);
    }
    EXPECT_FALSE(rig.tables.Alarms[8].enabled);
    EXPECT_EQ(rig.fileText(), before);
    // An unchanged Finish still sends one notice, so the count equals the number of bells edited.
    EXPECT_EQ(rig.notices, rig.tables.AlarmCount);
}

// The end fields hold whole values; only the shown part changes when the user changes it. The
// file keeps the end's date and time of day, which the bell then holds.
TEST(BellWizardDialog, TheEndFieldsKeepTheirHiddenParts) {
    // The end date carries a 0.75 fraction, and the end time carries a date part from 1999. The
    // first unchanged Finish must store only the date of the first and only the time of day of the
    // second.
    AlRec bell = sampleBell(AlTypes::Hourly);
    bell.tm.AlEndDate = encodeDate(2026, 12, 24) + 0.75;
    bell.tm.AlEndTime = encodeDate(1999, 1, 1) + encodeTime(17, 0, 0);
    WizardRig rig({bell});
    rig.openEdit(1);
    EXPECT_TRUE(rig.nextToFinish());
    EXPECT_EQ(rig.tables.Alarms[1].tm.AlEndDate, encodeDate(2026, 12, 24));
    EXPECT_EQ(rig.tables.Alarms[1].tm.AlEndTime, encodeTime(17, 0, 0));

    // Two Nexts reach page 3, the end page, where the shown date and time are changed.
    rig.openEdit(1);
    rig.next();
    rig.next();
    rig.w<DateField>("dtEndDate")->setDate(qdate(2026, 12, 31));
    rig.w<TimeField>("dtEndTime")->setTime(QTime(18, 0));
    EXPECT_TRUE(rig.nextToFinish());
    EXPECT_EQ(rig.tables.Alarms[1].tm.AlEndDate, encodeDate(2026, 12, 31));
    EXPECT_EQ(rig.tables.Alarms[1].tm.AlEndTime, encodeTime(18, 0, 0));
}

// Every edit must show the stored bell on its pages, not the wizard's defaults.
TEST(BellWizardDialog, EditingShowsTheBellOnEveryPage) {
    AlRec byWeek = sampleBell(AlTypes::Monthly);
    byWeek.tm.AlMonthType = MonthTypes::MWeekDays;
    byWeek.tm.AlMWeekDayNum = 1;
    byWeek.tm.AlMWeekDays = {0, 3};
    byWeek.tm.AlMWeekDWNum = 1;
    byWeek.tm.AlMWeekDW = {0, 5};
    WizardRig rig({sampleBell(AlTypes::Minute), sampleBell(AlTypes::Hourly), byWeek,
                   sampleBell(AlTypes::Select), sampleBell(AlTypes::Weekly)});

    rig.openEdit(1);
    EXPECT_TRUE(rig.w<QRadioButton>("rbRepeatTime")->isChecked());
    EXPECT_TRUE(rig.w<SpinEdit>("seRepTime")->isEnabled());
    EXPECT_EQ(rig.w<SpinEdit>("seRepTime")->text(), "30");
    EXPECT_TRUE(rig.w<QRadioButton>("rbMinutes")->isChecked());
    EXPECT_EQ(rig.w<SpinEdit>("seInterval")->text(), "45");
    EXPECT_EQ(rig.w<QCalendarWidget>("calStart")->selectedDate(), qdate(2026, 6, 1));
    EXPECT_EQ(rig.w<TimeField>("dtStartTime")->time(), QTime(8, 30));
    // The Minute bell has no SDate end, so its end field shows the default of today plus two days.
    EXPECT_EQ(rig.w<DateField>("dtEndDate")->date(), qdate(2026, 5, 3)); // today + 2

    rig.openEdit(2);
    EXPECT_TRUE(rig.w<QRadioButton>("rbUntilDate")->isChecked());
    EXPECT_TRUE(rig.w<DateField>("dtEndDate")->isEnabled());
    EXPECT_EQ(rig.w<DateField>("dtEndDate")->date(), qdate(2026, 12, 24));
    EXPECT_EQ(rig.w<TimeField>("dtEndTime")->time(), QTime(17, 0));

    rig.openEdit(3);
    EXPECT_TRUE(rig.w<QRadioButton>("rbSpecDaysByWeek")->isChecked());
    EXPECT_TRUE(rig.w<QStackedWidget>("stMonthArea")->isEnabled());
    // Stack index 1 is the by-week area. It is enabled because the by-week choice is checked.
    EXPECT_EQ(rig.w<QStackedWidget>("stMonthArea")->currentIndex(), 1);
    EXPECT_TRUE(rig.w<QCheckBox>("chkMonthWeekday3")->isChecked());
    // The check box numbers follow the stored values: weekday 3 and week 5 (the last week) are
    // ticked, and week 1 is not.
    EXPECT_TRUE(rig.w<QCheckBox>("chkMonthWeek5")->isChecked());
    EXPECT_FALSE(rig.w<QCheckBox>("chkMonthWeek1")->isChecked());

    rig.openEdit(4);
    QStringList dates;
    for (int row = 0; row < rig.w<QListWidget>("lstDates")->count(); ++row) {
        dates << rig.w<QListWidget>("lstDates")->item(row)->text();
    }
    // The date list shows every stored date, including 4/1/2026, which is before today.
    EXPECT_EQ(dates, (QStringList{"4/1/2026", "6/3/2026"})); // the past date stays
    EXPECT_EQ(rig.w<QCalendarWidget>("PlannerCalendar2")->selectedDate(), qdate(2026, 5, 3));

    rig.openEdit(5);
    EXPECT_TRUE(rig.w<QCheckBox>("chkWeekday2")->isChecked());
    EXPECT_TRUE(rig.w<QCheckBox>("chkWeekday4")->isChecked());
    EXPECT_TRUE(rig.w<QRadioButton>("rbEveryXWeeks")->isChecked());
    EXPECT_TRUE(rig.w<SpinEdit>("seWeeks")->isEnabled());
    // The stored AlXWeeks of 5 is shown as "5" in the weeks field, which is enabled for "Every X
    // Weeks".
    EXPECT_EQ(rig.w<SpinEdit>("seWeeks")->text(), "5");
}

// The source bell is disabled and starts on 2026-04-01, before the fixed present of 2026-05-01. A
// duplicate must refuse that start until it is changed.
TEST(BellWizardDialog, DuplicateRefusesAPastStartAndATakenName) {
    AlRec source = sampleBell(AlTypes::Weekly);
    source.tm.AlStartDate = encodeDate(2026, 4, 1);
    source.enabled = false;
    WizardRig rig({source});
    const std::string sourceBefore = BellFileText(rig.tables);
    rig.openDuplicate(1);
    EXPECT_EQ(rig.wizard->windowTitle(), "Duplicate Alarm");
    EXPECT_EQ(rig.w<QLineEdit>("edtBellName")->text(), "");

    // The first Next moves to page 2. The second is refused there, because the copied start is in
    // the past.
    rig.next();
    rig.next();
    EXPECT_EQ(rig.page(), 2);
    EXPECT_EQ(rig.messages.warnings, Texts{"Date/Time occurs in the past. Please reschedule."});
    // Moving the start to tomorrow lets the wizard go on to page 3.
    rig.w<QCalendarWidget>("calStart")->setSelectedDate(qdate(2026, 5, 2));
    rig.next();
    EXPECT_EQ(rig.page(), 3);
    // The duplicate's name is blank, so the walk stops on page 9 with a warning. That warning is
    // cleared before the next check.
    EXPECT_FALSE(rig.nextToFinish()); // the empty name
    rig.messages.warnings.clear();
    // "Weekly" is the source bell's own name, so it is refused. Nothing is stored, and no file is
    // written.
    rig.type("edtBellName", QStringLiteral("Weekly"));
    rig.next();
    EXPECT_EQ(rig.page(), 9);
    EXPECT_EQ(rig.messages.warnings,
              Texts{"A bell already exists under the same.  Please rename the bell."});
    EXPECT_EQ(rig.tables.AlarmCount, 1);
    EXPECT_FALSE(QFileInfo::exists(rig.bellFile()));

    // The name check compares case, so "weekly" does not clash with "Weekly".
    rig.type("edtBellName", QStringLiteral("weekly")); // differs in case only
    rig.next();
    ASSERT_TRUE(rig.finished());
    ASSERT_EQ(rig.tables.AlarmCount, 2);
    const AlRec& copy = rig.tables.Alarms[2];
    EXPECT_EQ(copy.alname, "weekly");
    // The copy is stored enabled with its new start. The source keeps its disabled state and its
    // April start.
    EXPECT_TRUE(copy.enabled);
    EXPECT_EQ(copy.tm.AlStartDate, encodeDate(2026, 5, 2));
    EXPECT_EQ(copy.tm.AlWeekDays, (Ints{0, 2, 4}));
    EXPECT_EQ(copy.tm.AlXWeeks, 5);
    EXPECT_FALSE(rig.tables.Alarms[1].enabled);
    EXPECT_EQ(rig.tables.Alarms[1].tm.AlStartDate, encodeDate(2026, 4, 1));
    EXPECT_EQ(rig.fileText(), BellFileText(rig.tables));
}

// A refusal keeps the wizard on its page, says exactly its message and stores nothing.
TEST(BellWizardDialog, RefusalsStayOnThePageAndStoreNothing) {
    // Each case leaves the wizard on `page` without pressing a refused Next. The test then presses
    // Next once and expects exactly `message`.
    struct Case {
        const char* what;
        std::function<void(WizardRig&)> reach; // leaves the wizard on the page, spoiled
        int page;
        std::string message;
    };
    const Case cases[] = {
        {"no sound file", [](WizardRig&) {}, 1, "Please select a file to play."},
        {"sound file not there",
         [](WizardRig& r) { r.type("edtSoundFile", QStringLiteral("/nonexistent/ring.wav")); }, 1,
         "Sound file not found: /nonexistent/ring.wav"},
        {"repeat time not whole",
         [](WizardRig& r) {
             r.type("edtSoundFile", QString::fromStdString(test::existingSound("a.wav")));
             r.choose("rbRepeatTime");
             r.type("seRepTime", QStringLiteral("ten"));
         },
         1, RepeatTimeNotWholeMessage},
        {"end before start",
         [](WizardRig& r) {
             r.type("edtSoundFile", QString::fromStdString(test::existingSound("a.wav")));
             r.next();
             r.w<TimeField>("dtStartTime")->setTime(QTime(13, 0));
             r.next();
             r.choose("rbUntilDate");
             r.w<DateField>("dtEndDate")->setDate(qdate(2026, 5, 1));
             r.w<TimeField>("dtEndTime")->setTime(QTime(12, 59, 59));
         },
         3, "Repeat end date is before start of alarm.  Please update repeat end date."},
        {"weeks not whole",
         [](WizardRig& r) {
             r.validStart();
             r.choose("rbWeekly");
             r.next();
             r.tick("chkWeekday1");
             r.choose("rbEveryXWeeks");
             r.type("seWeeks", QStringLiteral("abc"));
         },
         6, "Invalid number of weeks for repeat"},
        {"monthly by week without weekday",
         [](WizardRig& r) {
             r.validStart();
             r.choose("rbMonthly");
             r.next();
             r.choose("rbSpecDaysByWeek");
             r.tick("chkMonthWeek1");
         },
         5, "Warning: No days of week selected. Please select at least one day of the week."},
        {"no dates",
         [](WizardRig& r) {
             r.validStart();
             r.choose("rbSelectedDates");
             r.next();
         },
         7, "Warning: No days selected. Please select at least one day."},
        {"interval below one",
         [](WizardRig& r) {
             r.validStart();
             r.next();
             r.type("seInterval", QStringLiteral("0"));
         },
         8, IntervalBelowOneMessage},
        {"empty name",
         [](WizardRig& r) {
             r.validStart();
             r.next();
             r.next();
         },
         9, "Please enter a name for the bell"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WizardRig rig;
        rig.openAdd();
        c.reach(rig);
        // No warning may appear while the case reaches its page; only the final Next may warn.
        ASSERT_EQ(rig.page(), c.page);
        EXPECT_TRUE(rig.messages.warnings.empty());
        rig.next();
        EXPECT_EQ(rig.page(), c.page);
        EXPECT_EQ(rig.messages.warnings, Texts{c.message});
        EXPECT_TRUE(rig.wizard->isVisible());
        EXPECT_EQ(rig.tables.AlarmCount, 1);
        // The Alarms vector keeps its size of 3, so no slot was grown for a new bell.
        EXPECT_EQ(rig.tables.Alarms.size(), 3U);
        EXPECT_FALSE(QFileInfo::exists(rig.bellFile()));
        EXPECT_EQ(rig.notices, 0);
    }
}

// Each page is tried twice: once with the Cancel button and once by closing the window.
TEST(BellWizardDialog, CancelOrCloseOnAnyPageStoresNothing) {
    struct Case {
        int page;
        const char* kind;
    };
    // Pages 5 to 8 are reached by the kind chosen on page 4.
    const Case cases[] = {{1, "rbDaily"},         {2, "rbDaily"},   {3, "rbDaily"},
                          {4, "rbDaily"},         {5, "rbMonthly"}, {6, "rbWeekly"},
                          {7, "rbSelectedDates"}, {8, "rbDaily"},   {9, "rbDaily"}};
    // closeBox selects the window's close instead of the Cancel button.
    for (bool closeBox : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.page);
            WizardRig rig;
            const std::string before = BellFileText(rig.tables);
            rig.openAdd();
            if (c.page > 1) {
                rig.type("edtSoundFile", QString::fromStdString(test::existingSound("a.wav")));
                rig.next();
            }
            if (c.page > 2) {
                rig.w<TimeField>("dtStartTime")->setTime(QTime(13, 0));
                rig.next();
            }
            if (c.page > 3) {
                rig.choose("rbForever");
                rig.next();
            }
            if (c.page > 4) {
                rig.choose(c.kind);
                rig.next();
            }
            // From page 8, one more Next reaches the name page. The typed name must never be
            // stored.
            if (c.page == 9) {
                rig.next();
                rig.type("edtBellName", QStringLiteral("Never stored"));
            }
            ASSERT_EQ(rig.page(), c.page);
            if (closeBox) {
                rig.wizard->close();
            } else {
                rig.w<QPushButton>("btnCancel")->click();
            }
            EXPECT_EQ(rig.wizard->result(), QDialog::Rejected);
            EXPECT_FALSE(rig.wizard->isVisible());
            EXPECT_EQ(BellFileText(rig.tables), before);
            // The slot count stays at 3, as it was before the wizard opened.
            EXPECT_EQ(rig.tables.Alarms.size(), 3U);
            EXPECT_FALSE(QFileInfo::exists(rig.bellFile()));
            EXPECT_EQ(rig.notices, 0);
        }
    }
}

// The sound, the end type and the name are all changed before Cancel. None of these may reach the
// bell or the file.
TEST(BellWizardDialog, CancelOnTheNamePageOfAnEditLeavesTheBellAsItWas) {
    WizardRig rig({sampleBell(AlTypes::Weekly)});
    const std::string before = BellFileText(rig.tables);
    rig.openEdit(1);
    rig.type("edtSoundFile", QString::fromStdString(test::existingSound("other.wav")));
    rig.next();
    rig.next();
    rig.choose("rbIndividual");
    rig.next();
    rig.type("edtBellName", QStringLiteral("Renamed"));
    rig.w<QPushButton>("btnCancel")->click();
    EXPECT_EQ(BellFileText(rig.tables), before);
    EXPECT_FALSE(QFileInfo::exists(rig.bellFile()));
}

// Every page's default values and enabling rules are checked while the wizard stays on page 1. The
// controls on later pages can be reached by name without walking to them.
TEST(BellWizardDialog, ShowsTheDefaultsOfAnAddedBellAndFollowsTheEnablingRules) {
    WizardRig rig;
    rig.openAdd();
    auto& r = rig;
    EXPECT_EQ(r.w<QLabel>("lblHeader")->text(), "Bell Creation Wizard");
    EXPECT_EQ(r.w<QPushButton>("btnPrevious")->text(), "<< Previous");
    EXPECT_EQ(r.w<QPushButton>("btnCancel")->text(), "Cancel");
    EXPECT_EQ(r.nextCaption(), "Next >>");
    // Previous is disabled when the wizard opens on page 1.
    EXPECT_FALSE(r.w<QPushButton>("btnPrevious")->isEnabled());
    EXPECT_EQ(r.page(), 1);
    // Equal minimum and maximum sizes mean the user cannot resize the dialog.
    EXPECT_EQ(r.wizard->minimumSize(), r.wizard->maximumSize()); // fixed size

    EXPECT_EQ(r.w<QLineEdit>("edtSoundFile")->text(), "");
    EXPECT_TRUE(r.w<QRadioButton>("rbPlayOnce")->isChecked());
    // The repeat count defaults to 2. Its field is enabled only while "repeat" is chosen.
    EXPECT_EQ(r.w<SpinEdit>("seRepTime")->text(), "2");
    EXPECT_FALSE(r.w<SpinEdit>("seRepTime")->isEnabled());
    r.choose("rbRepeatTime");
    EXPECT_TRUE(r.w<SpinEdit>("seRepTime")->isEnabled());
    r.choose("rbPlayOnce");
    EXPECT_FALSE(r.w<SpinEdit>("seRepTime")->isEnabled());

    EXPECT_EQ(r.w<QCalendarWidget>("calStart")->selectedDate(), qdate(2026, 5, 1));
    // The start defaults to the fixed present: today at 12:00.
    EXPECT_EQ(r.w<TimeField>("dtStartTime")->time(), QTime(12, 0));

    EXPECT_TRUE(r.w<QRadioButton>("rbIndividual")->isChecked());
    // The end defaults to two days after today, at the present time of day. Both fields stay
    // disabled unless "until date" is chosen.
    EXPECT_EQ(r.w<DateField>("dtEndDate")->date(), qdate(2026, 5, 3));
    EXPECT_EQ(r.w<TimeField>("dtEndTime")->time(), QTime(12, 0));
    EXPECT_FALSE(r.w<DateField>("dtEndDate")->isEnabled());
    EXPECT_FALSE(r.w<TimeField>("dtEndTime")->isEnabled());
    r.choose("rbUntilDate");
    EXPECT_TRUE(r.w<DateField>("dtEndDate")->isEnabled());
    EXPECT_TRUE(r.w<TimeField>("dtEndTime")->isEnabled());
    r.choose("rbForever");
    EXPECT_FALSE(r.w<DateField>("dtEndDate")->isEnabled());

    EXPECT_TRUE(r.w<QRadioButton>("rbDaily")->isChecked());

    // The month area shows index 0 for specific days and index 1 for days by week. It is enabled
    // only for those two choices, not for the first or last day.
    auto* area = r.w<QStackedWidget>("stMonthArea");
    EXPECT_TRUE(r.w<QRadioButton>("rbFirstDay")->isChecked());
    EXPECT_EQ(area->currentIndex(), 0);
    EXPECT_FALSE(area->isEnabled());
    r.choose("rbSpecDaysByWeek");
    EXPECT_EQ(area->currentIndex(), 1);
    EXPECT_TRUE(area->isEnabled());
    r.choose("rbLastDay");
    EXPECT_FALSE(area->isEnabled());
    r.choose("rbSpecDays");
    EXPECT_EQ(area->currentIndex(), 0);
    EXPECT_TRUE(area->isEnabled());
    EXPECT_EQ(r.w<QCheckBox>("chkMonthDay31")->text(), "31");
    EXPECT_EQ(r.w<QCheckBox>("chkMonthWeek5")->text(), "Last Week");
    EXPECT_EQ(r.w<QCheckBox>("chkMonthWeekday1")->text(), "Sunday");

    EXPECT_TRUE(r.w<QRadioButton>("rbEveryWeek")->isChecked());
    // The weeks field starts at "3" and is enabled only for "Every X Weeks".
    EXPECT_EQ(r.w<SpinEdit>("seWeeks")->text(), "3");
    EXPECT_FALSE(r.w<SpinEdit>("seWeeks")->isEnabled());
    r.choose("rbEveryXWeeks");
    EXPECT_TRUE(r.w<SpinEdit>("seWeeks")->isEnabled());
    EXPECT_EQ(r.w<QCheckBox>("chkWeekday7")->text(), "Saturday");

    EXPECT_EQ(r.w<QCalendarWidget>("PlannerCalendar2")->selectedDate(), qdate(2026, 5, 3));
    EXPECT_EQ(r.w<QListWidget>("lstDates")->count(), 0);
    EXPECT_EQ(r.w<SpinEdit>("seInterval")->text(), "1");
    EXPECT_EQ(r.w<QLineEdit>("edtBellName")->text(), "");

    // Every control has an object name and an accessible name.
    for (QWidget* control : r.wizard->findChildren<QWidget*>()) {
        // Only widgets a user can operate need names.
        const bool isControl =
            control->inherits("QAbstractButton") || control->inherits("QLineEdit") ||
            control->inherits("QAbstractSpinBox") || control->inherits("QListWidget") ||
            control->inherits("QCalendarWidget");
        // Widgets inside a calendar or a spin box are those controls' own parts and are left out
        // of the check.
        bool inner = false;
        for (QWidget* up = control->parentWidget(); up != nullptr; up = up->parentWidget()) {
            inner = inner || up->inherits("QCalendarWidget") || up->inherits("QAbstractSpinBox");
        }
        if (isControl && !inner) {
            EXPECT_FALSE(control->objectName().isEmpty()) << control->metaObject()->className();
            EXPECT_FALSE(control->accessibleName().isEmpty())
                << control->objectName().toStdString();
        }
    }
}

TEST(BellWizardDialog, PreviousAndNextCaptionsFollowTheWalk) {
    WizardRig rig;
    rig.openAdd();
    // Previous on page 1 leaves the wizard where it is.
    rig.previous(); // page 1: nothing
    EXPECT_EQ(rig.page(), 1);
    rig.validStart();
    rig.choose("rbMinutes");
    rig.next();
    // 7200 is the highest interval accepted for minutes.
    rig.type("seInterval", QStringLiteral("7200"));
    rig.next();
    EXPECT_EQ(rig.page(), 9);
    EXPECT_EQ(rig.nextCaption(), "Finish");
    rig.previous();
    EXPECT_EQ(rig.page(), 8);
    EXPECT_EQ(rig.nextCaption(), "Next >>");
    EXPECT_EQ(rig.w<QLabel>("lblIntervalNote")->text(), "Repeat bell every X minutes (1-7200)");
    rig.previous();
    // Previous from the interval page goes back to page 4, the choice of kind, and skips pages 5
    // to 7.
    EXPECT_EQ(rig.page(), 4);
    rig.choose("rbHourly");
    rig.next();
    // The typed text survives the change of kind. Hourly's maximum is 1000, though, so the next
    // Next is refused on page 8.
    EXPECT_EQ(rig.w<SpinEdit>("seInterval")->text(), "7200"); // the text stays
    EXPECT_EQ(rig.w<SpinEdit>("seInterval")->maximum(), 1000);
    rig.next();
    EXPECT_EQ(rig.page(), 8);
    EXPECT_EQ(rig.messages.warnings, Texts{"Repeat value is greater than maximum allowed value"});
    while (rig.page() != 1) {
        rig.previous();
    }
    // After the walk back to page 1, Previous is expected to be enabled, unlike when the wizard
    // first opened.
    EXPECT_TRUE(rig.w<QPushButton>("btnPrevious")->isEnabled());
}

// The picker is asked to start in the sounds folder with the MP3 and WAV filter. An empty answer,
// as from a cancelled picker, leaves the earlier text in place.
TEST(BellWizardDialog, BrowseStartsInTheSoundsFolderAndKeepsTheTextWhenCancelled) {
    WizardRig rig;
    rig.openAdd();
    rig.type("edtSoundFile", QStringLiteral("/old.wav"));
    rig.pickAnswer = rig.dir.filePath(QStringLiteral("sounds/ring.mp3"));
    rig.w<QPushButton>("btnBrowse")->click();
    EXPECT_EQ(rig.w<QLineEdit>("edtSoundFile")->text(), rig.pickAnswer);
    rig.pickAnswer.clear();
    rig.w<QPushButton>("btnBrowse")->click();
    EXPECT_EQ(rig.w<QLineEdit>("edtSoundFile")->text(),
              rig.dir.filePath(QStringLiteral("sounds/ring.mp3")));
    ASSERT_EQ(rig.picks.size(), 2U);
    EXPECT_EQ(rig.picks[0].first, rig.dir.path() + QStringLiteral("/sounds"));
    EXPECT_EQ(rig.picks[0].second, "MP3 and WAV Audio (*.mp3 *.wav)");
    EXPECT_EQ(fileDialogFilter(SoundFileFilter), "MP3 and WAV Audio (*.mp3 *.wav)");
}

TEST(BellWizardDialog, TheDateListAddsRemovesAndTakesDoublePicks) {
    WizardRig rig;
    rig.openAdd();
    auto* calendar = rig.w<QCalendarWidget>("PlannerCalendar2");
    auto* list = rig.w<QListWidget>("lstDates");
    auto* add = rig.w<QPushButton>("btnAdd");
    calendar->setSelectedDate(qdate(2026, 5, 5));
    add->click();
    // A second Add of the same day adds nothing and gives no warning. The one warning in the test
    // comes from the past day.
    add->click();
    calendar->setSelectedDate(qdate(2026, 5, 1));
    add->click();
    calendar->setSelectedDate(qdate(2026, 4, 30));
    add->click();
    EXPECT_EQ(rig.messages.warnings, Texts{"Warning: Selected date is before the present date"});
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), "5/1/2026");
    EXPECT_EQ(list->item(1)->text(), "5/5/2026");

    // Remove with no row selected leaves the list unchanged.
    rig.w<QPushButton>("btnRemove")->click(); // nothing selected
    EXPECT_EQ(list->count(), 2);
    list->setCurrentRow(0);
    rig.w<QPushButton>("btnRemove")->click();
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), "5/5/2026");

    // A mouse double click on a day: two picks within 0.432 seconds add it. Qt reports the
    // second press as a double click, not as a click.
    auto* days = calendar->findChild<QAbstractItemView*>();
    ASSERT_NE(days, nullptr);
    // The helper sends a press and a release, then moves the fake clock forward by secondsBetween,
    // then sends the double click. The pick time is read from the fake clock, not from real time.
    auto doubleClick = [&](QDate day, double secondsBetween) {
        calendar->setSelectedDate(day);
        const QPointF at = days->visualRect(days->currentIndex()).center();
        auto send = [&](QEvent::Type type, Qt::MouseButtons held) {
            QMouseEvent event(type, at, days->viewport()->mapToGlobal(at), Qt::LeftButton, held,
                              Qt::NoModifier);
            QApplication::sendEvent(days->viewport(), &event);
        };
        send(QEvent::MouseButtonPress, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, Qt::NoButton);
        // TDateTime counts in days, so seconds are divided by 86400; for example, 0.3 seconds is
        // 0.3 / 86400 days.
        rig.clock.setLocal(rig.clock.now() + secondsBetween / 86400.0);
        send(QEvent::MouseButtonDblClick, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, Qt::NoButton);
        // Five extra seconds separate this call's second pick from the next call's first pick, so
        // the two never pair up.
        rig.clock.setLocal(rig.clock.now() + 5.0 / 86400.0);
    };
    // 0.3 seconds is within the 0.432-second limit, so 2026-05-09 is added after 5/5.
    doubleClick(qdate(2026, 5, 9), 0.3);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(1)->text(), "5/9/2026");
    doubleClick(qdate(2026, 5, 10), 0.5); // too slow
    EXPECT_EQ(list->count(), 2);
    // A single click adds nothing.
    emit calendar->clicked(qdate(2026, 5, 11));
    EXPECT_EQ(list->count(), 2);
}

// The wizard is placed with dialogPosition over the main window's frame. Its messages come from
// the factory, which is handed the wizard itself as owner.
TEST(BellWizardDialog, PlacesItselfOverTheMainWindowAndRaisesMessagesOverItself) {
    QWidget main;
    main.setGeometry(40, 30, 700, 560);
    main.show();
    WizardRig rig;
    // Slot 2 is one past the rig's single bell, the slot a new bell takes.
    rig.edit = {.CurAlarm = 2, .NewAlarm = true, .DupAlarm = false};
    auto context = rig.context();
    QWidget* owner = nullptr;
    context.wizardMessages = [&](QWidget* wizard) -> std::unique_ptr<Messages> {
        owner = wizard;
        struct Forward final : Messages {
            explicit Forward(Messages& to)
                : to_(to) {}
            void warning(const std::string& t) override { to_.warning(t); }
            void information(const std::string& t) override { to_.information(t); }
            bool confirm(const std::string& t) override { return to_.confirm(t); }
            Messages& to_;
        };
        // Forward passes every message on to the rig's recorder, so warnings shown over the wizard
        // can still be checked.
        return std::make_unique<Forward>(rig.messages);
    };
    BellWizardDialog wizard(context, &main);
    EXPECT_EQ(owner, &wizard);
    EXPECT_EQ(wizard.pos(), dialogPosition(main.frameGeometry(), wizard.size(),
                                           main.screen()->geometry(), bellWizardOverMainWindow));
    // Next with an empty sound field warns through the wizard's own messages, which Forward
    // records.
    wizard.findChild<QPushButton*>(QStringLiteral("btnNext"))->click();
    EXPECT_EQ(rig.messages.warnings, Texts{"Please select a file to play."});
}

TEST(BellWizardDialog, RunBellWizardOpensModallyAndOnlyForAnExistingBell) {
    WizardRig rig;
    // Only one bell exists, so bell 5 is not there and runBellWizard must return without showing
    // anything.
    rig.edit = {.CurAlarm = 5, .NewAlarm = false, .DupAlarm = false}; // no such bell: nothing opens
    bool opened = false;
    runBellWizard(rig.context(), nullptr);

    rig.edit.CurAlarm = 1;
    // The single shot fires once an event loop runs, which is inside the modal wizard. It checks
    // the title and rejects, so runBellWizard returns.
    QTimer::singleShot(0, [&] {
        auto* wizard = qobject_cast<BellWizardDialog*>(QApplication::activeModalWidget());
        opened = wizard != nullptr;
        if (wizard != nullptr) {
            EXPECT_EQ(wizard->windowTitle(), "Edit Alarm");
            wizard->reject();
        }
    });
    runBellWizard(rig.context(), nullptr);
    EXPECT_TRUE(opened);
}

// Clicks into the field and types over all of its text with the keyboard, as a person does.
void typeOver(QAbstractSpinBox* field, const QString& text) {
    QApplication::setActiveWindow(field->window()); // the person's window has the keyboard
    auto* edit = field->findChild<QLineEdit*>();
    QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
}

// This clicks Next with a real mouse event through QTest, instead of calling click() as next()
// does.
void clickNext(WizardRig& rig) {
    QTest::mouseClick(rig.w<QPushButton>("btnNext"), Qt::LeftButton);
}

// A whole time typed into a fresh field is taken as the person meant it, or refused as typed.
TEST(BellWizardDialog, AStartTimeIsTakenAsTypedOrRefused) {
    struct Case {
        const char* typed;
        QTime meant; // invalid: refused
    };
    const Case cases[] = {
        {"08:40:00 AM", QTime(8, 40)},
        {"8:40 AM", QTime(8, 40)},
        {"0840", QTime(8, 40)},
        {"8:40", QTime(8, 40)},
        {"08:40", QTime(8, 40)},
        {"8:40:00 PM", QTime(20, 40)},
        {"20:40", QTime(20, 40)},
        {"12:05 am", QTime(0, 5)},
        {"7:15:30 p.m.", QTime(19, 15, 30)},
        {"25:00", QTime()},
        {"8:4", QTime()},
        {"13:00 PM", QTime()},
        {"noon", QTime()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        WizardRig rig;
        rig.openAdd();
        rig.type("edtSoundFile", QString::fromStdString(test::existingSound()));
        clickNext(rig);
        // A start on tomorrow's date keeps every accepted time in the future, so no case is
        // refused for being in the past.
        rig.w<QCalendarWidget>("calStart")->setSelectedDate(qdate(2026, 5, 2));
        auto* field = rig.w<QAbstractSpinBox>("dtStartTime");
        typeOver(field, QString::fromLatin1(c.typed));
        clickNext(rig);
        if (c.meant.isValid()) {
            EXPECT_TRUE(rig.messages.warnings.empty());
            EXPECT_EQ(rig.page(), 3);
            // An accepted time is shown again in the C locale's "hh:mm:ss AP" form, so "0840"
            // becomes "08:40:00 AM".
            EXPECT_EQ(field->text(), QLocale::c().toString(c.meant, QStringLiteral("hh:mm:ss AP")));
            // Both moments are compared as whole milliseconds, not as day fractions.
            EXPECT_EQ(toMillis(rig.wizard->flow().startMoment()),
                      toMillis(encodeDate(2026, 5, 2) +
                               encodeTime(c.meant.hour(), c.meant.minute(), c.meant.second())));
        } else {
            EXPECT_EQ(rig.page(), 2);
            // A refused text stays in the field as typed, and its warning quotes it.
            EXPECT_EQ(field->text(), QString::fromLatin1(c.typed));
            EXPECT_EQ(rig.messages.warnings,
                      Texts{"\"" + std::string(c.typed) +
                            "\" is not a time of day. Please type a time such as 8:40 AM, 8:40 "
                            "PM or 20:40."});
        }
    }
}

TEST(BellWizardDialog, AnEndDateAndTimeAreTakenAsTypedOrRefused) {
    // The default start of today at 12:00 equals the present and is accepted. The "until date"
    // radio is then clicked eight pixels in, at half its height.
    const auto reachEnd = [](WizardRig& rig) {
        rig.type("edtSoundFile", QString::fromStdString(test::existingSound()));
        clickNext(rig);
        clickNext(rig); // today, 12:00 PM
        auto* until = rig.w<QRadioButton>("rbUntilDate");
        QTest::mouseClick(until, Qt::LeftButton, {}, QPoint(8, until->height() / 2));
    };
    WizardRig rig;
    rig.openAdd();
    reachEnd(rig);
    typeOver(rig.w<QAbstractSpinBox>("dtEndDate"), QStringLiteral("12/25/2026"));
    typeOver(rig.w<QAbstractSpinBox>("dtEndTime"), QStringLiteral("3:15 PM"));
    clickNext(rig);
    EXPECT_TRUE(rig.messages.warnings.empty());
    EXPECT_EQ(rig.page(), 4);
    EXPECT_EQ(rig.w<QAbstractSpinBox>("dtEndDate")->text(), "12/25/2026");
    EXPECT_EQ(toMillis(rig.wizard->flow().endMoment()),
              toMillis(encodeDate(2026, 12, 25) + encodeTime(15, 15, 0)));

    WizardRig refused;
    refused.openAdd();
    reachEnd(refused);
    // Month 13 and day 45 do not form a date, so the wizard stays on page 3 and quotes the typed
    // text.
    typeOver(refused.w<QAbstractSpinBox>("dtEndDate"), QStringLiteral("13/45/2026"));
    clickNext(refused);
    EXPECT_EQ(refused.page(), 3);
    EXPECT_EQ(refused.messages.warnings,
              Texts{"\"13/45/2026\" is not a date. Please type the month, the day and the year, "
                    "such as 12/25/2026."});
}

// The arrow keys step the part under the cursor; the date's button opens a calendar to pick from.
TEST(BellWizardDialog, ArrowsStepTheTimeAndTheCalendarButtonPicksADate) {
    WizardRig rig;
    rig.openAdd();
    rig.type("edtSoundFile", QString::fromStdString(test::existingSound()));
    clickNext(rig);
    auto* time = rig.w<QAbstractSpinBox>("dtStartTime");
    typeOver(time, QStringLiteral("8:40 AM"));
    // Home puts the cursor before "08:40:00 AM", and four Rights put it inside the minutes. Up
    // then steps 40 to 41.
    QTest::keyClick(time, Qt::Key_Home);
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(time, Qt::Key_Right); // into the minutes
    }
    QTest::keyClick(time, Qt::Key_Up);
    EXPECT_EQ(time->text(), "08:41:00 AM");
    // End puts the cursor in the AM/PM part, where Up turns AM into PM.
    QTest::keyClick(time, Qt::Key_End);
    QTest::keyClick(time, Qt::Key_Up); // AM becomes PM
    EXPECT_EQ(time->text(), "08:41:00 PM");

    clickNext(rig);
    auto* until = rig.w<QRadioButton>("rbUntilDate");
    QTest::mouseClick(until, Qt::LeftButton, {}, QPoint(8, until->height() / 2));
    auto* date = rig.w<QAbstractSpinBox>("dtEndDate");
    // The date field's calendar button opens a calendar that starts on the field's date, 5/3.
    // Right moves one day forward, and Return takes 5/4.
    QTest::mouseClick(date->findChild<QToolButton*>(QStringLiteral("btnCalendar")), Qt::LeftButton);
    auto* calendar = date->findChild<QCalendarWidget*>(QStringLiteral("calDateField"));
    ASSERT_NE(calendar, nullptr);
    ASSERT_TRUE(calendar->isVisible());
    EXPECT_EQ(calendar->selectedDate(), qdate(2026, 5, 3));
    auto* days = calendar->findChild<QAbstractItemView*>();
    QTest::keyClick(days, Qt::Key_Right);
    QTest::keyClick(days, Qt::Key_Return);
    EXPECT_EQ(date->text(), "5/4/2026");
}

// The keys a person types on the name page go into the name, not to the Finish button.
TEST(BellWizardDialog, TheNamePageTakesTheTypedName) {
    WizardRig rig;
    rig.openAdd();
    // With the wizard as the active window, the application's focus widget is inside it.
    QApplication::setActiveWindow(rig.wizard.get());
    rig.type("edtSoundFile", QString::fromStdString(test::existingSound()));
    clickNext(rig);
    rig.w<QCalendarWidget>("calStart")->setSelectedDate(qdate(2026, 5, 2));
    clickNext(rig);
    // A start tomorrow passes page 2. With no repeats, the next Next reaches the name page
    // directly.
    clickNext(rig); // a single bell: straight to the name
    ASSERT_EQ(rig.page(), 9);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    // The keys go to whichever widget has the focus on page 9. The test expects them to end up in
    // the name field.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Assembly"));
    EXPECT_EQ(rig.w<QLineEdit>("edtBellName")->text(), "Assembly");
}

// A file that is not a sound is refused on the first page with the player's own reason.
TEST(BellWizardDialog, AFileThatIsNotASoundIsRefusedWithTheDecodersReason) {
    // A text file is written where test sounds are kept. The decoder's reason must be wrapped in
    // the fixed start and the ": path" end.
    const std::string notes = test::existingSound("notes.txt");
    std::ofstream(notes, std::ios::trunc) << "Bells for the spring term\n";
    WizardRig rig;
    rig.openAdd();
    rig.type("edtSoundFile", QString::fromStdString(notes));
    clickNext(rig);
    EXPECT_EQ(rig.page(), 1);
    ASSERT_EQ(rig.messages.warnings.size(), 1U);
    const std::string& reason = rig.messages.warnings.front();
    EXPECT_TRUE(reason.starts_with("The file is not a sound this program can play (")) << reason;
    EXPECT_TRUE(reason.ends_with("): " + notes)) << reason;
}

TEST(SpinEdit, TakesAnyTextAndStepsWithinItsRange) {
    // The field allows 3 to 52 and starts with the text "3".
    SpinEdit spin(3, 52, QStringLiteral("3"));
    // Stepping down from 3 stays at 3, and stepping up by 2 gives 5.
    spin.stepBy(-1);
    EXPECT_EQ(spin.text(), "3");
    spin.stepBy(2);
    EXPECT_EQ(spin.text(), "5");
    spin.setText(QStringLiteral("abc"));
    EXPECT_EQ(spin.text(), "abc");
    QString input = QStringLiteral("x1");
    int pos = 0;
    // validate accepts any text, including "x1". Stepping from text that is not a number gives the
    // minimum, 3.
    EXPECT_EQ(spin.validate(input, pos), QValidator::Acceptable);
    spin.stepBy(1);
    EXPECT_EQ(spin.text(), "3");
    // Stepping up from 60, above the range, gives the maximum, 52.
    spin.setText(QStringLiteral("60"));
    spin.stepBy(1);
    EXPECT_EQ(spin.text(), "52");
}

// "Ring in" on the sound page: this computer always, and the zones, clicked as a user clicks.
TEST(BellWizardDialog, RingInOffersTheZonesAndKeepsTheBellsChoiceOnFinish) {
    WizardRig plain;
    plain.openAdd();
    // With no zones offered, the "Ring in" group stays hidden.
    EXPECT_FALSE(plain.w<QGroupBox>("grpRingIn")->isVisible()) << "no zones, no choice";

    WizardRig rig;
    rig.zones = {"HALL", "YARD"};
    rig.bellZones = {"YARD"};
    rig.openEdit(1);
    ASSERT_TRUE(rig.w<QGroupBox>("grpRingIn")->isVisible());
    auto* here = rig.w<QCheckBox>("chkRingHere");
    EXPECT_TRUE(here->isChecked() && !here->isEnabled()) << "this computer always rings";
    auto* hall = rig.w<QCheckBox>("chkZoneHALL");
    auto* yard = rig.w<QCheckBox>("chkZoneYARD");
    EXPECT_FALSE(hall->isChecked());
    EXPECT_TRUE(yard->isChecked());
    // The clicks turn HALL on and YARD off, so the kept choice is HALL alone.
    QTest::mouseClick(hall, Qt::LeftButton, {}, QPoint(5, hall->height() / 2));
    QTest::mouseClick(yard, Qt::LeftButton, {}, QPoint(5, yard->height() / 2));
    for (int press = 0; press < 10 && rig.page() != 9; ++press) {
        rig.next();
    }
    rig.type("edtBellName", QStringLiteral("Renamed"));
    ASSERT_TRUE(rig.nextToFinish());
    // The zone store gets the old name, the new name and the chosen zones, so the rename from
    // Daily to Renamed is recorded with HALL.
    EXPECT_EQ(rig.storedZones, Texts{"Daily > Renamed: HALL"});

    WizardRig cancelled;
    cancelled.zones = {"HALL"};
    cancelled.openEdit(1);
    QTest::mouseClick(cancelled.w<QCheckBox>("chkZoneHALL"), Qt::LeftButton, {}, QPoint(5, 5));
    // The zone was changed but the wizard was cancelled, so the zone store is never called.
    cancelled.w<QPushButton>("btnCancel")->click();
    EXPECT_TRUE(cancelled.storedZones.empty()) << "Cancel keeps nothing";
}

} // namespace
} // namespace tintora
