// Hiding, restoring, Exit, signals and the end of the session.
#include "main_window_fixture.h"
#include "shell/registry_store.h"
#include "shell/settings.h"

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

TEST_F(EndingTest, EndOfSessionRecordsHidesAndStopsTheTimers) {
    window().showMaximized();
    window().endSession();
    EXPECT_FALSE(window().isVisible());
    EXPECT_TRUE(program->context().AllowClose);
    EXPECT_EQ(saved().Status, 1);
    for (const char* name : {"Timer1", "Timer2", "AlarmCheck", "SynchTimer"}) {
        EXPECT_FALSE(window().findChild<QTimer*>(QString::fromLatin1(name))->isActive()) << name;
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
