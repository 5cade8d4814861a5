// SPDX-License-Identifier: GPL-3.0-or-later
// The Holidays/Exceptions dialog's "Import...": chooser, preview, one change, refusals.
#include "calendar/import_record.h"
#include "editors/import_preview_dialog.h"
#include "holidays_dialog_fixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tintora {
namespace {

using test::child;
using test::exception;
using test::fileBytes;
using test::whenModalOpens;

// A school's calendar as a calendar program publishes it: all-day events and a floating
// (local) afternoon.
const char* const FirstCalendar = R"(BEGIN:VCALENDAR
VERSION:2.0
PRODID:-//Example//School calendar//EN
X-WR-CALNAME:Test School
BEGIN:VEVENT
UID:staff-day@school.example
DTSTAMP:20250101T000000Z
DTSTART;VALUE=DATE:20250305
DTEND;VALUE=DATE:20250306
SUMMARY:Staff day
END:VEVENT
BEGIN:VEVENT
UID:sports@school.example
DTSTAMP:20250101T000000Z
DTSTART:20250310T120000
DTEND:20250310T130000
SUMMARY:Sports afternoon
END:VEVENT
BEGIN:VEVENT
UID:spring-break@school.example
DTSTAMP:20250101T000000Z
DTSTART;VALUE=DATE:20250414
DTEND;VALUE=DATE:20250419
SUMMARY:Spring break
END:VEVENT
END:VCALENDAR
)";

// The same calendar corrected: the staff day moved, the sports afternoon gone, an exam day new.
const char* const CorrectedCalendar = R"(BEGIN:VCALENDAR
VERSION:2.0
PRODID:-//Example//School calendar//EN
X-WR-CALNAME:Test School
BEGIN:VEVENT
UID:staff-day@school.example
DTSTAMP:20250102T000000Z
DTSTART;VALUE=DATE:20250306
DTEND;VALUE=DATE:20250307
SUMMARY:Staff day
END:VEVENT
BEGIN:VEVENT
UID:spring-break@school.example
DTSTAMP:20250101T000000Z
DTSTART;VALUE=DATE:20250414
DTEND;VALUE=DATE:20250419
SUMMARY:Spring break
END:VEVENT
BEGIN:VEVENT
UID:exams@school.example
DTSTAMP:20250102T000000Z
DTSTART;VALUE=DATE:20250520
DTEND;VALUE=DATE:20250521
SUMMARY:Exam day
END:VEVENT
END:VCALENDAR
)";

// Converts to std::string so that failed comparisons print readable text.
std::vector<std::string> texts(const QStringList& lines) {
    std::vector<std::string> result;
    for (const QString& line : lines) {
        result.push_back(line.toStdString());
    }
    return result;
}

// Adds a calendar chooser, copies of what the preview showed, and readers of the saved file on top
// of the dialog fixture.
class HolidaysImport : public test::HolidaysDialogTest {
protected:
    // Puts one saved weekly exception, Sundays, under every import test. It is written to the
    // file, the schedule is rebuilt, and fileBefore is retaken so comparisons include it.
    void SetUp() override {
        HolidaysDialogTest::SetUp();
        tables.gExList.ExEntry = {ExRec{}, exception(ExTypes::xWeekly, "Sundays")};
        tables.gExList.ExCnt = 1;
        ASSERT_EQ(WriteBellFile(book.path(), tables, messages), 0);
        BuildSchedule(tables, clock);
        fileBefore = fileBytes(book.path());
    }

