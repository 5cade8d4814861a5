// SPDX-License-Identifier: GPL-3.0-or-later
// How the program answers the desktop's session manager.
#pragma once

class QGuiApplication;

namespace tintora {

// The autostart entry is the one way the program starts at login (hidden): the session manager
// is told never to restart it. Takes effect at once and at every save the manager asks for.
void keepOutOfSessionRestore(QGuiApplication& app);

} // namespace tintora
