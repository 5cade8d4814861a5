// SPDX-License-Identifier: GPL-3.0-or-later
// Gives a control its object name and accessible name in one call
#pragma once

#include <QString>

namespace tintora {

// Gives a control its name for tests and scripts and its name for screen readers.
template <typename W>
W* named(W* widget, const QString& objectName, const QString& accessibleName) {
    widget->setObjectName(objectName);
    widget->setAccessibleName(accessibleName);
    return widget;
}

} // namespace tintora