    // WriteOnly truncates, so writing the same name again replaces the old calendar. EXPECT is
    // used because gtest's ASSERT only works in functions returning void.
    std::string write(const char* name, const std::string& text) const {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), static_cast<qint64>(text.size()));
        return path.toStdString();
    }

    // Hands the dialog chooser() in place of a real file dialog.
    std::unique_ptr<HolidaysDialog> openWithChooser() {
        return std::make_unique<HolidaysDialog>(book, messagesFor(), nullptr, chooser());
    }

    // The chooser answers with `chosen` and keeps what it was asked with.
    CalendarFileChooser chooser() {
        // Keeps the parent's objectName (empty for no parent) and the filter, so a test can check
        // how often and over which window the chooser ran.
        return [this](QWidget* parent, const QString& filter) {
            chooserParents.push_back(parent ? parent->objectName().toStdString() : "");
            chooserFilters.push_back(filter.toStdString());
            return QString::fromStdString(chosen);
        };
    }

    // Clicks "Import..." with the mouse; when the preview opens, keeps its lines and clicks
    // `answer` there. Returns false when no preview opened.
    bool clickImport(HolidaysDialog* dialog, const char* answer) {
        // Armed before the click, since the import click returns only after the preview closes.
        // Everything checked afterwards is copied while the preview is open. lblUnsavedEdits is
        // looked up with findChild so its absence simply gives false.
        bool previewed = false;
        whenModalOpens<ImportPreviewDialog>([&, answer](ImportPreviewDialog* preview) {
            previewed = true;
            previewLines = texts(lines(preview, "lstImportChanges"));
            unsavedNote = preview->findChild<QLabel*>(QStringLiteral("lblUnsavedEdits")) != nullptr;
            everyPreviewControlNamed = test::everyControlNamed(preview);
            previewOkEnabled = child<QPushButton>(preview, "btnImportOk")->isEnabled();
            QTest::mouseClick(child<QPushButton>(preview, answer), Qt::LeftButton);
        });
        QTest::mouseClick(child<QPushButton>(dialog, "btnImport"), Qt::LeftButton);
        return previewed;
    }

    // Clicks "Import..." with the mouse where no preview may open; one that opens anyway is
    // cancelled so that the test goes on. Returns true when none opened.
    static bool clickImportWithoutPreview(HolidaysDialog* dialog) {
        bool previewed = false;
        // QTimer repeats by default, so every 10 ms while the click runs it checks the active
        // modal widget and rejects any preview, letting the click return. The timer stops when
        // guard leaves scope.
        QTimer guard;
        QObject::connect(&guard, &QTimer::timeout, [&previewed] {
            if (auto* preview =
                    qobject_cast<ImportPreviewDialog*>(QApplication::activeModalWidget())) {
                previewed = true;
                preview->reject();
            }
        });
        guard.start(10);
        QTest::mouseClick(child<QPushButton>(dialog, "btnImport"), Qt::LeftButton);
        return !previewed;
    }

    // Lists the exception names from slots 1 to ExCnt of a fresh read of the bell file. This shows
    // what was saved rather than what the dialog holds.
    std::vector<std::string> fileExceptionNames() {
        BellTables reread;
        EXPECT_EQ(ReadBellFile(book.path(), reread, messages), 0);
        std::vector<std::string> names;
        for (std::int32_t i = 1; i <= reread.gExList.ExCnt; ++i) {
            names.push_back(reread.gExList.ExEntry.at(static_cast<std::size_t>(i)).ExName);
        }
        return names;
    }

    bool recordExists() const {
        return QFile::exists(QString::fromStdString(ImportRecordPath(book.path())));
    }

    // What the chooser returns next: the calendar to import, or empty for a cancelled file dialog.
    std::string chosen;
    std::vector<std::string> chooserParents;
    std::vector<std::string> chooserFilters;
    // Filled from the most recent preview by clickImport.
    std::vector<std::string> previewLines;
    bool unsavedNote = false;
    bool everyPreviewControlNamed = false;
    bool previewOkEnabled = false;
};

