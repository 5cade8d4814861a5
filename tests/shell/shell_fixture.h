// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers for the shell tests: file reads and writes, a simulated full disk, private XDG folders
#pragma once

#include "support/temp_folder.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/resource.h>

namespace tintora::test {

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void writeFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

inline bool exists(const std::string& path) {
    return std::filesystem::exists(std::filesystem::symlink_status(path));
}

// Makes every write that would grow a file beyond `room` bytes fail with EFBIG, as a full disk
// does, until the end of the scope: a write that crosses it is cut there. Files can still be
// created, renamed and deleted.
class ScopedFullDisk {
public:
    explicit ScopedFullDisk(rlim_t room = 0) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit none = old_;
        none.rlim_cur = room;
        ::setrlimit(RLIMIT_FSIZE, &none);
    }
    ~ScopedFullDisk() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldSignal_);
    }
    ScopedFullDisk(const ScopedFullDisk&) = delete;
    ScopedFullDisk& operator=(const ScopedFullDisk&) = delete;

private:
    rlimit old_{};
    void (*oldSignal_)(int) = nullptr;
};

// A private runtime folder ($XDG_RUNTIME_DIR, where the ringer locks live) until the end of the
// scope, so that tests running side by side never share a lock; the earlier value comes back.
class ScopedRuntimeDir {
public:
    ScopedRuntimeDir() {
        if (const char* old = std::getenv("XDG_RUNTIME_DIR")) {
            old_ = old;
        }
        ::setenv("XDG_RUNTIME_DIR", folder.path().c_str(), 1);
    }
    ~ScopedRuntimeDir() {
        old_.empty() ? ::unsetenv("XDG_RUNTIME_DIR") : ::setenv("XDG_RUNTIME_DIR", old_.c_str(), 1);
    }
    ScopedRuntimeDir(const ScopedRuntimeDir&) = delete;
    ScopedRuntimeDir& operator=(const ScopedRuntimeDir&) = delete;

    const TempFolder folder; // mode 0700, as a runtime folder is

private:
    std::string old_;
};

// Points the XDG folders and the program folder into a temporary folder for one test.
class ScopedXdg {
public:
    explicit ScopedXdg(const TempFolder& dir)
        : config(dir / "config")
        , machine(dir / "etc-xdg")
        , appDir(dir / "app/") {
        ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        ::setenv("XDG_CONFIG_DIRS", (machine + ":" + dir / "other").c_str(), 1);
        ::setenv("TINTORA_APPDIR", appDir.c_str(), 1);
    }
    ~ScopedXdg() {
        ::unsetenv("XDG_CONFIG_HOME");
        ::unsetenv("XDG_CONFIG_DIRS");
        ::unsetenv("TINTORA_APPDIR");
    }
    ScopedXdg(const ScopedXdg&) = delete;
    ScopedXdg& operator=(const ScopedXdg&) = delete;

    const std::string config;
    const std::string machine;
    const std::string appDir;
};

} // namespace tintora::test
