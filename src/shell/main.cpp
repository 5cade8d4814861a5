// SPDX-License-Identifier: GPL-3.0-or-later
// Tintora: start-up, single instance, the main window, the message loop.
#include "clock/system_clock_setter.h"
#include "core/clock.h"
#include "shell/app_paths.h"
#include "shell/autostart.h"
#include "shell/bell_service.h"
#include "shell/desktop_opener.h"
#include "shell/editor_launcher.h"
#include "shell/program.h"
#include "shell/single_instance.h"
#include "shell/termination_signals.h"
#include "sound/system_sound.h"

#include <QApplication>
#include <QStandardPaths>
#include <filesystem>
#include <string_view>

int main(int argc, char** argv) {
    using namespace tintora;
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--service") {
            return runService(argc, argv);
        }
    }
    // The FFmpeg backend of this Qt crashes without a sound server; pinned before the
    // application object reads it.
    sound::pinGStreamerBackend();
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Tintora"));
    app.setQuitOnLastWindowClosed(false); // closing the window only hides it

    SingleInstance instance(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation));
    if (instance.CheckAppAlreadyRunning()) {
        return 0;
    }

    std::error_code error;
    StartupInputs inputs;
    inputs.arguments = app.arguments();
    inputs.appDir = AppDir();
    inputs.executablePath = std::filesystem::read_symlink("/proc/self/exe", error).string();
    inputs.userRegistryPath = userRegistryPath();
    inputs.machineRegistryPath = machineRegistryPath();
    inputs.autostart = currentAutostartPaths();
    inputs.locale = userLocaleFormats(QLocale::system());

    SystemClock clock;
    SystemDesktopOpener opener;
    const std::unique_ptr<EditorLauncher> editors = createProgramEditors();
    clock::SystemClockSetter clockSetter;
    std::unique_ptr<TerminationSignals> termination;
    MainWindowServices services{clock, sound::createSystemBellPlayer, opener, *editors,
                                clockSetter};
    services.hookApplication = [&instance, &termination](MainWindow& window) {
        instance.setRestoreHandler([&window] { window.restoreRequested(); });
        termination = std::make_unique<TerminationSignals>([&window] { window.closeRequested(); });
    };
    Program program(inputs, services);
    if (program.context().AllowClose) {
        return 0; // a termination signal during start-up
    }
    return app.exec();
}
