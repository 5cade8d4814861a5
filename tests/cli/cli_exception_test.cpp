// SPDX-License-Identifier: GPL-3.0-or-later
// tintora-cli exception: every kind the exception wizard makes, its refusals, and removing.
#include "cli_bell_fixture.h"

namespace tintora::test {
namespace {

class ExceptionCommands : public BellFileFolder {
protected:
    // Returns the gExList member of whatever bells() gives, by value, so each call yields a copy
    // that later commands cannot change under the test.
    ExList exceptions() const { return bells().gExList; }
};

// Every case goes to "exception add" on the same bell file, so the number leading each expected
// line is its position, 1 to 4. Case 1 shows dates sorted and the repeated 2026-12-25 dropped, and
// the default name "Selected Dates". Case 2 shows --from 10:00 padded to 10:00:00 with a --to of
// 13:00:00 filled in. Case 3 gets --from 11:00:00 when only --to is given. Case 4 shows
// "sat,Sunday" stored as "sun,sat".
TEST_F(ExceptionCommands, AddsEachKindAsTheWizardStoresIt) {
    const struct {
        std::vector<std::string> args;
        std::string line;
    } cases[] = {
        {{"--dates", "2026-12-25,2026-12-24,2026-12-25"},
         "1\tSelected Dates\t--kind dates --dates 2026-12-24,2026-12-25"},
        {{"--name", "Assembly", "--dates", "2026-09-01", "--from", "10:00"},
         "2\tAssembly\t--kind dates --dates 2026-09-01 --from 10:00:00 --to 13:00:00"},
        {{"--kind", "daily", "--to", "12:30:15"},
         "3\tDaily\t--kind daily --from 11:00:00 --to 12:30:15"},
        {{"--kind", "weekly", "--days", "sat,Sunday", "--name", "Weekend"},
         "4\tWeekend\t--kind weekly --days sun,sat"},
    };
    // The cases must run in array order and each must succeed, or the numbers expected by the
    // later cases and by the list below no longer match.
    for (const auto& c : cases) {
        std::vector<std::string> args{"exception", "add"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CliRun run = cli(args);
        // Streaming run.err prints the command's error text only when the exit-status check fails.
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_EQ(run.out, c.line + "\n");
    }
    // The list repeats each line exactly as add printed it, in the order the exceptions were
    // added.
    const CliRun listed = cli({"exception", "list"});
    EXPECT_EQ(listed.out, cases[0].line + "\n" + cases[1].line + "\n" + cases[2].line + "\n" +
                              cases[3].line + "\n");

    // ExEntry is read from index 1 up to ExCnt, so a count of 4 means entries 1 to 4.
    const ExList list = exceptions();
    ASSERT_EQ(list.ExCnt, 4);
    // ExDays carries a 0 ahead of the dates, so the two stored dates make a vector of three.
    EXPECT_EQ(list.ExEntry[1].ExDays,
              (std::vector<TDateTime>{0, encodeDate(2026, 12, 24), encodeDate(2026, 12, 25)}));
    // With no --from or --to an exception of dates covers the whole day (xAll), while case 2's
    // times make it xBetween.
    EXPECT_EQ(list.ExEntry[1].ExSelType, ExSelTypes::xAll);
    EXPECT_EQ(list.ExEntry[2].ExSelType, ExSelTypes::xBetween);
    EXPECT_EQ(list.ExEntry[2].ExTStart, encodeTime(10, 0, 0));
    EXPECT_EQ(list.ExEntry[3].ExType, ExTypes::xDaily);
    EXPECT_EQ(list.ExEntry[3].ExTEnd, encodeTime(12, 30, 15));
    // The weekdays follow the same leading-0 layout: "sun,sat" is stored as 1 and 7.
    EXPECT_EQ(list.ExEntry[4].ExWeekDays, (std::vector<std::int32_t>{0, 1, 7}));
}

// Exit status 1 marks what the wizard itself refuses, and 2 marks an argument that cannot be
// parsed. The daily case gives only --from 14:00, so its refusal comes from the filled-in end
// lying before that start. An explicitly empty --name is refused instead of getting the default
// name, and 2026-02-30 is refused as no real date.
TEST_F(ExceptionCommands, RefusesWhatTheWizardRefusesAndChangesNothing) {
    const std::string before = bytesOf(bellFile());
    const std::string endBeforeStart = "Warning: End time is before start time";
    const struct {
        std::vector<std::string> args;
        int exitStatus;
        std::string err;
    } cases[] = {
        {{}, 1, "Please select at least one date to exclude"},
        {{"--dates", "2026-12-24", "--from", "13:00", "--to", "12:59:59"}, 1, endBeforeStart},
        {{"--kind", "daily", "--from", "14:00"}, 1, endBeforeStart},
        {{"--kind", "weekly"},
         1,
         "Warning: No days of week selected. Please select at least one day of the week."},
        {{"--dates", "2026-12-24", "--name", ""}, 1, "Please enter a name for the exception."},
        {{"--kind", "holiday"}, 2, "--kind takes dates, daily or weekly, not 'holiday'"},
        {{"--kind", "weekly", "--from", "10:00"}, 2, "--from goes with --kind dates or daily"},
        {{"--kind", "daily", "--from", "25:00"},
         2,
         "--from takes a time of day as HH:MM or HH:MM:SS, not '25:00'"},
        {{"--days", "sat"}, 2, "--days goes with --kind weekly"},
        {{"--dates", "2026-02-30"}, 2, "--dates takes dates as YYYY-MM-DD, not '2026-02-30'"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"exception", "add"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CliRun run = cli(args);
        EXPECT_EQ(run.exitStatus, c.exitStatus) << c.err;
        // Only the start of stderr is compared, so text after the first line of the message does
        // not fail the case.
        EXPECT_TRUE(run.err.starts_with("tintora-cli exception add: " + c.err + "\n")) << run.err;
        EXPECT_EQ(run.out, "");
    }
    // The bytes are compared once, after all the cases, so a write by any one of the refused
    // commands would show here.
    EXPECT_EQ(bytesOf(bellFile()), before);
}

// The two date exceptions both get the default name "Selected Dates" and become 1 and 2, while the
// weekly one becomes 3, named "Weekly".
TEST_F(ExceptionCommands, RemovesByNameOrNumberAndADryRunChangesNothing) {
    for (const char* day : {"2026-12-24", "2026-12-31"}) {
        ASSERT_EQ(cli({"exception", "add", "--dates", day}).exitStatus, 0);
    }
    ASSERT_EQ(cli({"exception", "add", "--kind", "weekly", "--days", "sat"}).exitStatus, 0);
    const std::string before = bytesOf(bellFile());

    // A dry-run remove prints the exception it would take away, followed by the dry-run line.
    const CliRun dry = cli({"exception", "remove", "Weekly", "--dry-run"});
    EXPECT_EQ(dry.exitStatus, 0);
    EXPECT_EQ(dry.out, "3\tWeekly\t--kind weekly --days sat\nDry run: nothing was written.\n");
    // A dry-run add is checked here too: the byte comparison below covers both dry runs.
    const CliRun dryAdd = cli({"exception", "add", "--dates", "2027-01-01", "--dry-run"});
    EXPECT_EQ(dryAdd.exitStatus, 0);
    EXPECT_EQ(bytesOf(bellFile()), before);

    // A name shared by several exceptions is refused with exit 1, listing their numbers so that
    // one can be named by its number.
    const CliRun twice = cli({"exception", "remove", "Selected Dates"});
    EXPECT_EQ(twice.exitStatus, 1);
    EXPECT_EQ(twice.err, "tintora-cli exception remove: 2 exceptions are named 'Selected Dates' "
                         "(numbers 1, 2); name one by its number\n");
    EXPECT_EQ(cli({"exception", "remove", "Weekly"}).exitStatus, 0);
    // Removing by number prints the removed exception. The remaining date exception, numbered 2
    // before, is then listed as 1.
    EXPECT_EQ(cli({"exception", "remove", "1"}).out,
              "1\tSelected Dates\t--kind dates --dates 2026-12-24\n");
    EXPECT_EQ(cli({"exception", "list"}).out,
              "1\tSelected Dates\t--kind dates --dates 2026-12-31\n");
}

} // namespace
} // namespace tintora::test
