// SPDX-License-Identifier: GPL-3.0-or-later
// A private D-Bus bus with a stand-in for logind on it, to announce sleep and resume.
#pragma once

#include "support/private_session_bus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <string>

namespace tintora::test {

// Its own dbus-daemon, ended with the object; the programs under test are pointed at address().
class LogindStandIn {
public:
    ~LogindStandIn() { QDBusConnection::disconnectFromBus(QStringLiteral("logind")); }

    // Starts the bus and takes logind's name on it; an empty string, or what failed.
    std::string start() {
        if (std::string problem = bus_.start(); !problem.empty()) {
            return problem;
        }
        logind_ = QDBusConnection::connectToBus(address(), QStringLiteral("logind"));
        if (!logind_.registerService(QStringLiteral("org.freedesktop.login1"))) {
            return "the logind name could not be taken";
        }
        return {};
    }

    const QString& address() const { return bus_.address(); }

    // PrepareForSleep(true) before sleeping, (false) after the resume.
    bool announce(bool sleeping) {
        QDBusMessage signal = QDBusMessage::createSignal(
            QStringLiteral("/org/freedesktop/login1"),
            QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"));
        signal << sleeping;
        return logind_.send(signal);
    }

private:
    PrivateSessionBus bus_; // a bus of its own, used as the system bus
    QDBusConnection logind_{QStringLiteral("none")};
};

} // namespace tintora::test
