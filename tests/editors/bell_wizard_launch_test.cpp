// SPDX-License-Identifier: GPL-3.0-or-later
// Tests that the editor launcher opens the real bell wizard and stores the bell in the book
#include "bell_wizard_fixtures.h"
#include "core/bell_file.h"
#include "editors/bell_wizard_dialog.h"
#include "shell/editor_launcher.h"
#include "support/fake_clock.h"
#include "support/recording_messages.h"
#include "ui/time_field.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdlib>
#include <gtest/gtest.h>

namespace tintora {
namespace {

// The program's editor launcher opens the real bell wizard over the main window, which stores
// the bell in the host's bell store, which writes the bell file and tells the window once.
TEST(ProgramEditors, OpenTheBellWizardForTheMainWindowsCommands) {
    QTemporaryDir dir;
    ::setenv("TINTORA_APPDIR", (dir.path() + QLatin1Char('/')).toUtf8().constData(), 1);
    auto editors = createProgramEditors();

    BellTables tables = test::tablesWithBells({test::sampleBell(AlTypes::Daily)});
    test::FakeClock clock{test::wizardNow()};
    BellStore book{tables, dir.filePath(QStringLiteral("tnfile.ini")).toStdString(), clock};
    test::RecordingMessages messages;
    QWidget mainWindow;
    mainWindow.setObjectName(QStringLiteral("frmMain"));
    mainWindow.resize(700, 560);
    mainWindow.show();
    int notices = 0;
    book.addListener([&] { ++notices; });
    EditorHost host{&mainWindow, book, messages};

    QString caption;
    QWidget* parent = nullptr;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* wizard = qobject_cast<BellWizardDialog*>(QApplication::activeModalWidget());
        if (wizard == nullptr) {
            return;
        }
        poll.stop();
        caption = wizard->windowTitle();
        parent = wizard->parentWidget();
        auto* next = wizard->findChild<QPushButton*>(QStringLiteral("btnNext"));
        wizard->findChild<QLineEdit*>(QStringLiteral("edtSoundFile"))
            ->setText(QString::fromStdString(test::existingSound("a.wav")));
        next->click();
        wizard->findChild<TimeField*>(QStringLiteral("dtStartTime"))->setTime(QTime(14, 0));
        next->click();
        next->click();
        wizard->findChild<QLineEdit*>(QStringLiteral("edtBellName"))
            ->setText(QStringLiteral("Launched"));
        next->click();
        if (wizard->isVisible()) {
            wizard->reject(); // a refusal: do not hang the test
        }
    });
    poll.start(20);
    editors->openBellWizard(host, {.CurAlarm = 2, .NewAlarm = true, .DupAlarm = false});
    ::unsetenv("TINTORA_APPDIR");

    EXPECT_EQ(caption, "Add Bell...");
    EXPECT_EQ(parent, &mainWindow);
    EXPECT_TRUE(messages.warnings.empty());
    ASSERT_EQ(tables.AlarmCount, 2);
    EXPECT_EQ(tables.Alarms[2].alname, "Launched");
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("tnfile.ini"))));
    EXPECT_EQ(notices, 1);
}

} // namespace
} // namespace tintora
