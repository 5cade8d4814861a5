// SPDX-License-Identifier: GPL-3.0-or-later
// The auto-start entry: where its desktop files live and the Exec line it holds
#pragma once

#include <string>

namespace tintora {

// The auto-start entry: an XDG autostart desktop file. The user's lives in
// $XDG_CONFIG_HOME/autostart; the machine-wide one, a leftover of older installs, in the first
// folder of $XDG_CONFIG_DIRS.
struct AutostartPaths {
    std::string userEntry;
    std::string machineEntry;
};

// "<config>/autostart/Tintora.desktop" for both, from the environment at the call.
AutostartPaths currentAutostartPaths();

// The Exec value: the executable's path quoted (so a path with spaces runs that file and
// nothing else), then " startup", escaped as desktop files require.
std::string autostartExec(const std::string& executablePath);
// The whole desktop file.
std::string autostartEntryText(const std::string& executablePath);

// The Exec value of the entry as written in the file; empty when the file or its Exec line
// does not exist.
std::string readAutostartExec(const std::string& entryPath);

// A value of the entry's [Desktop Entry] group as written; empty when missing.
std::string readAutostartValue(const std::string& entryPath, const std::string& key);

// The entry carries a desktop's "don't start" switch (Hidden=true or
// X-GNOME-Autostart-enabled=false).
bool autostartDisabledByDesktop(const std::string& entryPath);

// Run when the main window is created:
// 1. removes the machine-wide entry when it exists (every failure ignored);
// 2. rewrites the user's entry when it exists and its Exec lacks "startup";
// 3. writes the user's entry when autoStart is set.
// A rewrite keeps a desktop's "don't start" switch. An entry is never removed because autoStart
// is off. Returns the reason a write failed, empty
// when all went well; start-up goes on either way.
std::string RegisterAutoStart(const AutostartPaths& paths, const std::string& executablePath,
                              bool autoStart);

// The user's own choice in the program: on writes a fresh entry (clearing a desktop's switch),
// off removes it. Returns the reason it failed, empty when done.
std::string SetAutoStart(const AutostartPaths& paths, const std::string& executablePath, bool on);

} // namespace tintora
