// Saves pictures of the Holidays/Exceptions dialog and of each exception wizard page as PNG
// files for the documentation: holidays_screenshots OUTPUT_FOLDER (run on the offscreen platform).
#include "core/formats.h"
#include "editors/holidays_dialog.h"
#include "support/fake_clock.h"
#include "support/recording_messages.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimeEdit>
#include <cstdio>

namespace {

using namespace tintora;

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

ExRec sampleWeekly() {
    ExRec e;
    e.ExType = ExTypes::xWeekly;
    e.ExWeekdayNum = 2;
    e.ExWeekDays = {0, 1, 7};
    return e;
}

bool save(QWidget* window, const QString& folder, const char* name) {
    window->show();
    QApplication::processEvents();
    const QString path = QDir(folder).filePath(QString::fromLatin1(name));
    const bool saved = window->grab().save(path);
    std::printf("%s %s\n", saved ? "saved" : "FAILED", qPrintable(path));
    return saved;
}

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
    test::FakeClock clock(encodeDate(2025, 12, 1) + encodeTime(9, 0, 0));
    const WindowMessages messagesFor = [&](QWidget*) {
        return std::make_unique<test::RecordingMessages>();
    };

    BellTables tables;
    tables.gExList.ExEntry = {ExRec{}, sampleDates(), sampleDaily(), sampleWeekly()};
    tables.gExList.ExCnt = 3;
    bool ok = true;
    {
        BellBook book{tables, (folder + QStringLiteral("/tnfile.ini")).toStdString(), clock};
        Tfrmgexcept dialog(book, messagesFor, nullptr);
        ok = save(&dialog, folder, "holidays-dialog.png") && ok;
    }

    ExList work = tables.gExList;
    TfrmExceptions adding(work, true, 0, clock, messagesFor, nullptr);
    ok = save(&adding, folder, "holidays-wizard-type.png") && ok;
    auto* next = control<QPushButton>(&adding, "btnNext");
    for (const QDate day : {QDate(2025, 12, 24), QDate(2025, 12, 31)}) {
        control<QCalendarWidget>(&adding, "PlannerCalendar2")->setSelectedDate(day);
        control<QPushButton>(&adding, "btnAdd")->click();
    }
    control<QRadioButton>(&adding, "rbBetween")->click();
    control<QTimeEdit>(&adding, "dtsStart")->setTime(QTime(12, 0));
    control<QTimeEdit>(&adding, "dtsEnd")->setTime(QTime(16, 0));
    next->click();
    ok = save(&adding, folder, "holidays-wizard-dates.png") && ok;
    control<QPushButton>(&adding, "btnPrevious")->click();
    control<QRadioButton>(&adding, "rbDaily")->click();
    next->click();
    ok = save(&adding, folder, "holidays-wizard-daily.png") && ok;
    control<QPushButton>(&adding, "btnPrevious")->click();
    control<QRadioButton>(&adding, "rbWeekly")->click();
    next->click();
    control<QAbstractButton>(&adding, "cbSaturday2")->click();
    control<QAbstractButton>(&adding, "cbSunday2")->click();
    ok = save(&adding, folder, "holidays-wizard-weekly.png") && ok;
    next->click();
    control<QLineEdit>(&adding, "teExceptionName")->setText("Weekend");
    ok = save(&adding, folder, "holidays-wizard-name.png") && ok;
    return ok ? 0 : 1;
}
