// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the log back: the last bell, whether it sounded, and the problems of the last day.
#include "core/schedule_test_support.h"
#include "shell/log_review.h"
#include "shell/log_writer.h"
#include "shell_fixture.h"

#include <gtest/gtest.h>

namespace tintora {
namespace {

using test::TempFolder;
using test::writeFile;

// A moment on day `d` of January 2025.
TDateTime at(int d, int h, int mi = 0, int s = 0) {
    return encodeDate(2025, 1, d) + encodeTime(h, mi, s, 0);
}

// One log file named after `created`, holding the given entries.
void logFile(const TempFolder& dir, TDateTime created,
             const std::vector<std::pair<TDateTime, std::string>>& lines) {
    // Each file starts with the UTF-8 byte order mark and holds lines formatted the writer's way.
    // It sits under logs/ with the name the writer would give a file created at `created`.
    std::string text = "\xEF\xBB\xBF";
    for (const auto& [moment, line] : lines) {
        text += formatLogLine(moment, line);
    }
    writeFile(dir / ("logs/" + logFileName(toMillis(created))), text);
}

// A line starting with this text marks a bell starting to play; the rest of the line is its sound
// file.
const std::string Playing = "Playing scheduled event - Sound File: ";
const std::string Start = "----------------------Starting New Instance----------------------";

// One bell every day at `hour` from 1 January 2025, playing `sound`.
BellTables dailyAt(int hour, const std::string& name, const std::string& sound) {
    // The test expects the review to report this bell's name for the last played sound, which is
    // the sound given here.
    AlRec bell = test::daily(1, at(1, 0), encodeTime(hour, 0, 0, 0));
    bell.alname = name;
    bell.mu.wavfile = sound;
    return test::tablesWith({bell});
}

// The review starts from noon on 14 January, so the 10 January file and the early line on the 14th
// add nothing. Problems come out in time order across both files of the 15th: 7:56 from the second
// file comes before 8:00:01 from the first.
TEST(LogReviewTest, TheLastBellItsFailureAndTheProblemsOfTheLastDay) {
    TempFolder dir;
    logFile(dir, at(10, 7),
            {{at(10, 7, 0, 1), Playing + "/old.wav"},
             {at(10, 7, 0, 2), "Error updating system time: too old"}});
    logFile(dir, at(14, 6),
            {{at(14, 6), Start},
             {at(14, 6, 30), "Unable to find sound device: Gone"}, // 30 h before: left out
             {at(14, 20), "No time server selected"},
             {at(14, 20, 30), "System time not updated: the server's time is too far off."},
             {at(14, 21), "Missed scheduled event - Assembly: over six at once"}});
    // Two processes write their own files on the same day; their lines interleave in time.
    logFile(dir, at(15, 7),
            {{at(15, 7, 55), Playing + "/bells/first.wav"},
             {at(15, 8, 0, 0), Playing + "/bells/missing.wav"},
             {at(15, 8, 0, 1), "Unable to find sound file: /bells/missing.wav"}});
    logFile(dir, at(15, 7, 0, 1),
            {{at(15, 7, 56), "Error updating system time: Host not found"},
             {at(15, 8, 30), "Exiting Tintora"}});

    const LogReview review =
        reviewLog(dir / "logs", at(14, 12), dailyAt(8, "Assembly", "/bells/missing.wav"));
    // The last bell is the 8:00 Playing line of the 15th, and its failure is the missing-file line
    // one second later. Exiting and Playing lines are not counted as problems.
    ASSERT_TRUE(review.lastBell);
    EXPECT_EQ(review.lastBell->name, "Assembly");
    EXPECT_EQ(review.lastBell->soundFile, "/bells/missing.wav");
    EXPECT_EQ(review.lastBell->start.stamp, "2025-01-15 08:00:00.000");
    ASSERT_TRUE(review.lastBell->failure);
    EXPECT_EQ(review.lastBell->failure->text, "Unable to find sound file: /bells/missing.wav");
    std::vector<std::string> problems;
    for (const LoggedEntry& entry : review.problems) {
        problems.push_back(entry.text);
    }
    EXPECT_EQ(problems,
              (std::vector<std::string>{"No time server selected",
                                        "System time not updated: the server's time is too far "
                                        "off.",
                                        "Missed scheduled event - Assembly: over six at once",
                                        "Error updating system time: Host not found",
                                        "Unable to find sound file: /bells/missing.wav"}));
}

TEST(LogReviewTest, ABellFollowedByANewRunCountsAsSoundedAndOldFilesAreSearchedForIt) {
    TempFolder dir;
    // A new run starts five seconds after the 8:00 bell, so that bell counts as sounded. The later
    // error names another file and is not its failure.
    logFile(dir, at(3, 7),
            {{at(3, 8), Playing + "/bells/a.wav"},
             {at(3, 8, 0, 5), Start},
             {at(3, 8, 0, 6), "Unable to find sound file: /bells/other.wav"}});
    // The newest file holds only a start line, so the last bell has to be found in the older file.
    logFile(dir, at(15, 7), {{at(15, 7), Start}});

    const BellTables tables = dailyAt(8, "Morning", "/bells/a.wav");
    const LogReview review = reviewLog(dir / "logs", at(14, 12), tables);
    ASSERT_TRUE(review.lastBell);
    EXPECT_EQ(review.lastBell->start.text, Playing + "/bells/a.wav");
    EXPECT_FALSE(review.lastBell->failure);
    // Every entry lies before the review's start, so there are no problems. A folder that does not
    // exist gives no last bell.
    EXPECT_TRUE(review.problems.empty());
    EXPECT_FALSE(reviewLog(dir / "nothing-here", at(14, 12), tables).lastBell);
}

TEST(LogReviewTest, OnlyWellFormedLinesAreRead) {
    // A leading byte order mark and a trailing CR LF are accepted. The 250 after the dot are
    // milliseconds, added to the moment.
    const auto entry = parseLogLine("\xEF\xBB\xBF[2025-01-15 08:00:00.250] Message: Hello\r\n");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->text, "Hello");
    EXPECT_EQ(toMillis(entry->moment), toMillis(at(15, 8)) + 250);
    // Rejected here are empty text, no timestamp, a level other than Message, month 13, a time
    // without milliseconds, and round brackets instead of square ones.
    for (const char* bad :
         {"", "Hello", "[2025-01-15 08:00:00.250] Warning: Hello",
          "[2025-13-15 08:00:00.250] Message: month 13", "[2025-01-15 08:00:00] Message: no ms",
          "(2025-01-15 08:00:00.250) Message: brackets"}) {
        EXPECT_FALSE(parseLogLine(bad)) << bad;
    }
}

} // namespace
} // namespace tintora
