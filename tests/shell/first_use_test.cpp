// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as a new user meets it at its default size: grids that fit, texts that can be
// read whole, the keyboard's focus, the selected bell, and help inside the program.
#include "main_window_fixture.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QHelpEvent>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolTip>

namespace tintora::test {
namespace {

// Gives the bell a name and a sound file path that does not exist, so a bell that comes due fails
// with a missing-file message instead of playing. The status-bar test checks for that exact path.
AlRec bellNamed(AlRec bell, const std::string& name) {
    bell.alname = name;
    bell.mu.wavfile = "/nonexistent/ding.wav";
    return bell;
}

class FirstUseTest : public MainWindowTest {
protected:
    // Writes three daily bells, all starting 1 January 2025, at 8:00, 8:05 and 10:30, before
    // start(), so the window opens with them loaded. The delete test expects the second one,
    // Lessons, in grid row 1.
    MainWindow& startWithBells() {
        writeBells(
            {bellNamed(daily(1, encodeDate(2025, 1, 1), encodeTime(8, 0, 0)), "Morning"),
             bellNamed(daily(1, encodeDate(2025, 1, 1), encodeTime(8, 5, 0)), "Lessons"),
             bellNamed(daily(1, encodeDate(2025, 1, 1), encodeTime(10, 30, 0)), "Assembly")});
        return start();
    }
    // Clicks the menu `menu` on the menu bar, then its command `action`, with the mouse.
    void chooseMenuCommand(const char* menu, const char* action) {
        // Clicks the menu's title at the centre of its place on the bar, then waits up to three
        // seconds for the popup to show. The command's geometry inside the menu is only usable
        // once the menu is open.
        auto* bar = program->mainWindow().menuBar();
        QMenu* opened = find<QMenu>(menu);
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          bar->actionGeometry(opened->menuAction()).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return opened->isVisible(); }, 3000));
        QTest::mouseClick(opened, Qt::LeftButton, {},
                          opened->actionGeometry(find<QAction>(action)).center());
    }
    // What the pointer resting on `widget` shows.
    static QString tipOf(QWidget* widget) {
        // Sends a synthetic tooltip help event at the widget's centre, with the matching global
        // position, and reads back what QToolTip then shows. A widget with no tip leaves no
        // tooltip visible, so the result is an empty string.
        const QPoint at = widget->rect().center();
        QHelpEvent event(QEvent::ToolTip, at, widget->mapToGlobal(at));
        QApplication::sendEvent(widget, &event);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }
    // Clicks row `row` of the page list to switch pages. Row 0 shows grAlarms and row 1 shows
    // grEvents, as the empty-panel test pairs them.
    void clickPage(int row) {
        auto* pages = find<QListWidget>("InspectorBar1");
        QTest::mouseClick(pages->viewport(), Qt::LeftButton, {},
                          pages->visualItemRect(pages->item(row)).center());
    }
};

TEST_F(FirstUseTest, TheScheduleFitsTheWindowAtItsDefaultSize) {
    MainWindow& window = startWithBells();
    // The column checks below only make sense at this default size, so any other size stops the
    // test here.
    ASSERT_EQ(window.size(), QSize(440, 400));
    clickPage(1);
    auto* grid = find<QTableWidget>("grEvents");
    ASSERT_TRUE(grid->isVisible());
    EXPECT_FALSE(grid->horizontalScrollBar()->isVisible());
    // The three column widths must add up to exactly the viewport width: no empty strip on the
    // right and nothing cut off.
    const int columns = grid->columnWidth(0) + grid->columnWidth(1) + grid->columnWidth(2);
    EXPECT_EQ(columns, grid->viewport()->width());
    // Assembly is the widest of the three names, and the third column must be more than 12 pixels
    // wider than its drawn text.
    const int widestName = grid->fontMetrics().horizontalAdvance(QStringLiteral("Assembly"));
    EXPECT_GT(grid->columnWidth(2), widestName + 12);

    // processEvents lets the resize and the grid's relayout happen before the widths are measured
    // again. This shows the columns stretch with the window.
    window.resize(640, 400);
    QApplication::processEvents();
    EXPECT_EQ(grid->columnWidth(0) + grid->columnWidth(1) + grid->columnWidth(2),
              grid->viewport()->width());
}

