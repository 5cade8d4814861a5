// SPDX-License-Identifier: GPL-3.0-or-later
// Saves pictures of the Holidays/Exceptions dialog, of each exception wizard page and of a
// calendar import's preview as PNG files for the documentation: holidays_screenshots OUTPUT_FOLDER
// (run on the offscreen platform).
#include "calendar/import_plan.h"
#include "core/formats.h"
#include "editors/holidays_dialog.h"
#include "editors/import_preview_dialog.h"
#include "support/fake_clock.h"
#include "support/recording_messages.h"
#include "ui/time_field.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <cstdio>

namespace {

using namespace tintora;

// Both day arrays use 1-based slots: ExDays[0] is an unused 0 and the two days sit at 1 and 2,
// which matches ExDayCnt 2.
ExRec sampleDates() {
    ExRec e;
    e.ExType = ExTypes::xSelect;
    e.ExName = "Christmas";
    e.ExDayCnt = 2;
    e.ExDays = {0, encodeDate(2025, 12, 25), encodeDate(2025, 12, 26)};
    return e;
}

ExRec sampleDaily() {
    ExRec e;
    e.ExType = ExTypes::xDaily;
    e.ExName = "Lunch break";
    e.ExTStart = encodeTime(12, 0, 0);
    e.ExTEnd = encodeTime(12, 45, 0);
    return e;
}

// This entry has no name, so the dialog shows its kind name for it. ExWeekDays also keeps slot 0
// unused before the values 1 and 7.
ExRec sampleWeekly() {
    ExRec e;
    e.ExType = ExTypes::xWeekly;
    e.ExWeekdayNum = 2;
    e.ExWeekDays = {0, 1, 7};
    return e;
}

// A school's calendar for the coming weeks, as a calendar program exports it.
const char* const SchoolCalendar = R"(BEGIN:VCALENDAR
VERSION:2.0
PRODID:-//Example//School calendar//EN
X-WR-CALNAME:Riverside School
BEGIN:VEVENT
UID:staff-day-2025@riverside.example
DTSTAMP:20251101T000000Z
DTSTART;VALUE=DATE:20251205
DTEND;VALUE=DATE:20251206
SUMMARY:Staff development day
END:VEVENT
BEGIN:VEVENT
UID:assembly-2025@riverside.example
DTSTAMP:20251101T000000Z
DTSTART:20251210T090000
DTEND:20251210T094500
SUMMARY:Winter concert assembly
END:VEVENT
BEGIN:VEVENT
UID:winter-break-2025@riverside.example
DTSTAMP:20251101T000000Z
DTSTART;VALUE=DATE:20251222
DTEND;VALUE=DATE:20260103
SUMMARY:Winter break
END:VEVENT
BEGIN:VEVENT
UID:planning-day-2026@riverside.example
DTSTAMP:20251101T000000Z
DTSTART;VALUE=DATE:20260119
DTEND;VALUE=DATE:20260120
SUMMARY:Teacher planning day
END:VEVENT
END:VCALENDAR
)";

// Builds an enabled Daily bell with AlXDays 1 at the given hour and minute. It never ends
// (Forever) and plays a fixed wav path.
AlRec dailyBell(std::string name, int hour, int minute) {
    AlRec bell;
    bell.alname = std::move(name);
    bell.enabled = true;
    bell.tm.AlType = AlTypes::Daily;
    bell.tm.AlXDays = 1;
    bell.tm.AlTime = encodeTime(hour, minute, 0);
    bell.tm.AlStartDate = encodeDate(2025, 9, 1);
    bell.tm.AlEndType = AlarmRepTypes::Forever;
    bell.mu.wavfile = "/usr/share/sounds/school-bell.wav";
    return bell;
}

// Showing the window and running the pending events lets layout and painting happen before grab().
// The result is printed with the path either way, so a failed picture is visible in the output
// while the run goes on.
bool save(QWidget* window, const QString& folder, const char* name) {
    window->show();
    QApplication::processEvents();
    const QString path = QDir(folder).filePath(QString::fromLatin1(name));
    const bool saved = window->grab().save(path);
    std::printf("%s %s\n", saved ? "saved" : "FAILED", qPrintable(path));
    return saved;
}

