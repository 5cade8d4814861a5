// SPDX-License-Identifier: GPL-3.0-or-later
// A private D-Bus session bus for the programs under test, ended with the object.
#pragma once

#include <QProcess>
#include <QString>
#include <string>

namespace tintora::test {

class PrivateSessionBus {
public:
    ~PrivateSessionBus() {
        if (daemon_.state() != QProcess::NotRunning) {
            daemon_.terminate();
            if (!daemon_.waitForFinished(10'000)) {
                daemon_.kill();
                daemon_.waitForFinished();
            }
        }
    }

    // An empty string, or what failed.
    std::string start() {
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"),
                       QStringLiteral("--print-address=1")});
        if (!daemon_.waitForStarted(10'000) || !daemon_.waitForReadyRead(10'000)) {
            return "dbus-daemon could not start";
        }
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
        return {};
    }

    // For DBUS_SESSION_BUS_ADDRESS.
    const QString& address() const { return address_; }

private:
    QProcess daemon_;
    QString address_;
};

} // namespace tintora::test
