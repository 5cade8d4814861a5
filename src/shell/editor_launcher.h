#pragma once

#include "core/clock.h"
#include "core/messages.h"
#include "core/records.h"

#include <functional>
#include <memory>

class QWidget;

namespace tintora {

// What an editor dialog gets from the main window: the tables (with CurAlarm, NewAlarm,
// DupAlarm already set), the clock for BuildSchedule, the main window's messages and the two
// grid refills it calls after changing the tables and the bell file.
struct EditorHost {
    QWidget* mainWindow = nullptr;
    BellTables& tables;
    const Clock& scheduleClock;
    Messages& messages;
    std::function<void()> LoadList;
    std::function<void()> LoadEvents;
};

// The editor dialogs the main window opens. The window keeps Add Bell, Edit Bell, Duplicate
// Bell and Holidays/Exceptions disabled while the launcher says a dialog is not available.
class EditorLauncher {
public:
    virtual ~EditorLauncher() = default;
    virtual bool bellWizardAvailable() const = 0;
    virtual bool holidaysAvailable() const = 0;
    // Opens the bell wizard modally; it updates tables, bell file, schedule and grids itself.
    virtual void openBellWizard(EditorHost& host) = 0;
    // Opens the Holidays/Exceptions dialog modally; on OK it commits gExWork and refreshes.
    virtual void openHolidays(EditorHost& host) = 0;
};

// The program's editors (editor_launcher.cpp): the one place where the editor dialogs are
// plugged into the main window.
std::unique_ptr<EditorLauncher> createProgramEditors();

} // namespace tintora
