// SPDX-License-Identifier: GPL-3.0-or-later
// tintora-cli schedule: the schedule as the grid shows it, one entry per line.
#include "cli_process.h"
#include "support/temp_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace tintora {
namespace {

using test::bytesOf;
using test::data;
using test::runCli;

// Weekdays at 8:30 with Christmas off, built on a Friday after the bell's time.
TEST(CliSchedule, PrintsTheFortyEntriesOfTheExample) {
    // Pinning --now to a Friday morning makes the output depend only on the bell file and the
    // count, so it can be compared byte for byte with the stored schedule for that date; with no
    // --count given, the stored file holds forty entries.
    const auto run =
        runCli({"schedule", "--file", data("example.ini"), "--now", "2019-12-20T09:00:00"});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, bytesOf(data("example-schedule-2019-12-20.txt")));
}

// Each case starts a few minutes before a tie, where two bells fall on the same moment. The
// expected lines show the tie order (Every Five before the named bell), and that 0:00 prints as
// 12:00:00AM and 12:00 as 12:00:00PM, on the next day's date when the start is 23:56.
TEST(CliSchedule, MidnightNoonAndTiesAsTheGridShowsThem) {
    const struct {
        const char* now;
        const char* count;
        const char* out;
    } cases[] = {
        {"2025-01-15T23:56:00", "5",
         "1\t1/16/2025 12:00:00AM\tEvery Five\n"
         "2\t1/16/2025 12:00:00AM\tMidnight\n"
         "3\t1/16/2025 12:05:00AM\tEvery Five\n"
         "4\t1/16/2025 12:10:00AM\tEvery Five\n"
         "5\t1/16/2025 12:15:00AM\tEvery Five\n"},
        {"2025-01-16T11:58:00", "3",
         "1\t1/16/2025 12:00:00PM\tEvery Five\n"
         "2\t1/16/2025 12:00:00PM\tNoon Once\n"
         "3\t1/16/2025 12:05:00PM\tEvery Five\n"},
    };
    for (const auto& c : cases) {
        // --count caps the lines. From 23:56 with count 5 the list ends at 12:15AM: four Every
        // Five entries plus Midnight, which ties with the first.
        const auto run = runCli(
            {"schedule", "--file", data("schedule-ties.ini"), "--now", c.now, "--count", c.count});
        EXPECT_EQ(run.exitStatus, 0) << c.now;
        EXPECT_EQ(run.err, "") << c.now;
        EXPECT_EQ(run.out, c.out) << c.now;
    }
}

TEST(CliSchedule, ReadsTheProgramsOwnBellFileByDefault) {
    const test::TempFolder folder;
    // With no --file, the CLI looks for tnfile.ini in the folder named by TINTORA_APPDIR; the
    // value is given with a trailing slash.
    std::filesystem::copy_file(data("schedule-ties.ini"), folder / "tnfile.ini");
    ::setenv("TINTORA_APPDIR", (folder.path() + "/").c_str(), 1);
    // TINTORA_APPDIR is cleared just after this run, so later tests in the same process do not
    // find this folder's file.
    const auto run = runCli({"schedule", "--now", "2025-01-16T11:58:00", "--count", "1"});
    ::unsetenv("TINTORA_APPDIR");
    EXPECT_EQ(run.exitStatus, 0);
    // With count 1 from 11:58, only the first of the two noon ties is printed.
    EXPECT_EQ(run.out, "1\t1/16/2025 12:00:00PM\tEvery Five\n");
}

// --why prints one line on stdout for the named bell. A one-time bell whose moment has passed has
// ended. Midnight from 23:56 is entry 2, so it lies beyond a count of 1. A bell that is listed
// gives its entry number. An unknown name exits 1 and writes only to stderr.
TEST(CliSchedule, WhySaysWhyABellHasNoEntry) {
    const struct {
        const char* name;
        const char* now;
        const char* count;
        int exitStatus;
        const char* out;
        const char* err;
    } cases[] = {
        {"Noon Once", "2025-01-17T00:00:00", "40", 0,
         "Noon Once: It has ended: it rings once, at 1/16/2025 12:00:00PM, which has passed.\n",
         ""},
        {"Midnight", "2025-01-15T23:56:00", "1", 0,
         "Midnight: Its next moment, 1/16/2025 12:00:00AM, lies beyond the 1 scheduled "
         "entries.\n",
         ""},
        {"Every Five", "2025-01-15T23:56:00", "1", 0,
         "Every Five: It is scheduled: entry 1, 1/16/2025 12:00:00AM.\n", ""},
        {"Nobody", "2025-01-15T23:56:00", "40", 1, "",
         "tintora-cli schedule: no bell is named 'Nobody'\n"},
    };
    for (const auto& c : cases) {
        const auto run = runCli({"schedule", "--file", data("schedule-ties.ini"), "--now", c.now,
                                 "--count", c.count, "--why", c.name});
        EXPECT_EQ(run.exitStatus, c.exitStatus) << c.name;
        EXPECT_EQ(run.out, c.out) << c.name;
        EXPECT_EQ(run.err, c.err) << c.name;
    }
}

// Bad arguments exit 2. A file that cannot be opened exits 254, and a file that is not a bell file
// exits 255; the same codes appear in the read tests.
TEST(CliSchedule, BadArgumentsAndUnreadableFilesPrintNoSchedule) {
    const struct {
        std::vector<std::string> args;
        int exitStatus;
        const char* errStart;
    } cases[] = {
        {{"schedule", "--file", data("no-such-file.ini")},
         254,
         "tintora-cli schedule: cannot open "},
        {{"schedule", "--file", data("not-a-bell-file.ini")}, 255, "Error: Invalid alarm file\n"},
        {{"schedule", "--now", "2025-02-30T08:00:00"}, 2, "tintora-cli schedule: --now takes"},
        {{"schedule", "--now", "2025-01-15 08:00:00"}, 2, "tintora-cli schedule: --now takes"},
        {{"schedule", "--count", "0"}, 2, "tintora-cli schedule: --count takes"},
        {{"schedule", "--count", "-3"}, 2, "tintora-cli schedule: --count takes"},
        {{"schedule", "--file"}, 2, "tintora-cli schedule: --file needs a value"},
        {{"schedule", "extra"}, 2, "tintora-cli schedule: unknown argument 'extra'"},
    };
    for (const auto& c : cases) {
        const auto run = runCli(c.args);
        EXPECT_EQ(run.exitStatus, c.exitStatus) << c.args.back();
        // rfind with start position 0 returns 0 only when err begins with errStart, so just the
        // opening of each message is pinned.
        EXPECT_EQ(run.err.rfind(c.errStart, 0), 0u) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

} // namespace
} // namespace tintora
