// SPDX-License-Identifier: GPL-3.0-or-later
// tintora-cli status: who rings, the next bell, the last bell and the problems, from the real
// lock file, bell file and log of a program folder.
#include "cli_process.h"
#include "core/clock.h"
#include "runtime/ringer_lock.h"
#include "shell/log_writer.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

namespace tintora {
namespace {

using test::runCli;

const char* const DailyMorning =
    "[Alarm Info]\r\nVersion=1.10\r\nallowWake=1\r\ngExCnt=0\r\nAlarm Count=1\r\n[Alarm 1]\r\n"
    "AlName=Morning\r\nenabled=0\r\nAlType=0\r\nAlTime=08:00:00AM\r\nAlStartDate=1/1/2025\r\n"
    "AlEndType=1\r\nAlXTimes=0\r\nAlEndDate=12/30/1899\r\nAlEndTime=12:00:00AM\r\n"
    "AlWeekdaynum=0\r\nAlWeekdays=\r\nAlMDay=0\r\nAlDayCount=0\r\nAlXMin=0\r\nAlXHours=0\r\n"
    "AlXDays=1\r\nAlXYears=0\r\nAlXWeeks=0\r\nAlMType=0\r\nAlMonthdaynum=0\r\nAlMonthDays=\r\n"
    "AlMWeekdaynum=0\r\nAlMWeekdays=\r\nAlMWeekDWNum=0\r\nAlMWeekDW=\r\n[Alarm Days]\r\n"
    "[Music Settings]\r\nwavfile=/bells/morning.wav\r\nwavtype=0\r\nreptimes=0\r\n";

class CliStatus : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("tintora-status-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "logs");
        ::setenv("TINTORA_APPDIR", dir.c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("TINTORA_APPDIR");
        std::filesystem::remove_all(dir);
    }
    void write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
    }
    std::string bellFile() const { return (dir / "tnfile.ini").string(); }

    std::filesystem::path dir;
};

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
        std::optional<RingerLock> lock;
        if (c.holder) {
            lock.emplace(bellFile(), *c.holder, 4242);
            ASSERT_TRUE(lock->tryAcquire());
        }
        const auto run = runCli({"status"});
        EXPECT_EQ(run.exitStatus, c.exitStatus) << c.line;
        EXPECT_NE(run.out.find(c.line), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("8:00:00AM  Morning\n"), std::string::npos) << run.out;
        EXPECT_EQ(run.err, "");
    }
}

TEST_F(CliStatus, ReportsTheLastBellThatFailedAndTheRecentProblems) {
    write("tnfile.ini", DailyMorning);
    const SystemClock clock;
    const std::int64_t now = toMillis(clock.now());
    const auto ago = [now](std::int64_t minutes) { return fromMillis(now - minutes * 60'000); };
    write("logs/" + logFileName(toMillis(clock.utcNow())),
          "\xEF\xBB\xBF" +
              formatLogLine(ago(50 * 60), "Error updating system time: too old to count") +
              formatLogLine(ago(30), "Playing scheduled event - Sound File: /bells/morning.wav") +
              formatLogLine(ago(30), "Unable to find sound file: /bells/morning.wav") +
              formatLogLine(ago(10), "Error updating system time: Host not found"));

    const auto run = runCli({"status"});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_NE(run.out.find("  /bells/morning.wav  did not sound: Unable to find sound file: "
                           "/bells/morning.wav\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("Sound and clock problems in the last 24 hours:\n"), std::string::npos);
    EXPECT_NE(run.out.find("  Unable to find sound file: /bells/morning.wav\n"), std::string::npos);
    EXPECT_NE(run.out.find("  Error updating system time: Host not found\n"), std::string::npos);
    EXPECT_EQ(run.out.find("too old to count"), std::string::npos) << run.out;
}

TEST_F(CliStatus, AMissingBellFileAndAnEmptyLogAreSaidPlainly) {
    const auto run = runCli({"status"});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_NE(run.out.find("Next bell: unknown: cannot open " + bellFile() + "\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("Last bell: none in the log\n"), std::string::npos);
    EXPECT_NE(run.out.find("in the last 24 hours: none\n"), std::string::npos);
}

} // namespace
} // namespace tintora
