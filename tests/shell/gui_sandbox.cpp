// SPDX-License-Identifier: GPL-3.0-or-later
// Starts and stops the gui-sandbox fixture and runs commands on its display
#include "gui_sandbox.h"

#include <QProcess>
#include <QRegularExpression>

namespace tintora::test {

// Only a successful start leaves something to stop. The stop command gets the printed environment
// so it reaches the same sandbox; it waits up to 20 seconds and its result is ignored.
GuiSandbox::~GuiSandbox() {
    if (running_) {
        QProcess stop;
        stop.setProcessEnvironment(environment_);
        stop.start(QStringLiteral(TINTORA_GUI_SANDBOX), {QStringLiteral("stop")});
        stop.waitForFinished(20000);
    }
}

std::string GuiSandbox::start() {
    QProcess starter;
    starter.start(QStringLiteral(TINTORA_GUI_SANDBOX),
                  {QStringLiteral("start"), QStringLiteral("--tray")});
    // A 60-second timeout or a non-zero exit returns the script's standard error as the reason.
    if (!starter.waitForFinished(60000) || starter.exitCode() != 0) {
        return "gui-sandbox did not start: " + starter.readAllStandardError().toStdString();
    }
    environment_ = QProcessEnvironment::systemEnvironment();
    // Only lines of the exact form export NAME='value' are taken. A value that contains a single
    // quote does not match and is skipped.
    static const QRegularExpression line(QStringLiteral("^export (\\w+)='([^']*)'$"));
    for (const QString& text : QString::fromUtf8(starter.readAllStandardOutput()).split('\n')) {
        const QRegularExpressionMatch match = line.match(text);
        if (match.hasMatch()) {
            environment_.insert(match.captured(1), match.captured(2));
        }
    }
    // Start succeeds only if the printed lines included GUI_SANDBOX_DIR.
    running_ = environment_.contains(QStringLiteral("GUI_SANDBOX_DIR"));
    return running_ ? std::string() : "gui-sandbox printed no folder";
}

std::string GuiSandbox::run(const QStringList& command, int* status) const {
    QProcess process;
    process.setProcessEnvironment(environment_);
    process.start(command.front(), command.mid(1));
    process.waitForFinished(20000);
    // A process that crashed reports -1; otherwise its exit code is reported.
    if (status != nullptr) {
        *status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
    return process.readAllStandardOutput().toStdString();
}

} // namespace tintora::test
