// SPDX-License-Identifier: GPL-3.0-or-later
// tintora-cli status: who rings, the next bell, the last bell and the problems, from the real
// lock file, bell file and log of a program folder.
#include "cli_process.h"
#include "core/bell_file.h"
#include "core/clock.h"
#include "core/moment_text.h"
#include "core/schedule_test_support.h"
#include "runtime/ringer_lock.h"
#include "shell/log_writer.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sys/stat.h>

namespace tintora {
namespace {

using test::runCli;

// CRLF bell-file text with one bell, Morning at 08:00:00AM. The tests that write it look for its
// "8:00:00AM  Morning" line in the status output.
const char* const DailyMorning =
    "[Alarm Info]\r\nVersion=1.10\r\nallowWake=1\r\ngExCnt=0\r\nAlarm Count=1\r\n[Alarm 1]\r\n"
    "AlName=Morning\r\nenabled=0\r\nAlType=0\r\nAlTime=08:00:00AM\r\nAlStartDate=1/1/2025\r\n"
    "AlEndType=1\r\nAlXTimes=0\r\nAlEndDate=12/30/1899\r\nAlEndTime=12:00:00AM\r\n"
    "AlWeekdaynum=0\r\nAlWeekdays=\r\nAlMDay=0\r\nAlDayCount=0\r\nAlXMin=0\r\nAlXHours=0\r\n"
    "AlXDays=1\r\nAlXYears=0\r\nAlXWeeks=0\r\nAlMType=0\r\nAlMonthdaynum=0\r\nAlMonthDays=\r\n"
    "AlMWeekdaynum=0\r\nAlMWeekdays=\r\nAlMWeekDWNum=0\r\nAlMWeekDW=\r\n[Alarm Days]\r\n"
    "[Music Settings]\r\nwavfile=/bells/morning.wav\r\nwavtype=0\r\nreptimes=0\r\n";

// Log text for a sound being played. The last-bell cases append the sound's path and let status
// decide whether the play was the bell itself or a test.
const std::string Playing = "Playing scheduled event - Sound File: ";

// A program folder of its own, with HOME and the XDG folders inside it.
class CliStatus : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder name carries the process id, so test processes running at the same time each
        // get their own folder.
        dir = std::filesystem::temp_directory_path() /
              ("tintora-status-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "logs");
        ::setenv("TINTORA_APPDIR", dir.c_str(), 1);
        // Each variable's old value, or nullopt when it was unset, is saved before it is pointed
        // inside the folder. HOME and the XDG folders then lead the CLI to this folder rather than
        // the user's own.
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"}) {
            const char* old = std::getenv(name);
            saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            ::setenv(name, (dir / "home").c_str(), 1);
        }
        // XDG_RUNTIME_DIR is moved again, to a run folder of mode 0700 that only the owner can
        // use. The first status test later replaces it with a link to show such a folder being
        // refused.
        std::filesystem::create_directories(dir / "run");
        ::chmod((dir / "run").c_str(), 0700);
        ::setenv("XDG_RUNTIME_DIR", (dir / "run").c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("TINTORA_APPDIR");
        for (const auto& [name, old] : saved) {
            // Variables that were unset before the test are unset again rather than left pointing
            // into the removed folder.
            old ? ::setenv(name, old->c_str(), 1) : ::unsetenv(name);
        }
        std::filesystem::remove_all(dir);
    }
    void write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
    }
    // Today's log file, holding only these lines.
    void writeLog(const std::vector<std::pair<TDateTime, std::string>>& lines) {
        // The whole logs folder is recreated so that each case sees only its own lines, never
        // those of an earlier case.
        std::filesystem::remove_all(dir / "logs");
        std::filesystem::create_directories(dir / "logs");
        // The text starts with the UTF-8 byte order mark, ahead of lines in formatLogLine's own
        // form.
        std::string text = "\xEF\xBB\xBF";
        for (const auto& [moment, line] : lines) {
            text += formatLogLine(moment, line);
        }
        // The file name comes from logFileName for the current UTC moment, so status reads it as
        // today's log.
        write("logs/" + logFileName(toMillis(SystemClock().utcNow())), text);
    }
    std::string bellFile() const { return (dir / "tnfile.ini").string(); }

    std::filesystem::path dir;
    // Name and old value of each variable SetUp changed; nullopt means the variable was unset.
    std::vector<std::pair<const char*, std::optional<std::string>>> saved;
};

