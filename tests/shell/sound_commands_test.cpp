// SPDX-License-Identifier: GPL-3.0-or-later
// The window's Emergency submenu, reached with the mouse as a person does, in a window that rings.
#include "main_window_fixture.h"
#include "shell/main_window.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>

namespace tintora::test {
namespace {

// Drives the Emergency submenu with real mouse clicks and checks what the window asks, logs and
// rings. clickEmergencyItem first waits until no popup is open, then clicks the first menu bar
// entry. It opens the submenu whose object name is EmergencyMenu and clicks the action with the
// given object name. Each menu gets up to five seconds to appear. A failing ASSERT inside the
// helper only returns from the helper, so the test goes on to its later checks.
class SoundCommandsTest : public MainWindowTest {
protected:
    // Clicks File, then Emergency, then the item named `item`, as a person does with the mouse.
    void clickEmergencyItem(MainWindow& window, const QString& item) {
        // Starting only when no popup is showing keeps a menu left over from the previous call
        // from taking this click.
        ASSERT_TRUE(
            QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 5000));
        QMenuBar* bar = window.menuBar();
        // File is taken to be the first entry of the menu bar, so reordering the bar breaks this
        // helper.
        QAction* file = bar->actions().at(0);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file).center());
        QMenu* fileMenu = file->menu();
        ASSERT_TRUE(QTest::qWaitFor([&] { return fileMenu->isVisible(); }, 5000));
        QMenu* emergency = fileMenu->findChild<QMenu*>(QStringLiteral("EmergencyMenu"));
        ASSERT_NE(emergency, nullptr);
        QTest::mouseClick(fileMenu, Qt::LeftButton, {},
                          fileMenu->actionGeometry(emergency->menuAction()).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return emergency->isVisible(); }, 5000));
        QAction* action = emergency->findChild<QAction*>(item);
        ASSERT_NE(action, nullptr);
        QTest::mouseClick(emergency, Qt::LeftButton, {},
                          emergency->actionGeometry(action).center());
        // The short pause lets the clicked action's handling and the menus' closing run before the
        // caller checks the results.
        QTest::qWait(50);
    }
};

TEST_F(SoundCommandsTest, AnEmergencyFromTheFileMenuSilencesTheScheduleUntilStopped) {
    AlRec morning = daily(1, encodeDate(2025, 1, 1), encodeTime(8, 0, 0));
    morning.alname = "Morning";
    // The sound path does not exist; the checks below look at log lines, not at playback.
    morning.mu.wavfile = "/nonexistent/ding.wav";
    writeBells({morning});
    MainWindow& window = start();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // confirmAnswer decides how the confirmation is answered: declined on the first click,
    // accepted on the second.
    messages.confirmAnswer = false;
    clickEmergencyItem(window, QStringLiteral("Emergency_lockdown"));
    ASSERT_EQ(messages.confirmations.size(), 1u);
    EXPECT_EQ(messages.confirmations[0],
              "Sound the emergency tone \"Lockdown\" now? It cuts what sounds, and no bell rings "
              "until it is stopped.");
    EXPECT_EQ(logText().find("Emergency tone"), std::string::npos); // declined: nothing

    messages.confirmAnswer = true;
    clickEmergencyItem(window, QStringLiteral("Emergency_lockdown"));
    EXPECT_NE(logText().find("Message: Emergency tone lockdown started by this window"),
              std::string::npos)
        << logText();
    // Reaching Morning's time while the tone sounds must log the bell as missed instead of ringing
    // it.
    clock.set(at(2025, 1, 15, 8));
    window.checkBells();
    EXPECT_NE(logText().find("Missed scheduled event - Morning: emergency tone sounding"),
              std::string::npos)
        << logText();

    clickEmergencyItem(window, QStringLiteral("EmergencyStop"));
    EXPECT_NE(logText().find("Message: Emergency tone lockdown stopped by this window"),
              std::string::npos)
        << logText();
    EXPECT_TRUE(messages.warnings.empty());
}

} // namespace
} // namespace tintora::test
