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