// Exit status 1 means no program holds the ringer lock; a service or a window holding it gives 0.
// The bell list is printed in every case.
TEST_F(CliStatus, SaysWhoRingsAndExitsOneOnlyWhenNobodyDoes) {
    write("tnfile.ini", DailyMorning);
    const struct {
        std::optional<RingerRole> holder;
        int exitStatus;
        const char* line;
    } cases[] = {
        {std::nullopt, 1, "Bells rung by: nobody"},
        {RingerRole::Service, 0, "Bells rung by: the background service (pid 4242)\n"},
        {RingerRole::Window, 0, "Bells rung by: a window (pid 4242)\n"},
    };
    for (const auto& c : cases) {
        // The lock object is declared inside the loop, so each case's lock ends before the next
        // case runs.
        std::optional<RingerLock> lock;
        if (c.holder) {
            // The lock is taken on the same bell file status reads, with a made-up pid of 4242
            // that status then reports.
            lock.emplace(bellFile(), *c.holder, 4242);
            ASSERT_TRUE(lock->tryAcquire());
        }
        const auto run = runCli({"status"});
        EXPECT_EQ(run.exitStatus, c.exitStatus) << c.line;
        EXPECT_NE(run.out.find(c.line), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("8:00:00AM  Morning\n"), std::string::npos) << run.out;
        EXPECT_EQ(run.err, "");
    }

    // A runtime folder others could have prepared: no program rings, and status says why.
    std::filesystem::create_directory_symlink(dir / "run", dir / "link");
    ::setenv("XDG_RUNTIME_DIR", (dir / "link").c_str(), 1);
    // A runtime folder reached through a symbolic link is refused even though the target has mode
    // 0700. Status reports the reason and exits 1, as when nobody rings.
    const auto refused = runCli({"status"});
    EXPECT_EQ(refused.exitStatus, 1);
    EXPECT_NE(refused.out.find("Bells rung by: nobody: bells do not ring from any program of this "
                               "user: the folder " +
                               (dir / "link").string() + " cannot be used: it is a link\n"),
              std::string::npos)
        << refused.out;
}

// Three daily bells a few hours back: Assembly and Break share a sound, Lunch has its own.
TEST_F(CliStatus, TheLastBellIsTheScheduleOnesNamedAndNoTestBell) {
    const std::int64_t now = toMillis(SystemClock().now());
    // Three hours back, cut down to a whole minute. For example, a now of 10:17:42.500 gives a
    // base of 7:17:00.000, so every at(seconds) lands on whole seconds after it.
    const std::int64_t base = (now - 3 * 3'600'000) / 60'000 * 60'000;
    const auto at = [base](std::int64_t seconds) { return fromMillis(base + seconds * 1000); };
    const auto daily = [&](const char* name, std::int64_t seconds, const char* sound) {
        // Each bell starts two days before the date of its own moment, so it has already rung
        // today at that time of day.
        AlRec bell = test::daily(1, dateOf(at(seconds)) - 2, timeOf(at(seconds)));
        bell.alname = name;
        bell.mu.wavfile = sound;
        return bell;
    };
    write("tnfile.ini", BellFileText(test::tablesWith({daily("Assembly", 0, "/bells/a.wav"),
                                                       daily("Break", 1800, "/bells/a.wav"),
                                                       daily("Lunch", 3600, "/bells/b.wav")})));
    const auto lastBell = [](TDateTime moment, const std::string& rest) {
        return "Last bell: " + MomentText(moment) + "  " + rest + "\n";
    };

    // The cases show which plays status counts as a bell. A play at a bell's moment counts, and so
    // does a play two minutes after Lunch when Lunch had not sounded yet. A repeat of Break's
    // sound 120 s after Break already played is a test. So is a play 600 s from any bell, or a
    // sound no bell uses. Two plays at one moment count once, and a failure line logged at the
    // same moment turns "sounded" into "did not sound".
    const struct {
        const char* name;
        std::vector<std::pair<TDateTime, std::string>> log;
        std::string line;
    } cases[] = {
        {"a test of the same sound just after the bell",
         {{at(0), Playing + "/bells/a.wav"},
          {at(1800), Playing + "/bells/a.wav"},
          {at(1920), Playing + "/bells/a.wav"}},
         lastBell(at(1800), "Break  /bells/a.wav  sounded")},
        {"a test of a bell's sound away from its moments",
         {{at(0), Playing + "/bells/a.wav"}, {at(600), Playing + "/bells/a.wav"}},
         lastBell(at(0), "Assembly  /bells/a.wav  sounded")},
        {"a test of a sound no bell has",
         {{at(1800), Playing + "/bells/a.wav"}, {at(3700), Playing + "/bells/other.wav"}},
         lastBell(at(1800), "Break  /bells/a.wav  sounded")},
        {"only tests", {{at(600), Playing + "/bells/a.wav"}}, "Last bell: none in the log\n"},
        {"a bell rung two minutes late that did not sound",
         {{at(1800), Playing + "/bells/a.wav"},
          {at(3720), Playing + "/bells/b.wav"},
          {at(3720), "Unable to find sound file: /bells/b.wav"}},
         lastBell(at(3720),
                  "Lunch  /bells/b.wav  did not sound: Unable to find sound file: /bells/b.wav")},
        {"a test at the very moment of the bell",
         {{at(0), Playing + "/bells/a.wav"}, {at(0), Playing + "/bells/a.wav"}},
         lastBell(at(0), "Assembly  /bells/a.wav  sounded")},
    };
    for (const auto& c : cases) {
        // Each case replaces the log before status runs, so cases do not see each other's lines.
        writeLog(c.log);
        const auto run = runCli({"status"});
        EXPECT_NE(run.out.find(c.line), std::string::npos) << c.name << "\n" << run.out;
        EXPECT_EQ(run.err, "") << c.name;
    }
}

