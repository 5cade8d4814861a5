// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a picture of each bell wizard page to DIR/wizard-page-N.png, for the documentation.
// Usage: bell_wizard_screenshots DIR (run under a display, e.g. Xvfb, or offscreen).
#include "bell_wizard_fixtures.h"
#include "editors/bell_wizard_dialog.h"
#include "support/fake_clock.h"
#include "support/recording_messages.h"
#include "ui/time_field.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <cstdio>

namespace {

using namespace tintora;

// findChild searches the wizard's whole child tree for an object of type W with this object name.
template <typename W>
W* control(QWidget& wizard, const char* name) {
    return wizard.findChild<W*>(QString::fromLatin1(name));
}

// Pending events are processed first, so the last click's page change and repaint appear in the
// picture.
bool grabPage(QWidget& wizard, const QDir& dir) {
    QApplication::processEvents();
    // The file number is the stack's page index plus one, not the order of capture. That is why
    // the grabs below are numbered 1 to 4, then 8, 9, 5, 6 and 7.
    const int page = control<QStackedWidget>(wizard, "pgWizard")->currentIndex() + 1;
    const QString file = dir.filePath(QStringLiteral("wizard-page-%1.png").arg(page));
    if (!wizard.grab().save(file)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    BellTables tables = test::tablesWithBells({test::sampleBell(AlTypes::Daily)});
    test::FakeClock clock{test::wizardNow()};
    BellStore book{tables, dir.filePath(QStringLiteral("tnfile.ini")).toStdString(), clock};
    test::RecordingMessages messages;
    // The wizard has no parent widget and adds a new bell in slot 2, after the one Daily bell.
    BellWizardDialog wizard(BellWizardContext{.bells = book,
                                              .edit = {.CurAlarm = 2, .NewAlarm = true},
                                              .messages = messages},
                            nullptr);
    wizard.show();
    auto next = [&] { control<QPushButton>(wizard, "btnNext")->click(); };
    auto previous = [&] { control<QPushButton>(wizard, "btnPrevious")->click(); };
    auto choose = [&](const char* name) { control<QRadioButton>(wizard, name)->click(); };

    bool ok = true;
    control<QLineEdit>(wizard, "edtSoundFile")
        ->setText(QString::fromStdString(test::existingSound()));
    // grabPage is called before `&& ok`, so every page is still grabbed after an earlier write
    // failure.
    ok = grabPage(wizard, dir) && ok; // 1
    next();
    control<TimeField>(wizard, "dtStartTime")->setTime(QTime(13, 0));
    ok = grabPage(wizard, dir) && ok; // 2
    next();
    choose("rbUntilDate");
    ok = grabPage(wizard, dir) && ok; // 3
    // Page 3 is pictured with UntilDate chosen, then Forever is chosen before Next.
    choose("rbForever");
    next();
    choose("rbMinutes");
    ok = grabPage(wizard, dir) && ok; // 4
    next();
    ok = grabPage(wizard, dir) && ok; // 8
    next();
    control<QLineEdit>(wizard, "edtBellName")->setText(QStringLiteral("Morning break"));
    ok = grabPage(wizard, dir) && ok; // 9
    // Two Previous presses from the name page return through Interval to the Frequency page, where
    // a new kind is chosen.
    previous();
    previous();
    choose("rbMonthly");
    next();
    choose("rbSpecDaysByWeek");
    control<QCheckBox>(wizard, "chkMonthWeekday2")->setChecked(true);
    control<QCheckBox>(wizard, "chkMonthWeek1")->setChecked(true);
    ok = grabPage(wizard, dir) && ok; // 5
    previous();
    choose("rbWeekly");
    next();
    control<QCheckBox>(wizard, "chkWeekday2")->setChecked(true);
    control<QCheckBox>(wizard, "chkWeekday6")->setChecked(true);
    ok = grabPage(wizard, dir) && ok; // 6
    previous();
    choose("rbSelectedDates");
    next();
    auto* calendar = control<QCalendarWidget>(wizard, "PlannerCalendar2");
    // The selected dates are 4, 11 and 18 May 2026, all after the fake today of 1 May.
    for (int day : {4, 11, 18}) {
        calendar->setSelectedDate(QDate(2026, 5, day));
        control<QPushButton>(wizard, "btnAdd")->click();
    }
    ok = grabPage(wizard, dir) && ok; // 7
    // The exit status is 0 only when every picture was written and the wizard raised no warning.
    return ok && messages.warnings.empty() ? 0 : 1;
}
