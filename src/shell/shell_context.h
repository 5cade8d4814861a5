// SPDX-License-Identifier: GPL-3.0-or-later
// The process-wide values of the running program, shared by its windows
#pragma once

#include "core/records.h"
#include "shell/autostart.h"
#include "shell/registry_store.h"
#include "shell/settings.h"

#include <string>

namespace tintora {

// The process-wide values of the running program, shared by its windows.
struct ShellContext {
    std::string appDir; // with a trailing "/"
    std::string executablePath;
    Settings settings;
    RegistryStore* userRegistry = nullptr; // where SaveSettings writes
    AutostartPaths autostart;
    BellTables tables;

    bool MonthFirst = true;
    bool FirstRun = false;   // the bell file was created at this start; cleared at the first show
                             // on the screen
    int ShownCount = 1;      // 1 after a normal start, 0 after a hidden one
    bool AllowClose = false; // a close really closes (and ends the program)
    bool Exiting = false;    // the Exit command is under way
};

} // namespace tintora