// The expected preview traces the schedule. 40 ringings at two a day run from 3 March to 22 March.
// So the 5 March staff day stops both bells, the 10 March sports afternoon, 12:00 to 13:00, stops
// only the 12:30 Lunch bell, and April's spring break stops none. Exclusive ends show one step
// earlier: DTEND 13:00 as 12:59:59PM, and 19 April as 18 April.
TEST_F(HolidaysImport, ImportFromTheWindowsCommandPreviewsThenWritesOnce) {
    chosen = write("school.ics", FirstCalendar);
    std::vector<std::string> listAfterImport;
    bool previewed = false;
    whenModalOpens<HolidaysDialog>([&](HolidaysDialog* dialog) {
        EXPECT_EQ(child<QPushButton>(dialog, "btnImport")->accessibleName(), "Import...");
        previewed = clickImport(dialog, "btnImportOk");
        listAfterImport = texts(lines(dialog));
        // The import is already in force: Cancel has nothing left to drop.
        QTest::mouseClick(child<QPushButton>(dialog, "BitBtn2"), Qt::LeftButton);
    });
    ShowHolidaysDialog(book, messagesFor(), nullptr, chooser());

    ASSERT_TRUE(previewed);
    EXPECT_EQ(chooserFilters, std::vector<std::string>{"Calendar files (*.ics)"});
    EXPECT_EQ(chooserParents, std::vector<std::string>{"frmgexcept"});
    EXPECT_TRUE(everyPreviewControlNamed);
    EXPECT_TRUE(previewOkEnabled);
    EXPECT_FALSE(unsavedNote);
    EXPECT_EQ(previewLines,
              (std::vector<std::string>{
                  "Calendar \"Test School\" with 3 events, taken from 3/3/2025 to 3/2/2027.",
                  "Added: 3 exceptions",
                  "  + Staff day: 3/5/2025, all day",
                  "  + Sports afternoon: 3/10/2025, 12:00:00PM to 12:59:59PM",
                  "  + Spring break: 4/14/2025 to 4/18/2025, all day",
                  "Bells of the next 40 that stop ringing: 3",
                  "  3/5/2025 12:30:00PM  Lunch bell",
                  "  3/5/2025  3:00:00PM  Home bell",
                  "  3/10/2025 12:30:00PM  Lunch bell",
              }));
    // The events are added after Sundays and written at once, with the record of the import and a
    // single listener call.
    EXPECT_EQ(listAfterImport,
              (std::vector<std::string>{"1: Sundays", "2: Staff day", "3: Sports afternoon",
                                        "4: Spring break"}));
    EXPECT_EQ(fileExceptionNames(), (std::vector<std::string>{"Sundays", "Staff day",
                                                              "Sports afternoon", "Spring break"}));
    EXPECT_TRUE(recordExists());
    EXPECT_EQ(calls, std::vector<std::string>{"bells changed"});
    EXPECT_TRUE(messages.warnings.empty());
}

