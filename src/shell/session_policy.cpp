// SPDX-License-Identifier: GPL-3.0-or-later
// The session manager's restart hint: never.
#include "shell/session_policy.h"

#include <QGuiApplication>
#include <QSessionManager>

namespace tintora {

void keepOutOfSessionRestore(QGuiApplication& app) {
    const auto never = [](QSessionManager& manager) {
        manager.setRestartHint(QSessionManager::RestartNever);
    };
    // The application owns its manager from construction; the hint is sent with the first save.
    if (auto* manager = app.findChild<QSessionManager*>()) {
        never(*manager);
    }
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app, never);
    QObject::connect(&app, &QGuiApplication::saveStateRequest, &app, never);
}

} // namespace tintora
