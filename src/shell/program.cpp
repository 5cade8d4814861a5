// SPDX-License-Identifier: GPL-3.0-or-later
// The program at start-up: settings, bell file, log, autostart and the main window
#include "shell/program.h"

#include "core/kept_messages.h"
#include "core/stale_temporaries.h"
#include "shell/autostart.h"
#include "shell/bundled_sounds.h"
#include "shell/session_policy.h"
#include "shell/settings.h"

#include <QApplication>
#include <filesystem>

namespace tintora {

bool isHiddenStart(const QStringList& arguments) {
    for (const QString& argument : arguments) {
        if (argument.compare(QStringLiteral("startup"), Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

Program::Program(const StartupInputs& inputs, const MainWindowServices& services)
    : userRegistry_(inputs.userRegistryPath, "HKEY_CURRENT_USER", true)
    , machineRegistry_(inputs.machineRegistryPath, "HKEY_LOCAL_MACHINE", false)
    , log_(logFolder(inputs.appDir), services.clock) {
    context_.appDir = inputs.appDir;
    context_.executablePath = inputs.executablePath;
    context_.autostart = inputs.autostart;
    context_.userRegistry = &userRegistry_;

    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        keepOutOfSessionRestore(*app);
    }
    context_.MonthFirst = monthFirst(inputs.locale);
    installProcessFormats(programFormatSettings(inputs.locale));
    QApplication::setApplicationDisplayName(QStringLiteral("Tintora"));

    // Writes cut short (a power cut, a kill) leave their temporary files behind.
    removeStaleTemporaries(context_.appDir);
    removeStaleTemporaries(std::filesystem::path(inputs.userRegistryPath).parent_path().string());
    StartSettings(context_.settings, context_.appDir, userRegistry_, machineRegistry_);

    // Nothing may wait for a person before the trigger runs: the messages are kept, then logged
    // and shown once the main window exists.
    auto runtime = std::make_unique<BellRuntime>(
        context_.tables, context_.settings, log_,
        RuntimeParts{services.clock, services.createPlayer, services.clockSetter},
        RuntimeOptions{.role = RingerRole::Window, .monthFirst = context_.MonthFirst});
    KeptMessages bellFileMessages;
    loadBellFile(*runtime, bellFileMessages);
    const std::string soundsProblem = provisionBundledSounds(
        context_.appDir,
        bundledSoundsDir(std::filesystem::path(inputs.executablePath).parent_path().string()));

    // The event log's problem, too, is a start-up message.
    KeptMessages loggingMessages;
    startLogging(loggingMessages);
    window_ = std::make_unique<MainWindow>(context_, services, log_, std::move(runtime));
    for (const std::string& text : loggingMessages.texts) {
        window_->addStartupMessage(text);
    }
    for (const std::string& text : bellFileMessages.texts) {
        window_->addStartupMessage(text);
    }
    if (!userRegistry_.problem().empty()) {
        window_->addStartupMessage(userRegistry_.problem());
    }
    if (!bellFileProblem_.empty()) {
        log_.WriteLog(bellFileProblem_);
    }
    if (!soundsProblem.empty()) {
        log_.WriteLog("Bell sounds not copied to " + context_.appDir + "sounds: " + soundsProblem);
    }
    if (context_.AllowClose) {
        return; // asked to end while starting: main() ends before the loop
    }
    if (isHiddenStart(inputs.arguments)) {
        window_->startHidden();
    } else {
        context_.ShownCount = 1;
        window_->show();
    }
}

Program::~Program() {
    // The exit lines go before the window and its player do.
    log_.StopLogging();
    window_.reset();
}

void Program::startLogging(Messages& messages) {
    log_.StartLogging();
    log_.LogVersion();
    OpenEventLog(eventLog_, context_.appDir, messages);
    const std::string autostartProblem =
        RegisterAutoStart(context_.autostart, context_.executablePath, context_.settings.AutoStart);
    (void)autostartProblem; // start-up goes on whatever the desktop's autostart folder allows
}

void Program::loadBellFile(BellRuntime& runtime, Messages& messages) {
    const OpenedBellFile opened = runtime.openBellFile(messages);
    context_.FirstRun = opened.created;
    bellFileProblem_ = opened.problem;
}

} // namespace tintora
