// SPDX-License-Identifier: GPL-3.0-or-later
// Tintora: start-up, single instance, the main window, the message loop.
#include "clock/system_clock_setter.h"
#include "core/clock.h"
#include "runtime/termination_signals.h"
#include "shell/app_paths.h"
#include "shell/autostart.h"
#include "shell/desktop_opener.h"
#include "shell/editor_launcher.h"
#include "shell/program.h"
#include "shell/single_instance.h"
#include "sound/system_sound.h"

#include <QApplication>
#include <QStandardPaths>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <unistd.h>

namespace {

// "tintora --service" of units written before the service became a program of its own: the
// service program beside this one takes the process over.
int handOverToService(char** argv) {
    // The error_code overload of read_symlink reports a failure in error instead of throwing. The
    // path then stays empty, and the service path built below becomes the bare name with no
    // directory.
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::string service = (self.parent_path() / "tintora-service").string();
    // The service receives this process's own arguments, "--service" included, with only argv[0]
    // swapped for its path. The string must outlive the execv call, which it does as a local of
    // this frame.
    argv[0] = const_cast<char*>(service.c_str());
    ::execv(service.c_str(), argv);
    // execv returns only when the process could not be replaced, so reaching here always means
    // failure, with errno holding the reason.
    std::fprintf(stderr, "tintora --service: cannot start %s: %s\n", service.c_str(),
                 std::strerror(errno));
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    using namespace tintora;
    // The scan runs before QApplication exists, so a service start never builds the GUI
    // application or the single-instance check. "--service" counts in any position, not only
    // first.
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--service") {
            return handOverToService(argv);
        }
    }
    // QApplication may take the options it recognises out of argc and argv, so the program's
    // arguments are read back from app below.
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Tintora"));
    app.setQuitOnLastWindowClosed(false); // closing the window only hides it

    // When another copy is found, this copy ends with status 0 before reading any settings or
    // making a window.
    SingleInstance instance(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation));
    if (instance.anotherCopyRuns()) {
        return 0;
    }

    std::error_code error;
    StartupInputs inputs;
    inputs.arguments = app.arguments();
    inputs.appDir = AppDir();
    // This read uses the same non-throwing overload as above. On failure executablePath is empty,
    // and the autostart entry and user guide lookups receive that empty path.
    inputs.executablePath = std::filesystem::read_symlink("/proc/self/exe", error).string();
    inputs.userRegistryPath = userRegistryPath();
    inputs.machineRegistryPath = machineRegistryPath();
    inputs.autostart = currentAutostartPaths();
    inputs.locale = userLocaleFormats(QLocale::system());

    SystemClock clock;
    SystemDesktopOpener opener;
    const std::unique_ptr<EditorLauncher> editors = createProgramEditors();
    clock::SystemClockSetter clockSetter;
    // Empty until the window's hook fills it. It is a local of main, so the object the hook makes
    // outlives the hook's call and lasts through app.exec().
    std::unique_ptr<TerminationSignals> termination;
    MainWindowServices services{clock, sound::createSystemBellPlayer, opener, *editors,
                                clockSetter};
    // Both captures are locals of main that live until main returns. MainWindow::startUp calls
    // this hook before registering listeners or starting the runtime.
    services.hookApplication = [&instance, &termination](MainWindow& window) {
        instance.setRestoreHandler([&window] { window.restoreRequested(); });
        termination = std::make_unique<TerminationSignals>([&window] { window.closeRequested(); });
    };
    Program program(inputs, services);
    // MainWindow::closeRequested sets AllowClose before closing the window. If it is already set
    // after construction, a signal arrived during start-up, and the loop is skipped.
    if (program.context().AllowClose) {
        return 0; // a termination signal during start-up
    }
    // The loop ends only through QCoreApplication::quit, which the window's closeEvent and
    // exitProgram call. Because quit-on-last-window is off, hiding the window leaves the loop
    // running.
    return app.exec();
}
