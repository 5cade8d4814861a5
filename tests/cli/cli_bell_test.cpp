// SPDX-License-Identifier: GPL-3.0-or-later
// tintora-cli bell: the wizard's checks and messages, every kind of bell, edits and switches.
#include "cli_bell_fixture.h"
#include "editors/bell_refusal_cases.h"

#include <sstream>

namespace tintora::test {
namespace {

using BellCommands = BellFileFolder;

// first is taken by value so the caller's list is left alone. The result keeps the order, e.g.
// joined({"a"}, {"b", "c"}) gives {"a", "b", "c"}.
std::vector<std::string> joined(std::vector<std::string> first,
                                const std::vector<std::string>& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

// The fields of a `bell list` line.
std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> parts;
    std::stringstream in(line);
    // getline drops each tab. An empty field between two tabs stays as "", so "a\t\tb" gives three
    // parts. A trailing tab adds no part, because the last getline reads nothing and fails.
    for (std::string part; std::getline(in, part, '\t');) {
        parts.push_back(part);
    }
    return parts;
}

// The WHEN field of a `bell list` line as arguments, "" standing for an empty one.
std::vector<std::string> words(const std::string& when) {
    std::vector<std::string> parts;
    std::stringstream in(when);
    for (std::string word; in >> word;) {
        // Whitespace splits the words, so a quoted pair is the only way an empty value can survive
        // the round trip. For example, `X ""` gives {"X", ""}.
        parts.push_back(word == "\"\"" ? "" : word);
    }
    return parts;
}

// The same faults as the wizard's flow test, through the command: the same message, exit 1, and
// the file as it was to the byte. Each valid bell they spoil passes, and --dry-run leaves the file.
TEST_F(BellCommands, RefusesWhatTheWizardRefusesWithItsMessageAndLeavesTheFile) {
    // Taken once, before any run, so the last check covers both the dry runs and every refusal.
    const std::string before = bytesOf(bellFile());
    for (const AlTypes kind : AllKinds) {
        // For each kind, a dry run of its valid options must succeed. It must print a line that
        // has Assembly as a whole tab-separated field, and end with the dry-run notice.
        const CliRun run = cli(joined({"bell", "add", "--dry-run"}, validOptions(kind)));
        EXPECT_EQ(run.exitStatus, 0) << static_cast<int>(kind) << run.err;
        EXPECT_NE(run.out.find("\tAssembly\t"), std::string::npos) << run.out;
        EXPECT_TRUE(run.out.ends_with("\nDry run: nothing was written.\n")) << run.out;
    }
    for (const BellRefusal& c : bellRefusals()) {
        // Only refusals that come with command-line options can be given to the command; the
        // others are skipped.
        if (!c.options) {
            continue;
        }
        // The spoiling options are appended after the kind's valid ones. Each refusal must exit 1,
        // print its wizard message on stderr only, and leave stdout empty.
        const CliRun run = cli(joined(joined({"bell", "add"}, validOptions(c.kind)), *c.options));
        EXPECT_EQ(run.exitStatus, 1) << c.what;
        EXPECT_EQ(run.err, "tintora-cli bell add: " + c.message + "\n") << c.what;
        EXPECT_EQ(run.out, "") << c.what;
    }
    EXPECT_EQ(bytesOf(bellFile()), before);
}

// A past day on the dates page is refused as "Add Date" refuses it.
TEST_F(BellCommands, RefusesAPastDateAsTheDatesPageDoes) {
    const std::string before = bytesOf(bellFile());
    const CliRun run = cli(joined(joined({"bell", "add"}, validOptions(AlTypes::Select)),
                                  {"--dates", "2026-05-03,2026-04-30"}));
    // This is a refusal by the wizard's checks, so it exits 1 and prints no usage, unlike a
    // malformed argument.
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.err, "tintora-cli bell add: Warning: Selected date is before the present date\n");
    EXPECT_EQ(bytesOf(bellFile()), before);
}

// What `bell list` prints of a bell of every kind and choice the wizard offers, given back to
// `bell add`, makes the same bell.
TEST_F(BellCommands, EveryKindOfBellListedIsAddedBackAsTheSameRecord) {
    // One sample bell per kind first. Four variants follow for the choices that the samples leave
    // out: a bell with a fresh TimeRec, monthly by weekdays of given weeks, monthly on the last
    // day, and weekly every 2 weeks.
    std::vector<AlRec> originals;
    for (const AlTypes kind : AllKinds) {
        originals.push_back(sampleBell(kind));
    }
    originals.back().tm.AlEndType = AlarmRepTypes::Forever; // the annual sample rings once
    AlRec once = sampleBell(AlTypes::Daily);
    once.alname = "Once";
    once.tm = TimeRec{};
    once.tm.AlTime = encodeTime(7, 5, 9);
    once.tm.AlStartDate = encodeDate(2026, 6, 2);
    AlRec byWeek = sampleBell(AlTypes::Monthly);
    byWeek.alname = "By week";
    byWeek.tm.AlMonthType = MonthTypes::MWeekDays;
    byWeek.tm.AlMonthDayNum = 0;
    byWeek.tm.AlMonthDays = {};
    byWeek.tm.AlMWeekDayNum = 2;
    byWeek.tm.AlMWeekDays = {0, 3, 5};
    byWeek.tm.AlMWeekDWNum = 2;
    byWeek.tm.AlMWeekDW = {0, 1, 5};
    AlRec last = sampleBell(AlTypes::Monthly);
    last.alname = "Last";
    last.tm = TimeRec{};
    last.tm.AlType = AlTypes::Monthly;
    last.tm.AlTime = encodeTime(9, 0, 0);
    last.tm.AlStartDate = encodeDate(2026, 6, 1);
    last.tm.AlEndType = AlarmRepTypes::Forever;
    last.tm.AlMonthType = MonthTypes::Last;
    AlRec biWeekly = sampleBell(AlTypes::Weekly);
    biWeekly.alname = "Bi-weekly";
    biWeekly.tm.AlXWeeks = 2;
    for (const AlRec& bell : {once, byWeek, last, biWeekly}) {
        originals.push_back(bell);
    }
    BellTables tables;
    tables.AlarmCount = static_cast<std::int32_t>(originals.size());
    // Alarms[0] is an empty slot, so that bell n sits at index n, matching the numbers `bell list`
    // prints from 1. AlarmCount counts only the real bells.
    tables.Alarms.push_back({});
    tables.Alarms.insert(tables.Alarms.end(), originals.begin(), originals.end());
    writeBells(tables);
    // Read back once, so each copy is compared with the record as the file stores it, not with the
    // in-memory original.
    const BellTables stored = bells();

    const CliRun listed = cli({"bell", "list"});
    ASSERT_EQ(listed.exitStatus, 0) << listed.err;
    std::stringstream lines(listed.out);
    std::size_t n = 0;
    // Each line has six tab fields: number, on/off, name, WHEN, sound and repeat. Line n must show
    // number n + 1 and the nth original's name.
    for (std::string line; std::getline(lines, line); ++n) {
        const std::vector<std::string> f = fields(line);
        ASSERT_EQ(f.size(), 6u) << line;
        ASSERT_LT(n, originals.size());
        EXPECT_EQ(f[0], std::to_string(n + 1));
        EXPECT_EQ(f[2], originals[n].alname);
        // Each listed bell is re-added under "Copy " plus its name, with its listed sound, repeat
        // and WHEN words. --now is fixed so the outcome does not depend on the real clock.
        const CliRun added = cli(joined({"bell", "add", "--name", "Copy " + f[2], "--sound", f[4],
                                         "--repeat", f[5], "--now", "2026-03-01T00:00:00"},
                                        words(f[3])));
        ASSERT_EQ(added.exitStatus, 0) << line << "\n" << added.err;
        const BellTables after = bells();
        // The copy is appended last, at index AlarmCount. Its name is set back to the original's
        // so that the rest of the record can be compared whole with Alarms[n + 1].
        AlRec copy = after.Alarms[static_cast<std::size_t>(after.AlarmCount)];
        copy.alname = originals[n].alname;
        EXPECT_EQ(copy, stored.Alarms[n + 1]) << line;
    }
    // Fails if `bell list` printed fewer lines than there are bells.
    EXPECT_EQ(n, originals.size());
}

// As the wizard's Edit: only what is given changes, the bell keeps its place and whether it is
// on, and neither a past start nor another bell's name is refused.
TEST_F(BellCommands, EditChangesWhatItIsGivenAsTheWizardsEditDoes) {
    const BellTables before = bells();
    // Weekly is switched off first, so that the edit's result can show that the off state is kept.
    ASSERT_EQ(cli({"bell", "off", "Weekly"}).exitStatus, 0);
    const CliRun run =
        cli({"bell", "edit", "Weekly", "--days", "fri", "--start", "2020-01-06T10:15:00", "--name",
             "Daily", "--until", "2027-01-01T00:00:00"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    // The printed line keeps number 2 and "off" and shows the new name and start. It still carries
    // the sample's --every 5 and sound, which the edit did not touch.
    EXPECT_EQ(run.out, "2\toff\tDaily\t--start 2020-01-06T10:15:00 --recur weekly --days fri "
                       "--every 5 --until 2027-01-01T00:00:00\t" +
                           existingSound() + "\tonce\n");

    // The expected record starts from the stored bell and changes only what the options gave. The
    // --until time of 00:00:00 is stored as AlEndTime 0.
    AlRec expected = before.Alarms[2];
    expected.alname = "Daily";
    expected.enabled = false;
    expected.tm.AlStartDate = encodeDate(2020, 1, 6);
    expected.tm.AlTime = encodeTime(10, 15, 0);
    expected.tm.AlWeekdayNum = 1;
    expected.tm.AlWeekDays = {0, 6};
    expected.tm.AlEndType = AlarmRepTypes::SDate;
    expected.tm.AlEndDate = encodeDate(2027, 1, 1);
    expected.tm.AlEndTime = 0;
    const BellTables after = bells();
    // The edit replaced bell 2 in place. No bell was added, and bell 1 is untouched.
    ASSERT_EQ(after.AlarmCount, 2);
    EXPECT_EQ(after.Alarms[2], expected);
    EXPECT_EQ(after.Alarms[1], before.Alarms[1]);

    // The wizard's checks that hold for an edit still hold.
    const std::string bytes = bytesOf(bellFile());
    // --every 366 passes the parser but fails the wizard's repeat limit, so the exit is 1.
    // --forever with --recur once is rejected as usage, exit 2, even on a dry run.
    const CliRun refused = cli({"bell", "edit", "1", "--every", "366"});
    EXPECT_EQ(refused.exitStatus, 1);
    EXPECT_EQ(refused.err,
              "tintora-cli bell edit: Repeat value is greater than maximum allowed value\n");
    EXPECT_EQ(cli({"bell", "edit", "1", "--forever", "--recur", "once", "--dry-run"}).exitStatus,
              2);
    // Neither refusal wrote anything to the file.
    EXPECT_EQ(bytesOf(bellFile()), bytes);
}

TEST_F(BellCommands, OnOffAndRemoveFindTheBellByNameOrNumber) {
    const std::string before = bytesOf(bellFile());
    // The dry run prints the bell as it would be (off) and writes nothing.
    const CliRun dry = cli({"bell", "off", "2", "--dry-run"});
    EXPECT_EQ(dry.exitStatus, 0);
    EXPECT_TRUE(dry.out.starts_with("2\toff\tWeekly\t")) << dry.out;
    EXPECT_EQ(bytesOf(bellFile()), before);

    // The same bell is found once by name and once by number 1.
    EXPECT_EQ(cli({"bell", "off", "Daily"}).exitStatus, 0);
    EXPECT_FALSE(bells().Alarms[1].enabled);
    EXPECT_EQ(cli({"bell", "on", "1"}).exitStatus, 0);
    EXPECT_TRUE(bells().Alarms[1].enabled);

    // A name before a number; two bells of one name are told apart by number only.
    AlRec two = sampleBell(AlTypes::Daily);
    two.alname = "2";
    // Four bells: Daily, Weekly, a bell named "2", and a second Daily.
    writeBells(tablesWithBells({sampleBell(AlTypes::Daily), sampleBell(AlTypes::Weekly), two,
                                sampleBell(AlTypes::Daily)}));
    const struct {
        std::vector<std::string> args;
        int exitStatus;
        std::string err;
    } cases[] = {
        {{"bell", "remove", "Daily"},
         1,
         "tintora-cli bell remove: 2 bells are named 'Daily' (numbers 1, 4); name one by its "
         "number\n"},
        {{"bell", "off", "Nobody"}, 1, "tintora-cli bell off: no bell is named 'Nobody'\n"},
        {{"bell", "on", "5"}, 1, "tintora-cli bell on: no bell is named '5'\n"},
        {{"bell", "remove", "2"}, 0, ""},
        {{"bell", "remove", "3"}, 0, ""},
    };
    // The cases run in order and later ones depend on earlier removals. "remove 2" takes the bell
    // named "2", since a name is matched before a number, which leaves Daily, Weekly, Daily.
    // "remove 3" then takes the second Daily by number. "on 5" finds neither a name nor a number
    // among four bells.
    for (const auto& c : cases) {
        const CliRun run = cli(c.args);
        EXPECT_EQ(run.exitStatus, c.exitStatus) << c.args[2];
        EXPECT_EQ(run.err, c.err) << c.args[2];
    }
    const BellTables after = bells();
    // Only the first Daily and Weekly remain, in their places.
    ASSERT_EQ(after.AlarmCount, 2);
    EXPECT_EQ(after.Alarms[1].alname, "Daily");
    EXPECT_EQ(after.Alarms[2].alname, "Weekly");
}

TEST_F(BellCommands, UsageErrorsExitTwoWithTheProblemAndChangeNothing) {
    const std::string before = bytesOf(bellFile());
    // The valid Daily options serve as the base that most cases spoil with one extra or wrong
    // option.
    const std::vector<std::string> add = joined({"bell", "add"}, validOptions(AlTypes::Daily));
    const struct {
        std::vector<std::string> args;
        std::string problem;
    } cases[] = {
        {joined(add, {"--colour", "red"}), "tintora-cli bell add: unknown argument '--colour'"},
        {joined(add, {"--recur", "fortnightly"}),
         "tintora-cli bell add: --recur takes once, minutes, hourly, daily, weekly, monthly, "
         "annually or dates, not 'fortnightly'"},
        {joined(add, {"--days", "mon"}),
         "tintora-cli bell add: --days goes with --recur weekly or monthly"},
        {joined(add, {"--recur", "once", "--until", "2027-01-01T00:00:00"}),
         "tintora-cli bell add: --until goes with a bell that repeats (--recur KIND)"},
        {joined(add, {"--start", "2026-05-01 13:00"}),
         "tintora-cli bell add: --start takes a local date and time as YYYY-MM-DDTHH:MM:SS, not "
         "'2026-05-01 13:00'"},
        {joined(add, {"--recur", "weekly", "--days", "mon,funday"}),
         "tintora-cli bell add: --days of a weekly bell takes weekdays (mon,fri), not "
         "'mon,funday'"},
        {joined(add, {"--recur", "monthly", "--weeks", "5"}),
         "tintora-cli bell add: --weeks takes weeks of the month (1,2,3,4,last), not '5'"},
        {joined(add, {"--recur", "dates", "--dates", "3/5/2026"}),
         "tintora-cli bell add: --dates takes dates as YYYY-MM-DD, not '3/5/2026'"},
        {{"bell", "add", "--name", "X", "--sound", existingSound()},
         "tintora-cli bell add: when does it first ring? (--start YYYY-MM-DDTHH:MM:SS)"},
        {{"bell", "edit", "--every", "2"}, "tintora-cli bell edit: which bell? (NAME or NUMBER)"},
        {{"bell", "remove", "Daily", "Weekly"},
         "tintora-cli bell remove: unknown argument 'Weekly'"},
        {{"bell", "rename"}, "tintora-cli bell: unknown command 'rename'"},
    };
    // Each case must exit 2, and stderr must begin with the problem, a newline and the usage.
    for (const auto& c : cases) {
        const CliRun run = cli(c.args);
        EXPECT_EQ(run.exitStatus, 2) << c.problem;
        EXPECT_TRUE(run.err.starts_with(c.problem + "\nUsage:")) << run.err;
    }
    for (const char* command : {"list", "add", "edit", "remove", "on", "off"}) {
        // Run directly, without --file, because help needs no bell file. Each subcommand's help
        // exits 0 and prints its usage on stdout.
        const CliRun help = runCli({"bell", command, "--help"});
        EXPECT_EQ(help.exitStatus, 0) << command;
        EXPECT_TRUE(help.out.starts_with("Usage: tintora-cli bell " + std::string(command)))
            << help.out;
    }
    // None of the usage errors, and none of the help runs, changed the file.
    EXPECT_EQ(bytesOf(bellFile()), before);
}

} // namespace
} // namespace tintora::test
