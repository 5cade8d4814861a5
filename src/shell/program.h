// SPDX-License-Identifier: GPL-3.0-or-later
// The program at start-up: settings, bell file, log, autostart and the main window
#pragma once

#include "core/formats.h"
#include "core/messages.h"
#include "runtime/user_locale.h"
#include "shell/log_writer.h"
#include "shell/main_window.h"
#include "shell/registry_store.h"
#include "shell/shell_context.h"

#include <QLocale>
#include <QStringList>
#include <memory>
#include <string>

namespace tintora {

// Any argument equal to "startup", whatever its case, asks for a hidden start.
bool isHiddenStart(const QStringList& arguments);

// Where this run finds its folders and files.
struct StartupInputs {
    QStringList arguments;
    std::string appDir; // with a trailing "/"
    std::string executablePath;
    std::string userRegistryPath;
    std::string machineRegistryPath;
    AutostartPaths autostart;
    UserLocaleFormats locale;
};

// Everything of one run after the single-instance check: formats, settings, bell file, the log,
// the event log, autostart, and the main window, shown or started hidden.
class Program {
public:
    // Start-up messages (the bell file's among them) are logged at once and reach
    // `services.messages`, or a box that blocks nothing, when the main window first shows.
    Program(const StartupInputs& inputs, const MainWindowServices& services);
    ~Program();

    MainWindow& mainWindow() { return *window_; }
    ShellContext& context() { return context_; }
    LogWriter& log() { return log_; }

private:
    void loadBellFile(BellRuntime& runtime, Messages& messages);
    void startLogging(Messages& messages);

    std::string bellFileProblem_; // logged once logging has started
    RegistryStore userRegistry_;
    RegistryStore machineRegistry_;
    ShellContext context_;
    LogWriter log_;
    EventLogFile eventLog_;
    std::unique_ptr<MainWindow> window_;
};

} // namespace tintora
