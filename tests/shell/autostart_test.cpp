// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the autostart entry: paths, Exec quoting, registration cases and failures
#include "shell/autostart.h"
#include "shell_fixture.h"

#include <gtest/gtest.h>

namespace tintora {
namespace {

using test::exists;
using test::readFile;
using test::ScopedXdg;
using test::TempFolder;
using test::writeFile;

// The space in the path forces Exec to quote it.
const std::string Exe = "/opt/My Bells/tintora";
// This is the exact text autostartEntryText gives for Exe. The registration tests compare entries
// to it byte for byte, and extend it by appending switches.
const std::string Written = "[Desktop Entry]\nType=Application\nName=Tintora\n"
                            "Exec=\"/opt/My Bells/tintora\" startup\nTerminal=false\n";

TEST(Autostart, EntryPaths) {
    TempFolder dir;
    ScopedXdg xdg(dir);
    const AutostartPaths paths = currentAutostartPaths();
    EXPECT_EQ(paths.userEntry, xdg.config + "/autostart/Tintora.desktop");
    EXPECT_EQ(paths.machineEntry, xdg.machine + "/autostart/Tintora.desktop");
}

TEST(Autostart, ExecQuotesAndEscapesThePath) {
    const struct {
        const char* path;
        const char* exec;
    } cases[] = {
        {"/usr/bin/tintora", "\"/usr/bin/tintora\" startup"},
        {"/opt/My Bells/tintora", "\"/opt/My Bells/tintora\" startup"},
        // Quoted-argument escapes (\" \` \$ \\), then the string escape doubles each backslash.
        {"/opt/a\"b`c$d\\e/t", "\"/opt/a\\\\\"b\\\\`c\\\\$d\\\\\\\\e/t\" startup"},
        {"/opt/100%/t", "\"/opt/100%%/t\" startup"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(autostartExec(c.path), c.exec) << c.path;
    }
    EXPECT_EQ(autostartEntryText(Exe), Written);
}

// Each case gives the user entry before and after RegisterAutoStart. With autoStart on, the entry
// is rewritten to Written, keeping only a desktop's Hidden=true or a GNOME switch set to false.
// With it off, a missing entry stays missing and an entry whose Exec has "startup" stays
// untouched; any other entry is mended to Written.
TEST(Autostart, RegistrationCases) {
    const std::string custom = "[Desktop Entry]\nType=Application\nName=Tintora\n"
                               "Exec=/somewhere/else startup --quiet\n";
    const std::string stale = "[Desktop Entry]\nType=Application\nName=Tintora\n"
                              "Exec=/old/place/tintora\n";
    // "Startup" with a capital does not count as startup, so this entry is mended.
    const std::string staleCapital = "[Desktop Entry]\nExec = /old/tintora Startup\n";
    const std::string hidden = Written + "Hidden=true\n";
    // The false switch is kept, but appended after the rewritten lines rather than kept in place.
    const std::string gnomeOff =
        "[Desktop Entry]\nExec=/old/tintora\nX-GNOME-Autostart-enabled=false\n";
    const std::string gnomeOffAfter = Written + "X-GNOME-Autostart-enabled=false\n";
    const std::string bothOn = Written + "Hidden=false\nX-GNOME-Autostart-enabled=true\n";
    // An Exec in another group is not read, so this entry counts as lacking startup.
    const std::string execElsewhere = "[Other Group]\nExec=/x startup\n[Desktop Entry]\nName=T\n";
    const struct {
        const char* what;
        bool autoStart;
        const char* userBefore; // null: no entry
        const char* userAfter;  // null: no entry
    } cases[] = {
        {"first start writes the entry", true, nullptr, Written.c_str()},
        {"every start rewrites it", true, custom.c_str(), Written.c_str()},
        {"off adds nothing", false, nullptr, nullptr},
        {"off keeps an existing entry", false, custom.c_str(), custom.c_str()},
        {"off still mends an entry without startup", false, stale.c_str(), Written.c_str()},
        {"startup is matched case-sensitively", false, staleCapital.c_str(), Written.c_str()},
        {"only the Desktop Entry group counts", false, execElsewhere.c_str(), Written.c_str()},
        {"empty entry is mended", false, "", Written.c_str()},
        {"a desktop's Hidden=true stays", true, hidden.c_str(), hidden.c_str()},
        {"a desktop's GNOME switch stays", true, gnomeOff.c_str(), gnomeOffAfter.c_str()},
        {"switches set to start are not kept", true, bothOn.c_str(), Written.c_str()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh folder and fresh XDG paths, so no entry leaks from one case into
        // the next.
        TempFolder dir;
        ScopedXdg xdg(dir);
        const AutostartPaths paths = currentAutostartPaths();
        if (c.userBefore) {
            writeFile(paths.userEntry, c.userBefore);
        }
        // Every case, whether it writes, mends or keeps, reports no error.
        EXPECT_EQ(RegisterAutoStart(paths, Exe, c.autoStart), "");
        if (c.userAfter) {
            EXPECT_EQ(readFile(paths.userEntry), c.userAfter);
        } else {
            EXPECT_FALSE(exists(paths.userEntry));
        }
    }
}

// SetAutoStart, unlike RegisterAutoStart, overrides a desktop's Hidden=true when turned on, and
// removes the entry when turned off.
TEST(Autostart, TheUsersChoiceWritesOrRemovesTheEntry) {
    TempFolder dir;
    ScopedXdg xdg(dir);
    const AutostartPaths paths = currentAutostartPaths();
    writeFile(paths.userEntry, Written + "Hidden=true\n");
    // A Hidden=true line is what marks the entry as disabled by the desktop.
    EXPECT_TRUE(autostartDisabledByDesktop(paths.userEntry));
    EXPECT_EQ(SetAutoStart(paths, Exe, true), "");
    EXPECT_EQ(readFile(paths.userEntry), Written);
    EXPECT_FALSE(autostartDisabledByDesktop(paths.userEntry));
    EXPECT_EQ(SetAutoStart(paths, Exe, false), "");
    EXPECT_FALSE(exists(paths.userEntry));
    EXPECT_EQ(SetAutoStart(paths, Exe, false), ""); // already gone
    // A folder in the entry's place cannot be removed: the reason comes back.
    std::filesystem::create_directories(paths.userEntry + "/x");
    EXPECT_NE(SetAutoStart(paths, Exe, false), "");
}

// Turned off, registration deletes a machine-wide entry and writes no user entry.
TEST(Autostart, MachineWideLeftoverIsRemovedOrQuietlyIgnored) {
    TempFolder dir;
    ScopedXdg xdg(dir);
    const AutostartPaths paths = currentAutostartPaths();
    writeFile(paths.machineEntry, Written);
    EXPECT_EQ(RegisterAutoStart(paths, Exe, false), "");
    EXPECT_FALSE(exists(paths.machineEntry));
    EXPECT_FALSE(exists(paths.userEntry));

    // A leftover that cannot be removed (here a folder) changes nothing else.
    writeFile(paths.machineEntry + "/inside", "x");
    // Failing to remove the machine-wide entry is not reported, and the user entry is still
    // written.
    EXPECT_EQ(RegisterAutoStart(paths, Exe, true), "");
    EXPECT_TRUE(exists(paths.machineEntry + "/inside"));
    EXPECT_EQ(readFile(paths.userEntry), Written);
}

// A file stands where the autostart folder would be, so no folder can be made there. The reason
// comes back as a string, and the file is left unchanged.
TEST(Autostart, UnwritableEntryIsReportedNotThrown) {
    TempFolder dir;
    ScopedXdg xdg(dir);
    writeFile(xdg.config + "/autostart", "a file where the folder should be");
    const std::string error = RegisterAutoStart(currentAutostartPaths(), Exe, true);
    EXPECT_NE(error, "");
    EXPECT_EQ(readFile(xdg.config + "/autostart"), "a file where the folder should be");
}

TEST(Autostart, ReadsTheExecValue) {
    TempFolder dir;
    EXPECT_EQ(readAutostartExec(dir / "missing.desktop"), "");
    // CRLF line ends and the spaces after = are both dropped from the returned value, and a
    // missing file gives "".
    writeFile(dir / "a.desktop", "[Desktop Entry]\r\nName=T\r\nExec=  /x startup\r\n");
    EXPECT_EQ(readAutostartExec(dir / "a.desktop"), "/x startup");
}

} // namespace
} // namespace tintora