TEST_F(FirstUseTest, TheEmptyListPanelsCoverTheRowsBelowTheHeader) {
    writeBells({});
    start();
    // Each tuple names a grid, the label that covers it when empty, and the page-list row that
    // shows it.
    for (const auto& [grid, panel, page] :
         {std::tuple{"grAlarms", "pnNoAlarms", 0}, std::tuple{"grEvents", "pnNoAlarms2", 1}}) {
        // The same assertions run for both grids, so each failure is tagged with the grid's name.
        SCOPED_TRACE(grid);
        clickPage(page);
        auto* table = find<QTableWidget>(grid);
        auto* cover = find<QLabel>(panel);
        ASSERT_TRUE(cover->isVisible());
        // The rectangle is in viewport coordinates. The next line moves its top-left corner into
        // the table's coordinates and keeps its size.
        const QRect row = table->visualRect(table->model()->index(0, 2));
        const QRect rowInGrid(table->viewport()->mapTo(table, row.topLeft()), row.size());
        // The label must hide the whole scrolling area of the grid, not just the first row.
        EXPECT_TRUE(cover->geometry().contains(table->viewport()->geometry()));
        EXPECT_TRUE(cover->geometry().contains(rowInGrid.adjusted(0, 0, 0, 1))); // and its border
    }
}

TEST_F(FirstUseTest, LongTextsShowTheNextBellFirstAndWholeAsATip) {
    // The locale's short date uses dots, yet the expected text below uses slashes, so the status
    // line's date does not follow this setting.
    locale.shortDateFormat = "dd.MM.yyyy";
    writeBells({bellNamed(daily(1, encodeDate(2026, 12, 13), encodeTime(8, 40, 0)), "Morning")});
    MainWindow& window = start();
    // checkBells fills the status label with the next bell time before the label is read.
    window.checkBells();
    auto* status = find<QLabel>("Label12");
    const QString whole = status->text();
    const QString next = QStringLiteral("Next Bell Time: 13/12/2026 8:40:00am");
    EXPECT_TRUE(whole.startsWith(next)) << whole.toStdString();
    // The unobscured part of the label must be at least as wide as the next-bell text plus an
    // ellipsis. That way this text is never cut, even when the rest is.
    EXPECT_GE(status->visibleRegion().boundingRect().width(),
              status->fontMetrics().horizontalAdvance(next + QStringLiteral("…")));
    EXPECT_EQ(tipOf(status), whole);

    // The clock is set to the bell's own moment, 8:40 on 13 December 2026, so the next checkBells
    // makes the bell due.
    clock.set(at(2026, 12, 13, 8, 40));
    window.checkBells(); // the sound file is missing: the status bar says so
    auto* message = find<QLabel>("StatusBar1Panel2");
    EXPECT_EQ(message->text(), "Unable to find sound file: /nonexistent/ding.wav");
    EXPECT_EQ(tipOf(message), message->text());
}

// The keyboard starts on OK: Enter closes the box rather than opening the web page.
TEST_F(FirstUseTest, TheAboutBoxStartsOnOk) {
    startWithBells();
    // The main window is made active first, so keyboard focus has a window before the modal box
    // opens.
    QApplication::setActiveWindow(&program->mainWindow());
    std::string focused;
    // The callback runs once the modal box is showing. It activates the box, then records the
    // object name of whichever widget holds keyboard focus.
    ModalAnswerer about([&](QWidget* box) {
        QApplication::setActiveWindow(box);
        if (QWidget* focus = QApplication::focusWidget()) {
            focused = focus->objectName().toStdString();
        }
    });
    chooseMenuCommand("Help1", "About1");
    ASSERT_TRUE(about.waitForAnswer());
    EXPECT_EQ(about.seen, "frmAbout");
    EXPECT_EQ(focused, "btnOK");
    // Nothing was handed to the URL opener while the box was up.
    EXPECT_TRUE(opener.opened.empty());
}

