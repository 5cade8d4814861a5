// SPDX-License-Identifier: GPL-3.0-or-later
// tintora-service: the background service's process, one per bell file, with no display.
#include "clock/system_clock_setter.h"
#include "core/clock.h"
#include "runtime/ringer_lock.h"
#include "runtime/termination_signals.h"
#include "runtime/user_locale.h"
#include "service/bell_service.h"
#include "shell/app_paths.h"
#include "sound/system_sound.h"

#include <QCoreApplication>
#include <cstdio>
#include <optional>
#include <unistd.h>

int main(int argc, char** argv) {
    using namespace tintora;
    QCoreApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Tintora"));

    ServiceInputs inputs;
    inputs.appDir = AppDir();
    inputs.userRegistryPath = userRegistryPath();
    inputs.machineRegistryPath = machineRegistryPath();
    inputs.locale = userLocaleFormats(QLocale::system());
    installProcessFormats(programFormatSettings(inputs.locale));

    const std::string bellFile = BellFilePath(inputs.appDir);
    // Where no lock can be taken safely the service still runs: its runtime refuses to ring and
    // logs why, and the ringer lock alone keeps a second ringer away.
    const LockPlace servicePlace = lockPlace(bellFile, LockKind::Service);
    std::optional<FileLock> serviceLock;
    if (servicePlace.problem.empty()) {
        serviceLock.emplace(servicePlace.path);
    }
    if (!serviceLock || !serviceLock->tryLock()) {
        if (serviceLock && serviceLock->problem().empty()) {
            const std::string pid = serviceLock->content();
            std::fprintf(stderr,
                         "tintora-service: a background service (pid %s) already rings the "
                         "bells of %s\n",
                         pid.substr(0, pid.find('\n')).c_str(), bellFile.c_str());
            return 1;
        }
        std::fprintf(stderr, "tintora-service: %s\n",
                     serviceLock ? serviceLock->problem().c_str() : servicePlace.problem.c_str());
    } else {
        serviceLock->setContent(std::to_string(::getpid()) + "\n" + bellFile + "\n");
    }

    SystemClock clock;
    clock::SystemClockSetter clockSetter;
    BellService service(inputs, clock, sound::createSystemBellPlayer, clockSetter);
    TerminationSignals termination([&service] { service.stop([] { QCoreApplication::quit(); }); });
    return app.exec();
}
