// SPDX-License-Identifier: GPL-3.0-or-later
// The window's "Emergency" submenu and "Ring Now...", for whichever process rings the bells.
#pragma once

#include "core/messages.h"

#include <QObject>
#include <string>

class QAction;
class QMenu;
class QWidget;

namespace tintora {

class BellRuntime;

// Each command asks one confirmation where a mistake would alarm a school, then is done by this
// window's runtime while it rings, or asked of the process that rings (the background service)
// over the session bus. A refusal, or no process that rings, is shown as a warning.
class SoundCommands final : public QObject {
    Q_OBJECT
public:
    SoundCommands(BellRuntime& runtime, Messages& messages, QWidget* window);

    // "Emergency": Lockdown, Evacuation, All Clear and Stop; a new menu each call (the menu bar's
    // and the tray's).
    QMenu* createEmergencyMenu(QWidget* parent);
    QAction* ringNowAction() const { return ringNow_; }

private:
    void emergency(const std::string& kind, const std::string& title);
    void stop();
    void ringNow();
    void tell(const std::string& refused);

    BellRuntime& runtime_;
    Messages& messages_;
    QWidget* window_;
    QAction* ringNow_;
};

} // namespace tintora