// A calendar imported again while the list holds unsaved edits: the preview shows the import
// into the list as the user sees it, and OK saves both as one change.
TEST_F(HolidaysImport, ReimportReplacesAndRemovesAndSavesTheUnsavedEdits) {
    chosen = write("school.ics", FirstCalendar);
    auto dialog = openWithChooser();
    dialog->show();
    ASSERT_TRUE(clickImport(dialog.get(), "btnImportOk"));
    chosen = write("school.ics", CorrectedCalendar);
    // This deletion of Sundays is only in the working copy, so the next preview must carry the
    // unsaved-edits note.
    child<QListWidget>(dialog.get(), "clExcepts")->setCurrentRow(0);
    QTest::mouseClick(child<QPushButton>(dialog.get(), "btndexcept2"), Qt::LeftButton);
    ASSERT_EQ(fileExceptionNames().front(), "Sundays"); // the deletion is not saved yet

    ASSERT_TRUE(clickImport(dialog.get(), "btnImportOk"));
    EXPECT_TRUE(unsavedNote);
    // Events are matched by UID. Staff-day's new date makes it Replaced, spring-break is
    // Unchanged, exams is Added, and sports, gone from the file, is Removed. Only the 6 March
    // staff day falls within the 40 ringings, stopping both bells; 20 May does not.
    EXPECT_EQ(previewLines,
              (std::vector<std::string>{
                  "Calendar \"Test School\" with 3 events, taken from 3/3/2025 to 3/2/2027.",
                  "Added: 1 exception",
                  "  + Exam day: 5/20/2025, all day",
                  "Replaced: 1 exception",
                  "  ~ Staff day: 3/6/2025, all day (was Staff day: 3/5/2025, all day)",
                  "Unchanged: 1 exception",
                  "Removed: 1 exception",
                  "  - Sports afternoon: 3/10/2025, 12:00:00PM to 12:59:59PM",
                  "Bells of the next 40 that stop ringing: 2",
                  "  3/6/2025 12:30:00PM  Lunch bell",
                  "  3/6/2025  3:00:00PM  Home bell",
              }));
    // OK saved the import and the unsaved deletion together: Sundays is gone from the file and the
    // listener ran a second time.
    const std::vector<std::string> imported{"Staff day", "Spring break", "Exam day"};
    EXPECT_EQ(fileExceptionNames(), imported);
    EXPECT_EQ(texts(lines(dialog.get())),
              (std::vector<std::string>{"1: Staff day", "2: Spring break", "3: Exam day"}));
    EXPECT_EQ(calls, (std::vector<std::string>{"bells changed", "bells changed"}));

    // The saved list is the dialog's list again: Cancel keeps it, nothing is left unsaved.
    chosen = write("school.ics", CorrectedCalendar);
    // A third import of the same calendar finds all three unchanged. OK is off with nothing to
    // change, and the note is absent since the list now matches the file.
    ASSERT_TRUE(clickImport(dialog.get(), "btnImportCancel"));
    EXPECT_FALSE(unsavedNote);
    EXPECT_EQ(previewLines.at(1), "Unchanged: 3 exceptions");
    EXPECT_EQ(previewLines.at(2), "Nothing to change.");
    EXPECT_FALSE(previewOkEnabled);
    QTest::mouseClick(child<QPushButton>(dialog.get(), "BitBtn2"), Qt::LeftButton);
    EXPECT_EQ(fileExceptionNames(), imported);
    EXPECT_TRUE(messages.warnings.empty());
}

// First the chooser answers empty, so no preview opens and the chooser was asked once; then the
// preview is cancelled. Neither may touch the list, file, tables, record or listener.
TEST_F(HolidaysImport, CancelAtTheChooserOrThePreviewChangesNothing) {
    auto dialog = openWithChooser();
    dialog->show();
    chosen = ""; // the file dialog cancelled
    EXPECT_TRUE(clickImportWithoutPreview(dialog.get()));
    EXPECT_EQ(chooserFilters.size(), 1u);

    chosen = write("school.ics", FirstCalendar);
    ASSERT_TRUE(clickImport(dialog.get(), "btnImportCancel"));
    // Entry 0 of the preview is the calendar header, so the first summary is at 1.
    EXPECT_EQ(previewLines.at(1), "Added: 3 exceptions");

    EXPECT_EQ(texts(lines(dialog.get())), std::vector<std::string>{"1: Sundays"});
    EXPECT_EQ(fileBytes(book.path()), fileBefore);
    EXPECT_FALSE(recordExists());
    EXPECT_EQ(tables.gExList.ExCnt, 1);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(messages.warnings.empty());
}

// An event that cannot be read is named in the preview with its line; OK imports the others.
TEST_F(HolidaysImport, ABrokenEventIsNamedInThePreviewAndTheOthersImported) {
    std::string calendar = FirstCalendar;
    calendar.insert(calendar.find("END:VCALENDAR"),
                    "BEGIN:VEVENT\nUID:fair@school.example\nSUMMARY:Book fair\n"
                    "DTSTART:20250320T250000\nEND:VEVENT\n");
    chosen = write("school.ics", calendar);
    auto dialog = openWithChooser();
    dialog->show();
    ASSERT_TRUE(clickImport(dialog.get(), "btnImportOk"));
    ASSERT_GE(previewLines.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(previewLines.begin(), previewLines.begin() + 4),
              (std::vector<std::string>{
                  "Calendar \"Test School\" with 4 events, taken from 3/3/2025 to 3/2/2027.",
                  "Skipped, as they cannot be read: 1 event",
                  "  ! line 29: event \"Book fair\": DTSTART 20250320T250000 is not a date "
                  "that exists",
                  "Added: 3 exceptions",
              }));
    EXPECT_EQ(fileExceptionNames(), (std::vector<std::string>{"Sundays", "Staff day",
                                                              "Sports afternoon", "Spring break"}));
    EXPECT_TRUE(messages.warnings.empty());
}