TEST_F(CliStatus, ListsTheClockAndSoundProblemsOfTheLastDayInTheScheduleFormat) {
    write("tnfile.ini", DailyMorning);
    const std::int64_t now = toMillis(SystemClock().now());
    const auto ago = [now](std::int64_t minutes) { return fromMillis(now - minutes * 60'000); };
    // Only lines from the last 24 hours count, so the 25-hour-old line is dropped. "Retrieving
    // Time From Server..." is not a problem. Indices 1, 3, 4 and 5 remain and are printed in log
    // order.
    const std::vector<std::pair<TDateTime, std::string>> log = {
        {ago(25 * 60), "Error updating system time: too old to count"},
        {ago(50), "System time not updated: the server's time is too far off."},
        {ago(40), "Retrieving Time From Server..."},
        {ago(30), "No time server selected"},
        {ago(20), "Unable to find sound device: Office"},
        {ago(10), "Error updating system time: Host not found"},
    };
    writeLog(log);

    const auto run = runCli({"status"});
    std::string expected = "Sound and clock problems in the last 24 hours:\n";
    // Each problem line is indented two spaces and carries the moment in MomentText form, like the
    // schedule's lines.
    for (std::size_t i : {1, 3, 4, 5}) {
        expected += "  " + MomentText(log[i].first) + "  " + log[i].second + "\n";
    }
    EXPECT_NE(run.out.find(expected), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("too old to count"), std::string::npos) << run.out;
    // The log's own stamps ("2025-01-15 08:00:00") appear nowhere.
    for (const auto& [moment, text] : log) {
        // The log's own stamp is taken from formatLogLine: 19 characters starting after its first
        // character. Status must show the moment only in MomentText form.
        EXPECT_EQ(run.out.find(formatLogLine(moment, "").substr(1, 19)), std::string::npos)
            << run.out;
    }
}

// Only other.ini is written, so the default tnfile.ini is missing. Next and last bell become
// "unknown" with the reason, which is repeated once on stderr, and the problems section still
// prints "none".
TEST_F(CliStatus, UnreadableBellFilesAndBadArgumentsAreSaidPlainly) {
    write("other.ini", DailyMorning);
    const std::string missing = (dir / "none.ini").string();
    const struct {
        std::vector<std::string> args;
        int exitStatus;
        std::string out;
        std::string err;
    } cases[] = {
        {{"status"},
         1,
         "Next bell: unknown: cannot open " + bellFile() + "\nLast bell: unknown: cannot open " +
             bellFile() + "\nSound and clock problems in the last 24 hours: none\n",
         "tintora-cli status: cannot open " + bellFile() + "\n"},
        {{"status", "--file", missing},
         1,
         "Next bell: unknown: cannot open " + missing + "\n",
         "tintora-cli status: cannot open " + missing + "\n"},
        {{"status", "--file", (dir / "other.ini").string()}, 1, "8:00:00AM  Morning\n", ""},
        {{"status", "extra"},
         2,
         "",
         "tintora-cli status: unknown argument 'extra'\nUsage: tintora-cli status [--file PATH]\n"},
    };
    // The other.ini case exits 1 even though the file reads, because no ringer lock is held, as in
    // the first status test.
    for (const auto& c : cases) {
        const auto run = runCli(c.args);
        EXPECT_EQ(run.exitStatus, c.exitStatus) << c.args.back();
        // find checks only that the expected text appears somewhere in stdout, not that it is the
        // whole output.
        EXPECT_NE(run.out.find(c.out), std::string::npos) << run.out;
        EXPECT_EQ(run.err, c.err);
    }
}

} // namespace
} // namespace tintora
