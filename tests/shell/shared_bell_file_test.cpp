// SPDX-License-Identifier: GPL-3.0-or-later
// The open window beside other programs that change the same bell file: nothing is lost.
#include "main_window_fixture.h"

#include <QProcess>
#include <QStyle>
#include <QStyleOptionViewItem>

namespace tintora::test {
namespace {

// A one-day holiday as calendar programs export it.
const char* const GoodFriday = "BEGIN:VCALENDAR\r\n"
                               "VERSION:2.0\r\n"
                               "PRODID:-//Example School//Holidays//EN\r\n"
                               "X-WR-CALNAME:School holidays\r\n"
                               "BEGIN:VEVENT\r\n"
                               "UID:good-friday-2025@school.example\r\n"
                               "DTSTAMP:20250101T000000Z\r\n"
                               "DTSTART;VALUE=DATE:20250418\r\n"
                               "DTEND;VALUE=DATE:20250419\r\n"
                               "SUMMARY:Good Friday\r\n"
                               "END:VEVENT\r\n"
                               "END:VCALENDAR\r\n";

// Checks that the main window and other programs writing the same bell file never undo each
// other's changes. SetUp writes two daily bells, Morning then Lessons, before start() reads the
// file. Each test then changes the file behind the window's back, through the command-line tool or
// replaceFileWith, and either acts in the window or waits for it. It then reads the file again
// with onDisk to see that both sides' changes survived. Warnings the window raises are collected
// in messages, which the tests inspect at the end.
class SharedBellFileTest : public MainWindowTest {
protected:
    // Morning is written first, so it is slot 1 in the file and row 0 in grAlarms; the tests below
    // rely on that order.
    void SetUp() override {
        AlRec morning = daily(1, encodeDate(2025, 1, 1), encodeTime(8, 0, 0));
        morning.alname = "Morning";
        AlRec lessons = daily(1, encodeDate(2025, 1, 1), encodeTime(8, 5, 0));
        lessons.alname = "Lessons";
        writeBells({morning, lessons});
        start();
    }
    QTableWidget* bellGrid() { return find<QTableWidget>("grAlarms"); }
    // Reads the file as it is now, apart from the window's own copy. A nonzero result from
    // ReadBellFile marks the current test failed but lets it go on.
    BellTables onDisk() {
        BellTables stored;
        EXPECT_EQ(ReadBellFile(bellFile(), stored, messages), 0);
        return stored;
    }
    // Another program replaces the file, as every writer here does: a new file renamed over it.
    void replaceFileWith(const BellTables& tables) {
        // Writing under a side name and then renaming means a reader sees either the whole old
        // file or the whole new one, never a mix of both.
        writeFile(bellFile() + ".new", BellFileText(tables));
        std::filesystem::rename(bellFile() + ".new", bellFile());
    }
    // A real click on the switch of bell row `row`.
    void clickSwitch(int row) {
        QTableWidget* grid = bellGrid();
        // The check box is located through the style, the way the view lays it out, so the click
        // lands on the indicator itself rather than elsewhere in column 0.
        QStyleOptionViewItem option;
        option.initFrom(grid->viewport());
        option.rect = grid->visualItemRect(grid->item(row, 0));
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        const QRect box =
            grid->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, grid);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, box.center());
    }
};

