// SPDX-License-Identifier: GPL-3.0-or-later
// A private D-Bus bus with a stand-in for logind on it, to announce sleep and resume.
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QString>
#include <string>

namespace tintora::test {

// Its own dbus-daemon, ended with the object; the programs under test are pointed at address().
class LogindStandIn {
public:
    ~LogindStandIn() {
        QDBusConnection::disconnectFromBus(QStringLiteral("logind"));
        if (daemon_.state() != QProcess::NotRunning) {
            daemon_.terminate();
            if (!daemon_.waitForFinished(10'000)) {
                daemon_.kill();
                daemon_.waitForFinished();
            }
        }
    }

    // Starts the bus and takes logind's name on it; an empty string, or what failed.
    std::string start() {
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"),
                       QStringLiteral("--print-address=1")});
        if (!daemon_.waitForStarted(10'000)) {
            return "dbus-daemon could not start";
        }
        if (!daemon_.waitForReadyRead(10'000)) {
            return "dbus-daemon printed no address";
        }
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
        logind_ = QDBusConnection::connectToBus(address_, QStringLiteral("logind"));
        if (!logind_.registerService(QStringLiteral("org.freedesktop.login1"))) {
            return "the logind name could not be taken";
        }
        return {};
    }

    const QString& address() const { return address_; }

    // PrepareForSleep(true) before sleeping, (false) after the resume.
    bool announce(bool sleeping) {
        QDBusMessage signal = QDBusMessage::createSignal(
            QStringLiteral("/org/freedesktop/login1"),
            QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"));
        signal << sleeping;
        return logind_.send(signal);
    }

private:
    QProcess daemon_;
    QString address_;
    QDBusConnection logind_{QStringLiteral("none")};
};

} // namespace tintora::test