// What the user chose cannot be imported: its message over the dialog, and nothing changed.
TEST_F(HolidaysImport, ABadCalendarIsReportedAndChangesNothing) {
    // Each case must fail before any preview opens. The cases are text that is not iCalendar, a
    // calendar cut after 260 characters inside an event, a file never written, and a good calendar
    // beside an unreadable import record.
    const struct {
        const char* name;
        std::string calendar; // the chosen file's text; none: the file does not exist
        std::string record;   // the record of earlier imports beside the bell file
        std::string problem;  // what the message says after "cannot import PATH: "
    } cases[] = {
        {"holidays.ics", "Christmas 25/12\n", "",
         "it is not an iCalendar file: line 1 reads \"Christmas 25/12\""},
        {"cut.ics", std::string(FirstCalendar).substr(0, 260), "",
         "the file ends inside BEGIN:VEVENT"},
        {"missing.ics", "", "", "No such file or directory"},
        {"school.ics", FirstCalendar, "not a record\n", "the record of earlier imports"},
    };
    auto dialog = openWithChooser();
    dialog->show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared on each pass so that each case must raise exactly one warning of its own.
        messages.warnings.clear();
        owners.clear();
        chosen = dir.filePath(QString::fromLatin1(c.name)).toStdString();
        if (!c.calendar.empty()) {
            write(c.name, c.calendar);
        }
        if (!c.record.empty()) {
            // Only the last case places a record. The warning checked after the loop names
            // ImportRecordPath, which ties this file name to that path.
            write("tnfile.ini.calendars", c.record);
        }
        // Each warning must end with Nothing was changed. and be shown over frmgexcept, the
        // dialog's object name that the chooser also receives.
        EXPECT_TRUE(clickImportWithoutPreview(dialog.get()));
        ASSERT_EQ(messages.warnings.size(), 1u);
        const std::string& warning = messages.warnings.front();
        EXPECT_NE(warning.find(c.problem), std::string::npos) << warning;
        EXPECT_TRUE(warning.ends_with("\nNothing was changed.")) << warning;
        EXPECT_EQ(owners, std::vector<std::string>{"frmgexcept"});
    }
    // Only the last case's warning remains after the per-pass clearing, and it must open with the
    // record's own path.
    EXPECT_TRUE(messages.warnings.front().starts_with("the record of earlier imports " +
                                                      ImportRecordPath(book.path())));
    EXPECT_EQ(texts(lines(dialog.get())), std::vector<std::string>{"1: Sundays"});
    EXPECT_EQ(fileBytes(book.path()), fileBefore);
    EXPECT_TRUE(calls.empty());
}

// The bell file cannot be written: the bell store's message, once, and the list stays the user's.
TEST_F(HolidaysImport, ABellFileThatCannotBeWrittenLosesNothing) {
    auto dialog = openWithChooser();
    dialog->show();
    child<QListWidget>(dialog.get(), "clExcepts")->setCurrentRow(0);
    QTest::mouseClick(child<QPushButton>(dialog.get(), "btndexcept2"), Qt::LeftButton);
    // The bell file is replaced by a folder of the same name, so the save after OK fails while the
    // Sundays deletion is still unsaved.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(book.path())));
    ASSERT_TRUE(QDir().mkdir(QString::fromStdString(book.path()))); // in the file's way
    chosen = write("school.ics", FirstCalendar);

    ASSERT_TRUE(clickImport(dialog.get(), "btnImportOk"));
    // One warning, the tables still hold the saved Sundays, and the list keeps the user's deletion
    // rather than the failed import.
    EXPECT_EQ(messages.warnings.size(), 1u);
    EXPECT_EQ(tables.gExList.ExCnt, 1);
    EXPECT_TRUE(texts(lines(dialog.get())).empty()); // the unsaved deletion is still there
    EXPECT_EQ(calls, std::vector<std::string>{"bells changed"});
}