TEST_F(SharedBellFileTest, HolidaysImportedByTheCommandLineSurviveAChangeInTheOpenWindow) {
    writeFile(dir / "holidays.ics", GoodFriday);
    // The command-line tool runs as a separate process on the same file, with a fixed --now so its
    // result does not follow the real clock.
    QProcess cli;
    cli.start(QStringLiteral(TINTORA_CLI),
              {QStringLiteral("import-holidays"), QString::fromStdString(dir / "holidays.ics"),
               QStringLiteral("--file"), QString::fromStdString(bellFile()),
               QStringLiteral("--now"), QStringLiteral("2025-01-15T07:00:00")});
    ASSERT_TRUE(cli.waitForFinished(30000));
    ASSERT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    // The import is on disk before the window is touched: exactly one holiday entry.
    ASSERT_EQ(onDisk().gExList.ExCnt, 1);

    // The very next moment, before the window may have noticed the import.
    clickSwitch(0);
    ASSERT_EQ(bellGrid()->item(0, 0)->checkState(), Qt::Unchecked);

    // The window never read the holiday, yet switching Morning off must keep it. The file should
    // hold one exception, Morning (slot 1) off and Lessons (slot 2) still on.
    const BellTables stored = onDisk();
    ASSERT_EQ(stored.gExList.ExCnt, 1);
    EXPECT_EQ(stored.gExList.ExEntry[1].ExName, "Good Friday");
    EXPECT_FALSE(stored.Alarms[1].enabled);
    EXPECT_TRUE(stored.Alarms[2].enabled);
    // The streamed front() is evaluated only when the check fails, that is, when the list is not
    // empty.
    EXPECT_TRUE(messages.warnings.empty()) << messages.warnings.front();
}

TEST_F(SharedBellFileTest, ABellAnotherProgramAddsShowsWithinASecond) {
    // Slots count from 1, so the third bell goes into Alarms[3] after growForNewBell and
    // AlarmCount is raised to 3.
    BellTables tables = onDisk();
    AlRec assembly = daily(1, encodeDate(2025, 1, 1), encodeTime(10, 30, 0));
    assembly.alname = "Assembly";
    tables.growForNewBell();
    tables.AlarmCount = 3;
    tables.Alarms[3] = assembly;
    replaceFileWith(tables);

    // Nothing here prods the window: it must notice the replaced file by itself within 1000 ms and
    // log the new count.
    EXPECT_TRUE(QTest::qWaitFor([this] { return bellGrid()->rowCount() == 3; }, 1000));
    EXPECT_EQ(cell("grAlarms", 2, 2), "Assembly");
    EXPECT_NE(logText().find("Bell file read again: 3 bells"), std::string::npos);
}

TEST_F(SharedBellFileTest, ADeletedBellIsNotSwitchedBackAndTheWindowSaysWhy) {
    BellTables tables = onDisk();
    tables.deleteBell(1);
    replaceFileWith(tables); // "Morning" deleted elsewhere; the window has not noticed yet

    // Row 0 still shows Morning in the window, though the file no longer has it.
    clickSwitch(0);

    // The click must not bring Morning back. Only Lessons stays in the file, one warning names the
    // bell, and the grid reloads down to the one remaining row.
    EXPECT_EQ(onDisk().AlarmCount, 1);
    ASSERT_EQ(messages.warnings.size(), 1u);
    // rfind from position 0 returns 0 only when the warning starts with this text; anything may
    // follow it.
    EXPECT_EQ(messages.warnings[0].rfind("The bell \"Morning\" was deleted or renamed by another "
                                         "program meanwhile",
                                         0),
              0u)
        << messages.warnings[0];
    EXPECT_EQ(bellGrid()->rowCount(), 1);
    EXPECT_EQ(cell("grAlarms", 0, 2), "Lessons");
}

TEST_F(SharedBellFileTest, WhileADialogIsOpenTheListsWaitAndFollowWhenItCloses) {
    int rowsWhileOpen = -1;
    // Runs while the About dialog is modal. It deletes Lessons on disk and waits a full second,
    // the same time the test above allows for a reload, so rowsWhileOpen records the grid while
    // the dialog is still open.
    ModalAnswerer answerer([&](QWidget*) {
        BellTables tables = onDisk();
        tables.deleteBell(2);
        replaceFileWith(tables);
        QTest::qWait(1000);
        rowsWhileOpen = bellGrid()->rowCount();
    });
    program->mainWindow().showAbout();
    ASSERT_TRUE(answerer.waitForAnswer());

    // Two rows while open shows the reload was held back; once the dialog closes, the grid must
    // drop to one row within a second.
    EXPECT_EQ(rowsWhileOpen, 2);
    EXPECT_TRUE(QTest::qWaitFor([this] { return bellGrid()->rowCount() == 1; }, 1000));
}

} // namespace
} // namespace tintora::test
