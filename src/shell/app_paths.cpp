// SPDX-License-Identifier: GPL-3.0-or-later
// Resolves the program folder, the bell file path and the settings files from the environment
#include "shell/app_paths.h"

#include "shell/atomic_file.h"

#include <cstdlib>
#include <unistd.h>

namespace tintora {

namespace {

// Works out where the program keeps its files, from environment variables and the running
// executable. resolveAppDir is a pure choice over AppDirInputs, which currentAppDirInputs fills
// from the process. AppDir combines the two once, creates the folder and caches the result for the
// process. The config paths are read from XDG variables at each call, and both end in
// Tintora/registry.reg.
std::string env(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable becomes an empty string, so callers cannot tell unset from set-but-empty.
    return value ? value : "";
}

std::string withSlash(std::string folder) {
    // Empty input gives "/"; for example "" becomes "/" and "/opt/t" becomes "/opt/t/".
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

std::string homeOr(const std::string& xdg, const char* fallback) {
    // The XDG rules ignore a relative path as well as an empty one.
    if (!xdg.empty() && xdg.front() == '/') {
        return xdg;
    }
    // With HOME also unset, the result is just the fallback, for example "/.config".
    return env("HOME") + fallback;
}

// The folders a package installs programs into: writable for root, but never a program folder.
bool isSystemProgramFolder(const std::string& dir) {
    for (const char* system :
         {"/bin/", "/sbin/", "/usr/bin/", "/usr/sbin/", "/usr/local/bin/", "/usr/local/sbin/"}) {
        // Compared after adding the slash, so "/usr/bin" and "/usr/bin/" both match; other
        // spellings such as "/usr//bin/" do not.
        if (withSlash(dir) == system) {
            return true;
        }
    }
    return false;
}

} // namespace

std::string resolveAppDir(const AppDirInputs& in) {
    if (!in.tintoraAppDir.empty()) {
        return withSlash(in.tintoraAppDir);
    }
    if (!in.executableDir.empty() && in.executableDirWritable &&
        !isSystemProgramFolder(in.executableDir)) {
        return withSlash(in.executableDir);
    }
    // Same rule as homeOr: a relative XDG_DATA_HOME is ignored, so "data" gives
    // $HOME/.local/share/Tintora/.
    const std::string dataHome = !in.xdgDataHome.empty() && in.xdgDataHome.front() == '/'
                                     ? in.xdgDataHome
                                     : in.home + "/.local/share";
    return withSlash(dataHome) + "Tintora/";
}

AppDirInputs currentAppDirInputs() {
    AppDirInputs in;
    in.tintoraAppDir = env("TINTORA_APPDIR");
    in.xdgDataHome = env("XDG_DATA_HOME");
    in.home = env("HOME");
    // readlink adds no terminator. A result that fills the 4096-byte buffer may be cut off, so it
    // is dropped and executableDir stays empty.
    std::string exe(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", exe.data(), exe.size());
    if (n > 0 && static_cast<std::size_t>(n) < exe.size()) {
        exe.resize(static_cast<std::size_t>(n));
        // rfind('/') + 1 keeps the trailing slash in the folder name.
        in.executableDir = exe.substr(0, exe.rfind('/') + 1);
        in.executableDirWritable = ::access(in.executableDir.c_str(), W_OK) == 0;
    }
    return in;
}

const std::string& AppDir() {
    // The lambda runs only on the first call. makeFolders' result is ignored, so a folder that
    // cannot be made still becomes the program folder.
    static const std::string dir = [] {
        const std::string resolved = resolveAppDir(currentAppDirInputs());
        makeFolders(resolved);
        return resolved;
    }();
    return dir;
}

std::string BellFilePath(const std::string& appDir) {
    return appDir + "tnfile.ini";
}

std::string userConfigDir() {
    return homeOr(env("XDG_CONFIG_HOME"), "/.config");
}

std::string machineConfigDir() {
    const std::string dirs = env("XDG_CONFIG_DIRS");
    // Only the part before the first colon counts, so "/etc/a:/etc/b" gives "/etc/a". A relative
    // first entry falls back to /etc/xdg even when later entries are absolute.
    const std::string first = dirs.substr(0, dirs.find(':'));
    return !first.empty() && first.front() == '/' ? first : "/etc/xdg";
}

std::string userRegistryPath() {
    return withSlash(userConfigDir()) + "Tintora/registry.reg";
}

std::string machineRegistryPath() {
    return withSlash(machineConfigDir()) + "Tintora/registry.reg";
}

} // namespace tintora