// The program's own file dialog starts in the user's documents, then where the last calendar
// came from; it and the preview open over the Holidays/Exceptions dialog, wherever that is.
TEST_F(HolidaysImport, TheImportDialogsOpenOverTheListStartingInTheDocuments) {
    // The user's documents folder, as the desktop's user-dirs.dirs names it.
    const auto documentsAre = [this](const QString& folder) {
        // Creates folder and writes user-dirs.dirs into the temporary folder, which
        // XDG_CONFIG_HOME points at below, naming folder as the documents folder.
        EXPECT_TRUE(QDir().mkpath(folder));
        write("user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"" + folder.toStdString() + "\"\n");
    };
    // Kept so it can be restored after both imports, or unset again when it had no value.
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
    const QString documents = dir.filePath(QStringLiteral("Documents"));
    documentsAre(documents);
    write("Documents/school.ics", FirstCalendar);

    // No chooser is passed, so the dialog opens its own QFileDialog.
    auto dialog = std::make_unique<HolidaysDialog>(book, messagesFor(), nullptr);
    dialog->move(300, 200);
    dialog->show();
    const QRect list = dialog->frameGeometry();
    struct Seen {
        QString folder;
        QPoint fileDialogAt;
        QPoint previewAt;
    };
    // Types each step into the file name and presses Enter.
    const auto importOnce = [&](const QStringList& steps) {
        Seen seen;
        // The preview callback is armed before Return accepts the name, because Return blocks
        // until the preview closes. With no steps, Escape cancels the file dialog instead.
        whenModalOpens<QFileDialog>([&](QFileDialog* files) {
            seen.folder = files->directory().absolutePath();
            seen.fileDialogAt = files->pos();
            if (steps.isEmpty()) {
                QTest::keyClick(files, Qt::Key_Escape);
                return;
            }
            whenModalOpens<ImportPreviewDialog>([&](ImportPreviewDialog* preview) {
                seen.previewAt = preview->pos();
                QTest::mouseClick(child<QPushButton>(preview, "btnImportCancel"), Qt::LeftButton);
            });
            auto* name = child<QLineEdit>(files, "fileNameEdit");
            for (const QString& step : steps) {
                QTest::keyClicks(name, step);
                // The completer popup may appear during this wait. Escape closes it so that Return
                // reaches the name field and accepts the file.
                QTest::qWait(100); // the suggestions of the typed name come up
                if (name->completer() != nullptr && name->completer()->popup()->isVisible()) {
                    QTest::keyClick(name->completer()->popup(), Qt::Key_Escape);
                }
                QTest::keyClick(name, Qt::Key_Return);
            }
        });
        QTest::mouseClick(child<QPushButton>(dialog.get(), "btnImport"), Qt::LeftButton);
        return seen;
    };

    // The first import is cancelled in the preview. The documents folder is then renamed, and the
    // second file dialog is cancelled at once, only to see where it starts.
    const Seen first = importOnce({QStringLiteral("school.ics")});
    documentsAre(dir.filePath(QStringLiteral("Other documents")));
    const Seen second = importOnce({});
    oldConfig.isNull() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", oldConfig);
    EXPECT_EQ(first.folder, documents);
    // The file dialog's and the preview's positions must lie inside the Holidays dialog's frame,
    // which was moved to 300, 200.
    EXPECT_TRUE(list.contains(first.fileDialogAt))
        << first.fileDialogAt.x() << "," << first.fileDialogAt.y();
    EXPECT_TRUE(list.contains(first.previewAt))
        << first.previewAt.x() << "," << first.previewAt.y();
    EXPECT_EQ(second.folder, documents); // where the last calendar came from
    // Both imports were cancelled, so the bell file still holds the setup's bytes.
    EXPECT_EQ(fileBytes(book.path()), fileBefore);
}

} // namespace
} // namespace tintora
