// SPDX-License-Identifier: GPL-3.0-or-later
// The editor dialogs the main window opens, and what they get from it
#pragma once

#include "core/bell_store.h"
#include "core/messages.h"
#include "editors/bell_edit.h"

#include <memory>

class QWidget;

namespace tintora {

// What an editor dialog gets from the main window: the bell store its changes go to (the window
// listens to it) and the main window's messages.
struct EditorHost {
    QWidget* mainWindow = nullptr;
    BellStore& bells;
    Messages& messages;
};

// The editor dialogs the main window opens.
class EditorLauncher {
public:
    virtual ~EditorLauncher() = default;
    // Opens the bell wizard modally for the edit; on Finish it stores the bell in the book.
    virtual void openBellWizard(EditorHost& host, const BellEdit& edit) = 0;
    // Opens the Holidays/Exceptions dialog modally; on OK the edited list goes to the book.
    virtual void openHolidays(EditorHost& host) = 0;
};

// The program's editors (editor_launcher.cpp): the one place where the editor dialogs are
// plugged into the main window.
std::unique_ptr<EditorLauncher> createProgramEditors();

} // namespace tintora