// The preview of importing SchoolCalendar into a list that holds Christmas already.
bool saveImportPreview(const Clock& clock, const QString& folder) {
    // The calendar and the bell file go into a temporary folder that QTemporaryDir removes when
    // work leaves scope.
    QTemporaryDir work;
    const QString calendarPath = work.filePath(QStringLiteral("riverside.ics"));
    QFile calendar(calendarPath);
    // If the calendar cannot be opened or written, no preview picture is saved and this counts as
    // a failure.
    if (!calendar.open(QIODevice::WriteOnly) || calendar.write(SchoolCalendar) < 0) {
        return false;
    }
    calendar.close();
    BellTables tables;
    // Alarms[0] and ExEntry[0] are empty placeholders, so AlarmCount 3 and ExCnt 1 count only the
    // real entries from index 1.
    tables.Alarms = {AlRec{}, dailyBell("First Period", 8, 30), dailyBell("Second Period", 9, 20),
                     dailyBell("Last Period", 14, 40)};
    tables.AlarmCount = 3;
    tables.gExList.ExEntry = {ExRec{}, sampleDates()};
    tables.gExList.ExCnt = 1;
    const ImportPreparation preparation =
        PrepareImport(calendarPath.toStdString(),
                      work.filePath(QStringLiteral("tnfile.ini")).toStdString(), tables, clock, 2);
    // PrepareImport reports failure through a non-empty problem. It is printed to stderr and no
    // picture is made.
    if (!preparation.problem.empty()) {
        std::fprintf(stderr, "%s\n", preparation.problem.c_str());
        return false;
    }
    // The preview dialog gets only the plan's summary text and whether the plan changes anything.
    ImportPreviewDialog preview({.summary = PlanSummary(preparation.plan),
                                 .changesAnything = preparation.plan.changesAnything()},
                                nullptr);
    return save(&preview, folder, "holidays-import-preview.png");
}

// Finds a child widget by object name and type. The callers use the result directly, so each name
// must exist in the dialog and have that type.
template <typename W>
W* control(QWidget* window, const char* name) {
    return window->findChild<W*>(QString::fromLatin1(name));
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: holidays_screenshots OUTPUT_FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // The fake clock stands still, so the dialogs see the same "now" on every run.
    test::FakeClock clock(encodeDate(2025, 12, 1) + encodeTime(9, 0, 0));
    // Every window the dialogs ask about gets its own RecordingMessages.
    const WindowMessages messagesFor = [&](QWidget*) {
        return std::make_unique<test::RecordingMessages>();
    };

    BellTables tables;
    tables.gExList.ExEntry = {ExRec{}, sampleDates(), sampleDaily(), sampleWeekly()};
    tables.gExList.ExCnt = 3;
    bool ok = true;
    {
        BellStore book{tables, (folder + QStringLiteral("/tnfile.ini")).toStdString(), clock};
        HolidaysDialog dialog(book, messagesFor, nullptr);
        // save is called before && ok, so every picture is still tried after an earlier failure.
        // ok stays false once any save has failed.
        ok = save(&dialog, folder, "holidays-dialog.png") && ok;
    }

    // The wizard edits a copy of the list, so tables.gExList stays as the dialog picture showed
    // it.
    ExList work = tables.gExList;
    ExceptionWizardDialog adding(work, true, 0, clock, messagesFor, nullptr);
    ok = save(&adding, folder, "holidays-wizard-type.png") && ok;
    auto* next = control<QPushButton>(&adding, "btnNext");
    // Two days are picked on the calendar and added one by one. The time range is set to
    // 12:00-16:00 so the dates page shows both.
    for (const QDate day : {QDate(2025, 12, 24), QDate(2025, 12, 31)}) {
        control<QCalendarWidget>(&adding, "PlannerCalendar2")->setSelectedDate(day);
        control<QPushButton>(&adding, "btnAdd")->click();
    }
    control<QRadioButton>(&adding, "rbBetween")->click();
    control<TimeField>(&adding, "dtsStart")->setTime(QTime(12, 0));
    control<TimeField>(&adding, "dtsEnd")->setTime(QTime(16, 0));
    next->click();
    ok = save(&adding, folder, "holidays-wizard-dates.png") && ok;
    // Previous returns to the kind page, and a new radio choice followed by Next opens that kind's
    // page.
    control<QPushButton>(&adding, "btnPrevious")->click();
    control<QRadioButton>(&adding, "rbDaily")->click();
    next->click();
    ok = save(&adding, folder, "holidays-wizard-daily.png") && ok;
    control<QPushButton>(&adding, "btnPrevious")->click();
    control<QRadioButton>(&adding, "rbWeekly")->click();
    next->click();
    // Saturday and Sunday are ticked before the picture, so the weekly page shows them checked.
    control<QAbstractButton>(&adding, "cbSaturday2")->click();
    control<QAbstractButton>(&adding, "cbSunday2")->click();
    ok = save(&adding, folder, "holidays-wizard-weekly.png") && ok;
    // Next from the weekly page leads to the name page, where the name "Weekend" is typed before
    // the last wizard picture.
    next->click();
    control<QLineEdit>(&adding, "teExceptionName")->setText("Weekend");
    ok = save(&adding, folder, "holidays-wizard-name.png") && ok;
    ok = saveImportPreview(clock, folder) && ok;
    // The exit code is 0 only when every picture was saved, 1 when any failed, and 2 for wrong
    // usage.
    return ok ? 0 : 1;
}
