// SPDX-License-Identifier: GPL-3.0-or-later
// One call to the control interface, with what went wrong in words.
#include "runtime/bells_control_client.h"

#include "runtime/bells_control.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace tintora {

// Checked before sessionBus(), because without a known address the bus library would start a bus
// of its own, on which no ringing process could ever be found.
ControlAnswer callBellsControl(const QString& method, const QList<QVariant>& arguments) {
    using Outcome = ControlAnswer::Outcome;
    if (!sessionBusAddressKnown()) {
        return {Outcome::NobodyRings, "no session bus, so no program can be asked"};
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return {Outcome::NobodyRings, "no session bus, so no program can be asked (" +
                                          bus.lastError().message().toStdString() + ")"};
    }
    const QString name = QString::fromLatin1(BellsBusName);
    // Asking the bus daemon first turns an absent ringer into NobodyRings with advice; a failed
    // query reads as false, so it counts as nobody ringing too.
    if (!bus.interface()->isServiceRegistered(name).value()) {
        return {Outcome::NobodyRings, "no program rings the bells of this user; start the "
                                      "background service (tintora-service) or the window"};
    }
    QDBusMessage call = QDBusMessage::createMethodCall(name, QString::fromLatin1(BellsObjectPath),
                                                       QString::fromLatin1(BellsInterface), method);
    call.setArguments(arguments);
    // The call blocks until the answer arrives or the bus's timeout runs out.
    const QDBusMessage reply = bus.call(call);
    if (reply.type() != QDBusMessage::ErrorMessage) {
        return {};
    }
    // Only the interface's own refusal counts as Refused, with the ringer's reason as the message;
    // any other error, such as a timeout or the process leaving after the check, becomes
    // NobodyRings with the bus's message.
    return {reply.errorName() == QLatin1String(BellsRefusedError) ? Outcome::Refused
                                                                  : Outcome::NobodyRings,
            reply.errorMessage().toStdString()};
}

} // namespace tintora
