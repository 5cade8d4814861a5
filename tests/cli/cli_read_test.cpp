// SPDX-License-Identifier: GPL-3.0-or-later
// tintora-cli read: messages on stderr, the tables on stdout as the program writes its file.
#include "cli_process.h"

#include <fstream>
#include <iterator>

namespace tintora {
namespace {

using test::bytesOf;
using test::data;
using test::runCli;

TEST(CliRead, TheExampleFileComesBackByteForByte) {
    const auto run = runCli({"read", data("example.ini")});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, bytesOf(data("example.ini")));
}

// Version 1.0, Windows-1252, LF line ends, a skip marker, a bad weekday entry: the messages
// in order and the file in today's form.
TEST(CliRead, AnOldFileIsReportedAndRewrittenInTheCurrentForm) {
    const auto run = runCli({"read", data("legacy.ini")});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.err, "Error reading weekday string\n"
                       "Error converting date value: 2/30/2020\n");
    EXPECT_EQ(run.out, bytesOf(data("legacy-expected.ini")));
}

TEST(CliRead, FilesThatCannotBeReadPrintNoTables) {
    struct Case {
        std::string path;
        int exitStatus;
        std::string err;
    };
    const Case cases[] = {
        {data("no-such-file.ini"), 254,
         "tintora-cli read: cannot open " + data("no-such-file.ini") + "\n"},
        {data("legacy-expected.ini") + "/", 254,
         "tintora-cli read: Bell file " + data("legacy-expected.ini") +
             "/ cannot be opened: Not a directory\n"},
        {data("not-a-bell-file.ini"), 255, "Error: Invalid alarm file\n"},
    };
    for (const Case& c : cases) {
        const auto run = runCli({"read", c.path});
        EXPECT_EQ(run.exitStatus, c.exitStatus) << c.path;
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
    }
}

} // namespace
} // namespace tintora
