// SPDX-License-Identifier: GPL-3.0-or-later
// The watcher stand-in: owns org.kde.StatusNotifierWatcher and lists the registered items.
#include "status_notifier_watcher.h"

#include <QDBusError>

namespace tintora::test {

// Puts an org.kde.StatusNotifierWatcher on a given bus for tests and records each tray item that
// registers with it. start opens a named private connection, exports this object with all its
// slots, signals and properties, then claims the well-known watcher name. It returns the first
// failure as text, or an empty string on success. RegisterStatusNotifierItem keeps each service
// name in order of arrival and signals it. The destructor drops the connection only when start has
// set its name.
StatusNotifierWatcher::~StatusNotifierWatcher() {
    if (!connectionName_.isEmpty()) {
        QDBusConnection::disconnectFromBus(connectionName_);
    }
}

std::string StatusNotifierWatcher::start(const QString& busAddress) {
    connectionName_ = QStringLiteral("status-notifier-watcher");
    QDBusConnection bus = QDBusConnection::connectToBus(busAddress, connectionName_);
    if (!bus.isConnected()) {
        return "no session bus at " + busAddress.toStdString();
    }
    if (!bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), this,
                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals |
                                QDBusConnection::ExportAllProperties)) {
        return "cannot export the watcher object";
    }
    if (!bus.registerService(QStringLiteral("org.kde.StatusNotifierWatcher"))) {
        return "cannot take the name org.kde.StatusNotifierWatcher: " +
               bus.lastError().message().toStdString();
    }
    return {};
}

void StatusNotifierWatcher::RegisterStatusNotifierItem(const QString& service) {
    items_.append(service);
    emit StatusNotifierItemRegistered(service);
}

} // namespace tintora::test
