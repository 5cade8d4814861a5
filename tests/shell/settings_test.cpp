// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the settings: defaults, saving, loading stops at bad values, legacy import, damage
#include "shell/app_paths.h"
#include "shell/settings.h"
#include "shell_fixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

namespace tintora {
namespace {

using test::readFile;
using test::ScopedXdg;
using test::TempFolder;
using test::writeFile;

// The file header and the two key headers, each key header with its leading blank line; the cases
// join these with value blocks to build whole files.
const std::string Header = "Windows Registry Editor Version 5.00\n";
const std::string Product = "\n[HKEY_CURRENT_USER\\SOFTWARE\\Tintora]\n";
const std::string Main = "\n[HKEY_CURRENT_USER\\SOFTWARE\\Tintora\\Main]\n";
// autotime 0.25 (06:00) as a little-endian double.
const std::string SixAm = "hex:00,00,00,00,00,00,d0,3f";

// Group 1 of the product key in written order; TimeServerTO 0x0a is 10.
const std::string FullGroup1 = "\"AutoStart\"=dword:00000000\n\"TimeServerTO\"=dword:0000000a\n"
                               "\"autosynch\"=dword:00000001\n\"autotime\"=" +
                               SixAm + "\n\"autoserver\"=\"pool.example\"\n";
const std::string FullSound = "\"DedicatedSound\"=dword:00000001\n\"SoundDevice\"=dword:00000003\n"
                              "\"SoundDeviceName\"=\"USB Speakers\"\n";
// 0x190 is 400, 0x1f4 is 500, 0xffffffe2 is -30 and 0x64 is 100, matching full().
const std::string FullMain = "\"Status\"=dword:00000001\n\"Height\"=dword:00000190\n"
                             "\"Width\"=dword:000001f4\n\"Left\"=dword:ffffffe2\n"
                             "\"Top\"=dword:00000064\n\"dispevdesc\"=dword:00000000\n";

// The app folder "/app/" is what BellFilePath is built from in the defaults.
Settings defaults() {
    Settings s;
    SetDefaults(s, "/app/");
    return s;
}

// What FullGroup1 + FullSound + FullMain hold.
void full(Settings& s) {
    s.AutoStart = false;
    s.TimeServerTO = 10;
    s.autosynch = true;
    s.autotime = 0.25;
    s.autoserver = "pool.example";
    s.DedicatedSound = true;
    s.SoundDevice = 3;
    s.SoundDeviceName = "USB Speakers";
    s.Status = 1;
    s.Height = 400;
    s.Width = 500;
    s.Left = -30;
    s.Top = 100;
    s.dispevdesc = false;
}

// Replaces the first occurrence only; a missing search text fails the current test but returns the
// text unchanged so the case still runs.
std::string replace(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(Settings, DefaultsAreTheDocumentedOnes) {
    const Settings s = defaults();
    EXPECT_TRUE(s.AutoStart);
    EXPECT_EQ(s.TimeServerTO, 30);
    EXPECT_FALSE(s.autosynch);
    EXPECT_EQ(s.autotime, 0.0);
    EXPECT_EQ(s.autoserver, "");
    EXPECT_FALSE(s.DedicatedSound);
    EXPECT_EQ(s.SoundDevice, 1);
    EXPECT_EQ(s.SoundDeviceName, "");
    EXPECT_EQ(s.Status, 0);
    EXPECT_EQ(s.Height, 400);
    EXPECT_EQ(s.Width, 440);
    EXPECT_EQ(s.Left, 50);
    EXPECT_EQ(s.Top, 50);
    EXPECT_TRUE(s.dispevdesc);
    EXPECT_EQ(s.BellFilePath, "/app/tnfile.ini");
}

// With neither file present, LoadSettingsAtStart keeps the defaults, reports Defaults and writes
// every value to the user file: 30 is 0000001e, 440 is 000001b8, 50 is 00000032, MissedBellLimit
// 300 is 0000012c and autotime 0.0 is eight zero bytes.
TEST(Settings, FirstStartWritesEveryValueInOrder) {
    TempFolder dir;
    ScopedXdg xdg(dir);
    RegistryStore user(userRegistryPath(), "HKEY_CURRENT_USER", true);
    RegistryStore machine(machineRegistryPath(), "HKEY_LOCAL_MACHINE", false);
    user.load();
    machine.load();
    Settings s = defaults();
    EXPECT_EQ(LoadSettingsAtStart(s, user, machine), SettingsSource::Defaults);
    EXPECT_EQ(s, defaults());
    EXPECT_EQ(readFile(xdg.config + "/Tintora/registry.reg"),
              Header + "\n[HKEY_CURRENT_USER\\SOFTWARE]\n" + Product +
                  "\"AutoStart\"=dword:00000001\n\"TimeServerTO\"=dword:0000001e\n"
                  "\"autosynch\"=dword:00000000\n\"autotime\"=hex:00,00,00,00,00,00,00,00\n"
                  "\"autoserver\"=\"\"\n\"DedicatedSound\"=dword:00000000\n"
                  "\"SoundDevice\"=dword:00000001\n\"SoundDeviceName\"=\"\"\n"
                  "\"MissedBellLimit\"=dword:0000012c\n\"Zones\"=\"\"\n\"RingZones\"=\"\"\n"
                  "\n[HKEY_CURRENT_USER\\SOFTWARE\\Tintora\\Main]\n"
                  "\"Status\"=dword:00000000\n\"Height\"=dword:00000190\n"
                  "\"Width\"=dword:000001b8\n\"Left\"=dword:00000032\n\"Top\"=dword:00000032\n"
                  "\"dispevdesc\"=dword:00000001\n");
}

// Values are read group by group in written order; the first missing or ill-typed value leaves it
// and the rest of its group at their defaults, while values read before it keep what the file
// holds.
TEST(Settings, LoadGroupsStopSilentlyAtTheFirstBadValue) {
    const std::string good = Header + Product + FullGroup1 + FullSound + Main + FullMain;
    const struct {
        const char* what;
        std::string file;
        std::function<void(Settings&)> expect; // applied to the defaults
    } cases[] = {
        {"everything present", good, full},
        {"odd case in keys and names",
         replace(replace(replace(good, "SOFTWARE\\Tintora]", "software\\TINTORA]"),
                         "Tintora\\Main]", "tintora\\MAIN]"),
                 "\"AutoStart\"", "\"AUTOSTART\""),
         full},
        {"any non-zero number is true",
         replace(good, "\"autosynch\"=dword:00000001", "\"autosynch\"=dword:00000005"), full},
        {"TimeServerTO missing ends group 1",
         replace(good, "\"TimeServerTO\"=dword:0000000a\n", ""),
         [](Settings& s) {
             // AutoStart comes before the gap, so it keeps full()'s false; the sound values are
             // read apart from group 1 and keep full()'s too.
             full(s);
             s.TimeServerTO = 30;
             s.autosynch = false;
             s.autotime = 0;
             s.autoserver = "";
         }},
        {"autosynch as a string ends group 1",
         replace(good, "\"autosynch\"=dword:00000001", "\"autosynch\"=\"1\""),
         [](Settings& s) {
             // TimeServerTO was read before the string, so it keeps 10.
             full(s);
             s.autosynch = false;
             s.autotime = 0;
             s.autoserver = "";
         }},
        {"autotime of four bytes ends group 1", replace(good, SixAm, "hex:00,00,d0,3f"),
         [](Settings& s) {
             // A double takes eight bytes, so four bytes count as ill-typed.
             full(s);
             s.autotime = 0;
             s.autoserver = "";
         }},
        {"autotime NaN ends group 1", replace(good, SixAm, "hex:00,00,00,00,00,00,f8,7f"),
         [](Settings& s) {
             full(s);
             s.autotime = 0;
             s.autoserver = "";
         }},
        {"autoserver as a dword",
         replace(good, "\"autoserver\"=\"pool.example\"", "\"autoserver\"=dword:0"),
         [](Settings& s) {
             // autoserver is the last value of group 1, so nothing else falls back.
             full(s);
             s.autoserver = "";
         }},
        {"Width missing ends group 2 but not dispevdesc",
         replace(good, "\"Width\"=dword:000001f4\n", ""),
         [](Settings& s) {
             // Status and Height were read before the gap; dispevdesc is read on its own, so it
             // keeps full()'s false.
             full(s);
             s.Width = 440;
             s.Left = 50;
             s.Top = 50;
         }},
        {"dispevdesc missing", replace(good, "\"dispevdesc\"=dword:00000000\n", ""),
         [](Settings& s) {
             full(s);
             s.dispevdesc = true;
         }},
        {"no Main key", Header + Product + FullGroup1 + FullSound,
         [](Settings& s) {
             // Without the Main key every window value stays at its default.
             full(s);
             s.Status = 0;
             s.Height = 400;
             s.Width = 440;
             s.Left = 50;
             s.Top = 50;
             s.dispevdesc = true;
         }},
        {"MissedBellLimit 0: overdue bells ring however late",
         Header + Product + FullGroup1 + FullSound + "\"MissedBellLimit\"=dword:00000000\n" + Main +
             FullMain,
         [](Settings& s) {
             // Zero is accepted as a limit; all other values come from full().
             full(s);
             s.MissedBellLimit = 0;
         }},
        {"MissedBellLimit ill-typed or out of range keeps 300",
         Header + Product + FullGroup1 + FullSound + "\"MissedBellLimit\"=dword:ffffffff\n" + Main +
             FullMain,
         full},
        {"SoundDeviceName missing reads empty",
         replace(good, "\"SoundDeviceName\"=\"USB Speakers\"\n", ""),
         [](Settings& s) {
             // A missing name reads as empty and does not reset DedicatedSound or SoundDevice, so
             // no save follows.
             full(s);
             s.SoundDeviceName = "";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        const std::string path = dir / "registry.reg";
        writeFile(path, c.file);
        RegistryStore user(path, "HKEY_CURRENT_USER", true);
        user.load();
        // Every file here is valid .reg text; only the settings values vary between cases.
        ASSERT_EQ(user.problem(), "");
        Settings s = defaults();
        LoadSettings(s, user);
        Settings expected = defaults();
        c.expect(expected);
        EXPECT_EQ(s, expected);
        // LoadSettings left the file byte for byte as written.
        EXPECT_EQ(readFile(path), c.file) << "no save when the sound values are there";
    }
}

// If DedicatedSound or SoundDevice is missing or ill-typed, both fall back to false and 1,
// SoundDeviceName keeps what was read, and LoadSettings saves the whole set.
TEST(Settings, MissingSoundValuesAreResetAndEverythingIsSaved) {
    const std::string withDevice = "\"SoundDevice\"=dword:00000003\n";
    const std::string withName = "\"SoundDeviceName\"=\"USB Speakers\"\n";
    const struct {
        const char* what;
        std::string sound;
    } cases[] = {
        {"DedicatedSound missing", withDevice + withName},
        {"SoundDevice missing", "\"DedicatedSound\"=dword:00000001\n" + withName},
        {"DedicatedSound ill-typed", "\"DedicatedSound\"=\"1\"\n" + withDevice + withName},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        const std::string path = dir / "registry.reg";
        writeFile(path, Header + Product + FullGroup1 + c.sound + Main + FullMain);
        RegistryStore user(path, "HKEY_CURRENT_USER", true);
        user.load();
        Settings s = defaults();
        LoadSettings(s, user);

        Settings expected = defaults();
        full(expected);
        expected.DedicatedSound = false;
        expected.SoundDevice = 1;
        EXPECT_EQ(s, expected);

        // Reading the saved file again shows every value of both keys was written, and loading it
        // gives the same settings.
        RegistryStore reread(path, "HKEY_CURRENT_USER", true);
        reread.load();
        for (const char* name :
             {"AutoStart", "TimeServerTO", "autosynch", "autotime", "autoserver", "DedicatedSound",
              "SoundDevice", "SoundDeviceName", "MissedBellLimit"}) {
            EXPECT_TRUE(reread.valueExists(ProductKey, name)) << name;
        }
        for (const char* name : {"Status", "Height", "Width", "Left", "Top", "dispevdesc"}) {
            EXPECT_TRUE(reread.valueExists(MainKey, name)) << name;
        }
        Settings loaded = defaults();
        LoadSettings(loaded, reread);
        EXPECT_EQ(loaded, expected);
    }
}

TEST(Settings, LegacyImportReadsTheMachineFileAndSavesForTheUser) {
    TempFolder dir;
    ScopedXdg xdg(dir);
    // The user file is swapped for the machine root so that the machine store reads the full set.
    const std::string machineFile =
        replace(Header + Product + FullGroup1 + FullSound + Main + FullMain, "HKEY_CURRENT_USER",
                "HKEY_LOCAL_MACHINE");
    writeFile(machineRegistryPath(), machineFile);
    RegistryStore user(userRegistryPath(), "HKEY_CURRENT_USER", true);
    RegistryStore machine(machineRegistryPath(), "HKEY_LOCAL_MACHINE", false);
    user.load();
    machine.load();
    ASSERT_EQ(machineRegistryPath(), xdg.machine + "/Tintora/registry.reg");

    Settings s = defaults();
    // With no user file, the machine store is the source: LoadSettingsAtStart reports Legacy and
    // writes the result to the user file.
    EXPECT_EQ(LoadSettingsAtStart(s, user, machine), SettingsSource::Legacy);
    Settings expected = defaults();
    full(expected);
    // The sound values are not part of the older set.
    expected.DedicatedSound = false;
    expected.SoundDevice = 1;
    expected.SoundDeviceName = "";
    EXPECT_EQ(s, expected);
    // The machine file is read but never rewritten.
    EXPECT_EQ(readFile(machineRegistryPath()), machineFile);

    // The next start loads the user's copy and leaves the machine file alone.
    RegistryStore userAgain(userRegistryPath(), "HKEY_CURRENT_USER", true);
    userAgain.load();
    Settings next = defaults();
    // Now that a user file exists, it is used and the source is User.
    EXPECT_EQ(LoadSettingsAtStart(next, userAgain, machine), SettingsSource::User);
    EXPECT_EQ(next, expected);
}

TEST(Settings, DamagedUserFileStartsFromDefaults) {
    TempFolder dir;
    ScopedXdg xdg(dir);
    // A value before any key, without a header, is a damaged file.
    writeFile(userRegistryPath(), "\"AutoStart\"=dword:0\n");
    RegistryStore user(userRegistryPath(), "HKEY_CURRENT_USER", true);
    RegistryStore machine(machineRegistryPath(), "HKEY_LOCAL_MACHINE", false);
    user.load();
    machine.load();
    EXPECT_NE(user.problem(), "");
    Settings s = defaults();
    // The damaged user file does not make the start fall back to the machine file; the defaults
    // are used.
    EXPECT_EQ(LoadSettingsAtStart(s, user, machine), SettingsSource::Defaults);
    EXPECT_EQ(s, defaults());
    // The damaged text is kept under the .bad name.
    EXPECT_EQ(readFile(userRegistryPath() + ".bad"), "\"AutoStart\"=dword:0\n");
    RegistryStore reread(userRegistryPath(), "HKEY_CURRENT_USER", true);
    reread.load();
    // A new user file holding the defaults replaces it: AutoStart reads as 1.
    EXPECT_EQ(reread.readDword(ProductKey, "AutoStart"), 1u);
}

} // namespace
} // namespace tintora
