// SPDX-License-Identifier: GPL-3.0-or-later
// Every subcommand's arguments go through one parser: the same messages, usage and exit status.
#include "cli_process.h"

namespace tintora {
namespace {

using test::runCli;

// The line "Usage: tintora-cli ..." that `COMMAND --help` starts with.
std::string helpUsage(const std::string& command) {
    // Asks the command for its help, which must exit 0, so that the expected usage text is
    // whatever the help really prints rather than a copy kept in the test.
    const auto help = runCli({command, "--help"});
    EXPECT_EQ(help.exitStatus, 0) << command;
    // Keeps the first line with its newline. If the help has no newline, find gives npos, and npos
    // + 1 wraps to 0, so the result is an empty string.
    return help.out.substr(0, help.out.find('\n') + 1);
}

TEST(CliArguments, WrongArgumentsNameTheCommandAndShowItsUsage) {
    const struct {
        std::vector<std::string> args;
        const char* problem;
    } cases[] = {
        {{"read"}, "which bell file? (PATH)"},
        {{"read", "a.ini", "b.ini"}, "unknown argument 'b.ini'"},
        {{"schedule", "--bogus"}, "unknown argument '--bogus'"},
        {{"schedule", "--why"}, "--why needs a value"},
        {{"devices", "extra"}, "unknown argument 'extra'"},
        {{"play"}, "which sound file? (FILE)"},
        {{"play", "x.wav", "--repeat", "soon"},
         "--repeat takes a whole number from 0 to 999999999, not 'soon'"},
        {{"play", "x.wav", "--device"}, "--device needs a value"},
        {{"status", "--file"}, "--file needs a value"},
        {{"import-holidays", "-x", "a.ics"}, "unknown argument '-x'"},
        {{"export-ics", "--now", "tomorrow"},
         "--now takes a local date and time as YYYY-MM-DDTHH:MM:SS, not 'tomorrow'"},
        {{"export-ics", "--now=tomorrow"},
         "--now takes a local date and time as YYYY-MM-DDTHH:MM:SS, not 'tomorrow'"},
        {{"schedule", "--colour=red"}, "unknown argument '--colour'"},
        {{"import-holidays", "a.ics", "--dry-run=yes"}, "--dry-run takes no value"},
        {{"read", "--", "a.ini", "b.ini"}, "unknown argument 'b.ini'"},
    };
    // Each case must exit 2 and print nothing on stdout. Its stderr must be the command's name and
    // the problem, followed by the first line of that command's own help, so usage text and help
    // cannot drift apart.
    for (const auto& c : cases) {
        const std::string& command = c.args.front();
        const auto run = runCli(c.args);
        EXPECT_EQ(run.exitStatus, 2) << c.problem;
        EXPECT_EQ(run.out, "") << c.problem;
        EXPECT_EQ(run.err, "tintora-cli " + command + ": " + c.problem + "\n" + helpUsage(command));
    }
}

// A long option's value may follow '=', and "--" lets an operand start with '-'.
TEST(CliArguments, TakeValuesAfterAnEqualsSignAndOperandsAfterTwoDashes) {
    // The same schedule is asked for twice, once with each value as a separate word and once after
    // '='. The two runs must agree.
    const std::string file = test::data("example.ini");
    const auto spaced = runCli({"schedule", "--file", file, "--now", "2019-12-20T08:00:00"});
    const auto joined = runCli({"schedule", "--file=" + file, "--now=2019-12-20T08:00:00"});
    EXPECT_EQ(spaced.exitStatus, 0) << spaced.err;
    // Without this check, two empty outputs would compare equal and the '=' form would pass
    // without being exercised.
    EXPECT_NE(spaced.out, "");
    EXPECT_EQ(joined.out, spaced.out);
    EXPECT_EQ(joined.exitStatus, 0);

    // After "--", "-missing.ini" is taken as a path, not an option. That is why the failure is a
    // file that cannot be opened (exit 254) and not a usage error (exit 2).
    const auto dashed = runCli({"read", "--", "-missing.ini"});
    EXPECT_EQ(dashed.exitStatus, 254);
    EXPECT_EQ(dashed.err, "tintora-cli read: cannot open -missing.ini\n");
}

} // namespace
} // namespace tintora