// Ctrl+click clears the selection: no command acts on a row the user cannot see chosen, and the
// delete question names the bell it deletes.
TEST_F(FirstUseTest, CommandsActOnlyOnTheSelectedBellAndDeleteNamesIt) {
    startWithBells();
    auto* grid = find<QTableWidget>("grAlarms");
    // Clicks the centre of the row's third cell, with optional modifier keys.
    const auto clickRow = [grid](int row, Qt::KeyboardModifiers keys = {}) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, keys,
                          grid->visualItemRect(grid->item(row, 2)).center());
    };
    clickRow(1);
    // Ctrl+click on the row that is already selected toggles it off, leaving no selection.
    clickRow(1, Qt::ControlModifier);
    ASSERT_TRUE(grid->selectionModel()->selectedRows().isEmpty());
    // Edit, delete and test are each clicked with nothing selected. The checks that follow show
    // that none of them acted.
    for (const char* button : {"btnEditBellButton", "btnDeleteBellButton", "btnTestBellButton"}) {
        QTest::mouseClick(find<QToolButton>(button), Qt::LeftButton);
    }
    EXPECT_TRUE(editors.calls.empty());
    EXPECT_TRUE(messages.confirmations.empty());
    EXPECT_EQ(program->context().tables.AlarmCount, 3);
    // The delete action is off without a selection, while adding a bell stays available.
    EXPECT_FALSE(enabled("btnDeleteBell"));
    EXPECT_TRUE(enabled("btnAddBell"));

    clickRow(1);
    EXPECT_TRUE(enabled("btnDeleteBell"));
    // Answering the confirmation No keeps the bell, so the count stays 3 and only the wording of
    // the question is checked.
    messages.confirmAnswer = false;
    QTest::mouseClick(find<QToolButton>("btnDeleteBellButton"), Qt::LeftButton);
    EXPECT_EQ(messages.confirmations,
              std::vector<std::string>{"Are you sure you want to delete the bell \"Lessons\"?"});
    EXPECT_EQ(program->context().tables.AlarmCount, 3);
}

// Help, Contents... shows the installed guide in the program's own window: pages, pictures,
// links and Back, with no browser or file handler involved.
TEST_F(FirstUseTest, HelpShowsTheGuideInItsOwnWindow) {
    startWithBells();
    // The guide's location is derived from this executable path. The test without a guide shows
    // the rule.
    program->context().executablePath = TINTORA_PROGRAM;
    chooseMenuCommand("Help1", "Contents1");
    EXPECT_TRUE(messages.warnings.empty());
    EXPECT_TRUE(opener.opened.empty());
    QWidget* help = nullptr;
    // Finds a visible top-level window named frmHelp. If several match, the last one in the list
    // is kept.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == "frmHelp" && top->isVisible()) {
            help = top;
        }
    }
    ASSERT_NE(help, nullptr);
    auto* browser = help->findChild<QTextBrowser*>(QStringLiteral("hbGuide"));
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->source().path().endsWith("/html/index.html"));

    // The link to the first steps, clicked where it is drawn.
    int linkAt = -1;
    // Walks the page's blocks and fragments for the fragment linking to getting-started.html, and
    // stops at the first block that has one.
    for (QTextBlock block = browser->document()->begin(); block.isValid() && linkAt < 0;
         block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            if (fragment.fragment().charFormat().anchorHref() == "getting-started.html") {
                // One past the fragment's start puts the cursor inside the link text, so the
                // centre of the cursor rectangle lies over the link rather than on its left edge.
                linkAt = fragment.fragment().position() + 1;
                break;
            }
        }
    }
    ASSERT_GE(linkAt, 0);
    QTextCursor cursor(browser->document());
    cursor.setPosition(linkAt);
    // Clicking there follows the link inside the browser itself.
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {},
                      browser->cursorRect(cursor).center());
    EXPECT_TRUE(browser->source().path().endsWith("/html/getting-started.html"));
    // Asks the document for the picture the new page uses. It counts as loaded if it converts to
    // either a non-null QImage or a non-null QPixmap.
    const QVariant picture = browser->document()->resource(
        QTextDocument::ImageResource, QUrl(QStringLiteral("main-window-bell-list.png")));
    EXPECT_FALSE(picture.value<QImage>().isNull() && picture.value<QPixmap>().isNull());

    // The window's own Back button returns to the index page.
    QTest::mouseClick(help->findChild<QAbstractButton*>(QStringLiteral("btnHelpBack")),
                      Qt::LeftButton);
    EXPECT_TRUE(browser->source().path().endsWith("/html/index.html"));
}

TEST_F(FirstUseTest, HelpWithoutAnInstalledGuideSaysSo) {
    startWithBells(); // the fixture's program is /opt/tintora/tintora, with no guide beside it
    chooseMenuCommand("Help1", "Contents1");
    // With /opt/tintora/tintora, the program's folder is /opt/tintora and its parent is /opt. That
    // gives /opt/share/doc/tintora/html/index.html, the path the warning names.
    EXPECT_EQ(messages.warnings,
              std::vector<std::string>{"Unable to open help file: "
                                       "/opt/share/doc/tintora/html/index.html"});
}

} // namespace
} // namespace tintora::test
