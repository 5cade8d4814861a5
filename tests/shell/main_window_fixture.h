// SPDX-License-Identifier: GPL-3.0-or-later
// Fixture for the main window tests: a program in a temporary folder on a fake clock
#pragma once

#include "core/bell_file.h"
#include "core/schedule_test_support.h"
#include "shell/desktop_opener.h"
#include "shell/editor_launcher.h"
#include "shell/program.h"
#include "shell_fixture.h"
#include "sound/system_sound.h"
#include "support/fake_clock.h"
#include "support/recording_clock_setter.h"
#include "support/recording_messages.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace tintora::test {

// Records every address and path the window asks to open and answers with `succeed`. openPath also
// answers false when the path does not exist on disk, so a test can check both the request and how
// the window reacts when opening fails.
class RecordingOpener final : public DesktopOpener {
public:
    bool openUrl(const QString& address) override {
        opened.push_back(address);
        return succeed;
    }
    bool openPath(const QString& path) override {
        opened.push_back(path);
        return succeed && QFileInfo::exists(path);
    }
    std::vector<QString> opened;
    bool succeed = true;
};

// Stands in for the editor dialogs: records what the main window handed over.
class RecordingEditors final : public EditorLauncher {
public:
    // Builds one string per hand-over: "wizard", the CurAlarm number, then " new" and " dup" when
    // those flags are set. For example, duplicating bell 2 gives "wizard 2 dup".
    void openBellWizard(EditorHost&, const BellEdit& edit) override {
        calls.push_back("wizard " + std::to_string(edit.CurAlarm) + (edit.NewAlarm ? " new" : "") +
                        (edit.DupAlarm ? " dup" : ""));
    }
    void openHolidays(EditorHost&) override { calls.push_back("holidays"); }
    std::vector<std::string> calls;
};

// While it lives, answers the next modal window that opens: notes its object name, lets the
// test look at it, and closes it.
class ModalAnswerer {
public:
    explicit ModalAnswerer(std::function<void(QWidget*)> inspect = {})
        : inspect_(std::move(inspect)) {
        // A modal dialog runs its own event loop and blocks the call that opened it, so the window
        // is found by polling every 20 ms from inside that loop. Polling stops as soon as one
        // window is found, so an answerer handles only the first modal window it sees.
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                poll_.stop();
                seen = modal->objectName().toStdString();
                if (inspect_) {
                    inspect_(modal);
                }
                // Closing ends the modal loop, so the call that opened the dialog can return to
                // the test.
                modal->close();
            }
        });
        poll_.start(20);
    }
    // Keeps processing events until a modal window has been seen, by default for up to 10 s. It
    // answers false if none appeared in that time.
    bool waitForAnswer(int timeoutMs = 10000) {
        return QTest::qWaitFor([this] { return !seen.empty(); }, timeoutMs);
    }
    std::string seen;

private:
    std::function<void(QWidget*)> inspect_;
    QTimer poll_;
};

// A program started in a temporary folder on a fake clock (15 January 2025, 07:00).
class MainWindowTest : public ::testing::Test {
protected:
    // Ends in a slash, so file names and "logs" can be appended directly.
    std::string appDir() const { return dir.path() + "/app/"; }
    std::string bellFile() const { return appDir() + "tnfile.ini"; }
    std::string userRegistry() const { return dir / "config/Tintora/registry.reg"; }

    // Call before start(), so the program reads these bells when it starts.
    void writeBells(const std::vector<AlRec>& bells) {
        writeFile(bellFile(), BellFileText(tablesWith(bells)));
    }

    // Points the registries, the autostart entries and the bell file at the temporary folder, and
    // hands in the recording services. The program folder is created first, so it exists even when
    // a test wrote no bells.
    MainWindow& start(QStringList arguments = {QStringLiteral("tintora")}) {
        StartupInputs inputs;
        inputs.arguments = arguments;
        inputs.appDir = appDir();
        inputs.executablePath = "/opt/tintora/tintora";
        inputs.userRegistryPath = userRegistry();
        inputs.machineRegistryPath = dir / "etc/Tintora/registry.reg";
        inputs.autostart = {dir / "config/autostart/Tintora.desktop",
                            dir / "etc/autostart/Tintora.desktop"};
        inputs.locale = locale;
        std::filesystem::create_directories(appDir());
        program = std::make_unique<Program>(
            inputs, MainWindowServices{clock, createPlayer, opener, editors, setter, &messages});
        return program->mainWindow();
    }

    // Looks a child up by object name. A missing child fails the test, naming the object, and null
    // is still returned.
    template <typename T>
    T* find(const char* name) {
        T* found = program->mainWindow().findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Gives empty text for a cell that has no item.
    QString cell(const char* grid, int row, int column) {
        QTableWidgetItem* item = find<QTableWidget>(grid)->item(row, column);
        return item ? item->text() : QString();
    }
    // Joins every log file in the program's logs folder, in the order listLogFiles returns them.
    std::string logText() const {
        std::string all;
        for (const std::string& name : listLogFiles(appDir() + "logs")) {
            all += readFile(appDir() + "logs/" + name);
        }
        return all;
    }
    bool enabled(const char* action) { return find<QAction>(action)->isEnabled(); }

    TempFolder dir;
    ScopedRuntimeDir runtimeDir;
    FakeClock clock{at(2025, 1, 15, 7)};
    UserLocaleFormats locale;
    RecordingMessages messages;
    RecordingOpener opener;
    RecordingEditors editors;
    RecordingClockSetter setter{ClockStepRefused}; // never touches the machine's clock
    // How the window makes its player; a test may set another before start().
    std::function<std::unique_ptr<sound::BellPlayer>(LogSink&)> createPlayer =
        sound::createSystemBellPlayer;
    // Empty until start() runs, so helpers that reach the program must be called after start().
    std::unique_ptr<Program> program;
};

} // namespace tintora::test
