// SPDX-License-Identifier: GPL-3.0-or-later
// tintora-cli zones, zone add, zone remove and bell zones on a settings folder and bell file of
// their own; the zone's control port is one nobody listens on.
#include "cli_bell_fixture.h"

#include <cstdlib>
#include <optional>

namespace tintora::test {
namespace {

// XDG_CONFIG_HOME is moved inside the fixture's folder, so zone commands use a settings folder of
// the test's own.
class CliZones : public BellFileFolder {
protected:
    void SetUp() override {
        BellFileFolder::SetUp();
        const char* old = std::getenv("XDG_CONFIG_HOME");
        // A nullopt savedConfig means the variable was unset, and TearDown unsets it again.
        savedConfig = old ? std::optional<std::string>(old) : std::nullopt;
        ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    }
    void TearDown() override {
        savedConfig ? ::setenv("XDG_CONFIG_HOME", savedConfig->c_str(), 1)
                    : ::unsetenv("XDG_CONFIG_HOME");
    }
    // A bell's zone choices are kept beside the bell file, under its path with ".zones" added.
    std::string zoneFile() const { return bellFile() + ".zones"; }

    std::optional<std::string> savedConfig;
};

TEST_F(CliZones, AZoneIsAddedListedChosenForABellAndRemoved) {
    // With no zones added, the list is empty and exits 0.
    CliRun run = runCli({"zones"});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.out, "");

    // Port 1 on loopback has no listener, so the later zones listing reports the control port as
    // refused and exits 1 for the unreachable zone.
    EXPECT_EQ(
        runCli({"zone", "add", "HALL", "127.0.0.1", "1", "--control-port", "1", "--buffer", "500"})
            .exitStatus,
        0);
    run = runCli({"zones"});
    EXPECT_EQ(run.exitStatus, 1) << "an unreachable zone";
    EXPECT_EQ(run.out, "HALL\t127.0.0.1:1\tbuffer 500 ms\tunreachable: control port "
                       "127.0.0.1:1: Connection refused\n");

    EXPECT_EQ(cli({"bell", "zones", "Daily", "HALL"}).exitStatus, 0);
    // The zone file is a header line followed by one line per bell with zones: bell name, a tab,
    // then the zone name.
    EXPECT_EQ(bytesOf(zoneFile()), "Tintora bell zones 1\nDaily\tHALL\n");

    const struct {
        std::vector<std::string> args;
        int exitStatus;
        std::string err;
    } refused[] = {
        {{"bell", "zones", "Daily", "ROOF"}, 1, "no zone is named ROOF"},
        {{"bell", "zones", "Nobody", "HALL"}, 1, "no bell is named \"Nobody\""},
        {{"zone", "add", "BAD NAME", "127.0.0.1", "4953"}, 1, "A zone's name is 1 to 64"},
        {{"zone", "add", "GYM", "127.0.0.1", "70000"}, 1, "a port is a number from 1 to 65535"},
        {{"zone", "add", "GYM", "127.0.0.1", "4953", "--buffer", "5000"}, 2, "--buffer"},
        {{"zone", "remove", "GYM"}, 1, "no zone is named GYM"},
    };
    // Bell commands need the bell file passed with --file; zone commands act on the settings
    // folder alone.
    for (const auto& [args, exitStatus, err] : refused) {
        std::vector<std::string> all = args;
        if (all[0] == "bell") {
            all.insert(all.end(), {"--file", bellFile()});
        }
        run = runCli(all);
        EXPECT_EQ(run.exitStatus, exitStatus) << all[1] << " " << all[2];
        EXPECT_NE(run.err.find(err), std::string::npos) << run.err;
    }
    // None of the refused commands may touch the zone file.
    EXPECT_EQ(bytesOf(zoneFile()), "Tintora bell zones 1\nDaily\tHALL\n") << "nothing changed";

    EXPECT_EQ(cli({"bell", "zones", "Daily"}).exitStatus, 0);
    // Giving a bell no zones removes its line, leaving only the header.
    EXPECT_EQ(bytesOf(zoneFile()), "Tintora bell zones 1\n") << "no zones: this computer only";
    EXPECT_EQ(runCli({"zone", "remove", "HALL"}).exitStatus, 0);
    EXPECT_EQ(runCli({"zones"}).out, "");
}

} // namespace
} // namespace tintora::test
