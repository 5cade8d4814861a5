// SPDX-License-Identifier: GPL-3.0-or-later
// The program folder and where it comes from: $TINTORA_APPDIR, the executable's folder or XDG
#pragma once

#include <string>

namespace tintora {

inline const std::string AppName = "Tintora";
inline const std::string AppVersion = "Version 2.00";

// What decides the program folder; empty strings stand for unset variables.
struct AppDirInputs {
    std::string tintoraAppDir; // $TINTORA_APPDIR
    std::string executableDir; // folder of the running executable
    bool executableDirWritable = false;
    std::string xdgDataHome; // $XDG_DATA_HOME
    std::string home;        // $HOME
};

// The program folder with a trailing "/": $TINTORA_APPDIR when set, else the executable's folder
// when it is writable (a portable install, a build tree), else $XDG_DATA_HOME/Tintora/ (default
// ~/.local/share/Tintora/).
std::string resolveAppDir(const AppDirInputs& inputs);

// The inputs of this process, read from the environment and /proc/self/exe.
AppDirInputs currentAppDirInputs();

// The program folder of this process, resolved on first use (the folder is created when it is
// the per-user data folder).
const std::string& AppDir();

// appDir + "tnfile.ini".
std::string BellFilePath(const std::string& appDir);

// $XDG_CONFIG_HOME (default ~/.config) and the first folder of $XDG_CONFIG_DIRS (default
// /etc/xdg), read from the environment at each call.
std::string userConfigDir();
std::string machineConfigDir();

// <config>/Tintora/registry.reg.
std::string userRegistryPath();
std::string machineRegistryPath();

} // namespace tintora
