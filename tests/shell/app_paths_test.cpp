// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the program folder choice, file names and config folders from the environment
#include "shell/app_paths.h"
#include "shell_fixture.h"

#include <gtest/gtest.h>

namespace tintora {
namespace {

// The bell file is named tnfile.ini and sits directly in the program folder given, whose trailing
// slash is kept as is.
TEST(AppPaths, Names) {
    EXPECT_EQ(AppName, "Tintora");
    EXPECT_EQ(AppVersion, "Version 2.00");
    EXPECT_EQ(BellFilePath("/opt/tintora/"), "/opt/tintora/tnfile.ini");
}

// The cases' fields are, in order: the override, the executable's folder, whether it is writable,
// the data folder and the home folder. Together they fix the order of choice: the override, which
// gains a trailing slash; then a writable executable folder that is not a system folder; then the
// data folder with "Tintora/"; and last the home folder's .local/share/Tintora/. A relative data
// folder counts as unset.
TEST(AppPaths, ProgramFolderChoice) {
    const struct {
        const char* what;
        AppDirInputs in;
        const char* expected;
    } cases[] = {
        {"override wins", {"/kiosk", "/opt/t/", true, "/data", "/home/u"}, "/kiosk/"},
        {"writable executable folder", {"", "/opt/t/", true, "/data", "/home/u"}, "/opt/t/"},
        {"read-only install uses the data folder",
         {"", "/usr/bin/", false, "/data", "/home/u"},
         "/data/Tintora/"},
        {"default data folder",
         {"", "/usr/bin/", false, "", "/home/u"},
         "/home/u/.local/share/Tintora/"},
        {"a system folder is never the program folder, even when root may write there",
         {"", "/usr/bin/", true, "/root/data", "/root"},
         "/root/data/Tintora/"},
        {"nor is /usr/local/bin",
         {"", "/usr/local/bin/", true, "", "/root"},
         "/root/.local/share/Tintora/"},
        {"relative data folder is ignored",
         {"", "/usr/bin/", false, "rel", "/home/u"},
         "/home/u/.local/share/Tintora/"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(resolveAppDir(c.in), c.expected) << c.what;
    }
}

TEST(AppPaths, ConfigFoldersFromTheEnvironment) {
    test::TempFolder dir;
    {
        test::ScopedXdg xdg(dir);
        // These hold only while xdg lives, inside the braces.
        EXPECT_EQ(userRegistryPath(), xdg.config + "/Tintora/registry.reg");
        EXPECT_EQ(machineRegistryPath(), xdg.machine + "/Tintora/registry.reg");
        EXPECT_EQ(currentAppDirInputs().tintoraAppDir, xdg.appDir);
    }
    // HOME is saved before it is overwritten. A HOME that was unset is put back as an empty
    // string, not removed.
    const char* home = std::getenv("HOME");
    const std::string oldHome = home ? home : "";
    ::setenv("HOME", "/home/someone", 1);
    // With no XDG folders set, the user file falls back to HOME's .config and the machine-wide
    // file to /etc/xdg.
    EXPECT_EQ(userRegistryPath(), "/home/someone/.config/Tintora/registry.reg");
    EXPECT_EQ(machineRegistryPath(), "/etc/xdg/Tintora/registry.reg");
    ::setenv("HOME", oldHome.c_str(), 1);
}

} // namespace
} // namespace tintora
