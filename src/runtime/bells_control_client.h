// SPDX-License-Identifier: GPL-3.0-or-later
// Requests to the control interface of whichever process rings the bells.
#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <string>

namespace tintora {

struct ControlAnswer {
    enum class Outcome { Done, Refused, NobodyRings };
    Outcome outcome = Outcome::Done;
    std::string message; // why it was refused, or why nobody could be asked
};

// Calls one method of the interface on the session bus and waits for its answer.
ControlAnswer callBellsControl(const QString& method, const QList<QVariant>& arguments);

} // namespace tintora
