// SPDX-License-Identifier: GPL-3.0-or-later
// Hiding, restoring, Exit, signals and the end of the session.
#include "main_window_fixture.h"
#include "shell/registry_store.h"
#include "shell/settings.h"

#include <QSessionManager>
#include <functional>

namespace tintora::test {
namespace {

class EndingTest : public MainWindowTest {
protected:
    void SetUp() override {
        writeBells({});
        start();
    }
    MainWindow& window() { return program->mainWindow(); }
    Settings saved() {
        RegistryStore store(userRegistry(), "HKEY_CURRENT_USER", false);
        store.load();
        Settings settings;
        SetDefaults(settings, appDir());
        LoadSettings(settings, store);
        return settings;
    }
};

TEST_F(EndingTest, CloseHidesAndRecordsThePlacement) {
    window().move(120, 90);
    window().resize(500, 420);
    EXPECT_TRUE(window().close() == false || !window().isVisible());
    EXPECT_FALSE(window().isVisible());
    EXPECT_EQ(program->context().ShownCount, 0);
    const Settings settings = saved();
    EXPECT_EQ(settings.Left, 120);
    EXPECT_EQ(settings.Top, 90);
    EXPECT_EQ(settings.Width, 500);
    EXPECT_EQ(settings.Height, 420);
    EXPECT_EQ(settings.Status, 0);
    // The trigger keeps running while hidden.
    EXPECT_TRUE(window().findChild<QTimer*>(QStringLiteral("AlarmCheck"))->isActive());

    window().showFromTray();
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(program->context().ShownCount, 1);
}

TEST_F(EndingTest, RestoreShowsTheHiddenWindowAndCountsOnlyWhenVisible) {
    window().close();
    window().restoreRequested();
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(program->context().ShownCount, 0);
    window().restoreRequested();
    EXPECT_EQ(program->context().ShownCount, 1);
}

TEST_F(EndingTest, ExitSavesTheBoundsEvenWhileHidden) {
    window().move(70, 60);
    window().resize(480, 410);
    window().close();
    window().exitProgram();
    EXPECT_TRUE(program->context().Exiting);
    const Settings settings = saved();
    EXPECT_EQ(settings.Left, 70);
    EXPECT_EQ(settings.Width, 480);
    // A restore request during the exit is ignored.
    window().restoreRequested();
    EXPECT_FALSE(window().isVisible());
}

TEST_F(EndingTest, ClosedMaximisedThenExitedReopensMaximised) {
    window().showMaximized();
    window().close();
    window().exitProgram();
    program.reset();
    start();
    EXPECT_TRUE(window().windowState() & Qt::WindowMaximized);
}

TEST_F(EndingTest, ATerminationRequestReallyCloses) {
    window().close();
    window().closeRequested();
    EXPECT_TRUE(program->context().AllowClose);
    EXPECT_FALSE(window().isVisible());
}

// The application's own session manager, as Qt hands it to the program's handlers.
QSessionManager& sessionManager() {
    auto* manager = qApp->findChild<QSessionManager*>();
    EXPECT_NE(manager, nullptr);
    return *manager;
}

// Runs the application's event loop with `action` as its first event; true when the loop ended
// by itself within a few seconds.
bool runLoopAfter(const std::function<void()>& action) {
    bool stuck = false;
    QTimer::singleShot(0, action);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&stuck] {
        stuck = true;
        QCoreApplication::exit(1);
    });
    guard.start(5000);
    QApplication::exec();
    return !stuck;
}

TEST_F(EndingTest, ASessionSaveOrACancelledLogoutLeavesTheBellsRinging) {
    program.reset();
    AlRec bell = daily(1, encodeDate(2025, 1, 1), encodeTime(7, 0, 2));
    bell.mu.wavfile = "/nonexistent/ding.wav";
    writeBells({bell});
    start({QStringLiteral("tintora"), QStringLiteral("startup")});
    QTest::qWait(300); // the off-screen first show starts the trigger
    // A checkpoint, then a logout that the user cancels: the data is asked for, no quit follows.
    emit qApp->saveStateRequest(sessionManager());
    emit qApp->commitDataRequest(sessionManager());
    EXPECT_FALSE(program->context().AllowClose);
    clock.set(at(2025, 1, 15, 7, 0, 3));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return logText().find("Playing scheduled event") != std::string::npos; }, 3000));
}

TEST_F(EndingTest, TheSessionManagerIsToldNeverToRestartTheProgram) {
    // Set as soon as the program exists, and again at every save the manager asks for.
    EXPECT_EQ(sessionManager().restartHint(), QSessionManager::RestartNever);
    for (const bool commit : {false, true}) {
        sessionManager().setRestartHint(QSessionManager::RestartIfRunning);
        if (commit) {
            emit qApp->commitDataRequest(sessionManager());
        } else {
            emit qApp->saveStateRequest(sessionManager());
        }
        EXPECT_EQ(sessionManager().restartHint(), QSessionManager::RestartNever) << commit;
    }
}

TEST_F(EndingTest, TheEndOfTheSessionRecordsThePlacementAndEnds) {
    window().showMaximized();
    // What the session manager's "die" turns into: the application's quit event.
    EXPECT_TRUE(runLoopAfter([] {
        QEvent quit(QEvent::Quit);
        QCoreApplication::sendEvent(qApp, &quit);
    }));
    EXPECT_FALSE(window().isVisible());
    EXPECT_EQ(saved().Status, 1);
}

TEST_F(EndingTest, ExitEndsWithoutTheCloseQuery) {
    window().showMaximized();
    EXPECT_TRUE(runLoopAfter([this] { window().exitProgram(); }));
    EXPECT_EQ(saved().Status, 0); // only the bounds are Exit's to record
    EXPECT_EQ(program->context().ShownCount, 1);
}

TEST_F(EndingTest, TheTrayRestoresAMaximisedWindowInTheNormalState) {
    window().showMaximized();
    window().close();
    window().showFromTray();
    EXPECT_TRUE(window().isVisible());
    EXPECT_FALSE(window().isMaximized());
}

TEST_F(EndingTest, HiddenStartsAndExitsKeepTheStoredPlacement) {
    for (int cycle = 0; cycle < 2; ++cycle) {
        program.reset();
        start({QStringLiteral("tintora"), QStringLiteral("startup")});
        QTest::qWait(300); // the off-screen first show
        window().exitProgram();
        const Settings settings = saved();
        EXPECT_EQ(settings.Left, 50) << cycle;
        EXPECT_EQ(settings.Top, 50) << cycle;
        EXPECT_EQ(settings.Width, 440) << cycle;
        EXPECT_EQ(settings.Height, 400) << cycle;
    }
}

TEST_F(EndingTest, DestructionWritesTheExitLines) {
    program.reset();
    const std::string log = logText();
    EXPECT_NE(log.find("Message: Exiting Tintora\r\n"), std::string::npos);
    EXPECT_NE(log.find("Message: Tintora logging shutting down\r\n"), std::string::npos);
}

TEST_F(EndingTest, AboutBoxShowsTheVersionOverTheMainWindow) {
    window().move(900, 100);
    QPoint aboutPos;
    QString version;
    ModalAnswerer about([&](QWidget* modal) {
        aboutPos = modal->pos();
        version = modal->findChild<QLabel*>(QStringLiteral("lblVersion"))->text();
    });
    window().showAbout();
    EXPECT_EQ(about.seen, "frmAbout");
    EXPECT_EQ(version, "Version 2.00");
    const QRect main = window().frameGeometry();
    EXPECT_GE(aboutPos.x(), main.left() + 10);
}

} // namespace
} // namespace tintora::test
