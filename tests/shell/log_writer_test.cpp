// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the log writer: file names, rotation by UTC day and size, pruning, lost entries
#include "shell/log_writer.h"
#include "shell_fixture.h"
#include "support/fake_clock.h"
#include "support/recording_messages.h"

#include <gtest/gtest.h>

namespace tintora {
namespace {

using test::exists;
using test::FakeClock;
using test::readFile;
using test::TempFolder;
using test::writeFile;

// The UTF-8 byte order mark that each new log file begins with.
const std::string Bom = "\xEF\xBB\xBF";
const std::string StartLine = "----------------------Starting New Instance----------------------";

TDateTime at(int y, int mo, int d, int h, int mi, int s, int ms = 0) {
    return encodeDate(y, mo, d) + encodeTime(h, mi, s, ms);
}

// Milliseconds, the unit logFileName takes.
std::int64_t millis(TDateTime t) {
    return toMillis(t);
}

// Local time two hours ahead of UTC, so the tests tell the two apart.
void setBoth(FakeClock& clock, TDateTime utc) {
    // TDateTime counts days, so 2.0 / 24 is two hours. For example, UTC 23:14 on the 12th reads as
    // 01:14 on the 13th locally.
    clock.setUtc(utc);
    clock.setLocal(utc + 2.0 / 24);
}

TEST(LogNames, FileNamesAndWhatCountsAsALogFile) {
    // The name uses the UTC time to the second; the 999 milliseconds are dropped.
    EXPECT_EQ(logFileName(millis(at(2026, 1, 2, 3, 4, 5, 999))), "log-2026-01-02-03-04-05.txt");
    // A log name is lowercase log- followed by two-digit fields of a real date and time, then any
    // run of a, then exactly .txt. 2024-02-29 passes as a leap day.
    const struct {
        const char* name;
        bool isLog;
    } cases[] = {
        {"log-2026-12-12-23-59-59.txt", true},
        {"log-2026-12-12-23-59-59aaa.txt", true},
        {"log-2024-02-29-00-00-00.txt", true},
        {"log-2026-02-29-00-00-00.txt", false}, // no such day
        {"log-2026-13-01-00-00-00.txt", false},
        {"log-2026-12-12-24-00-00.txt", false},
        {"log-2026-12-12-23-60-00.txt", false},
        {"log-2026-12-12-23-59-59b.txt", false},
        {"log-2026-12-12-23-59-59.txt.bak", false},
        {"log-2026-12-12-23-59-59.TXT", false},
        {"Log-2026-12-12-23-59-59.txt", false},
        {"log-2026-12-12_23-59-59.txt", false},
        {"log-2026-1-12-23-59-59.txt", false},
        {"log.txt", false},
        {"notes.txt", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isLogFileName(c.name), c.isLog) << c.name;
    }
    // logFileDay gives the day number of the name's date and ignores the time and the suffix.
    EXPECT_EQ(logFileDay("log-2026-12-12-23-59-59a.txt"),
              static_cast<std::int64_t>(encodeDate(2026, 12, 12)));
}

TEST(LogWriter, FirstStartCreatesTheFolderAndAFileWithBom) {
    TempFolder dir;
    FakeClock clock;
    setBoth(clock, at(2026, 12, 12, 23, 14, 5, 7));
    // logFolder appends logs to the program folder, which is given with a trailing slash.
    const std::string folder = logFolder(dir.path() + "/");
    EXPECT_EQ(folder, dir / "logs");
    {
        LogWriter log(folder, clock);
        log.StartLogging();
        log.LogVersion();
        log.WriteLog("Playing scheduled event - Sound File: /s/b\xC3\xA9ll.wav");
        log.StopLogging();
    }
    // The file is named by UTC time, while each line carries local time. StartLogging writes one
    // line, LogVersion two and StopLogging two; every line ends with CR LF, and its text bytes are
    // written unchanged.
    EXPECT_EQ(readFile(folder + "/log-2026-12-12-23-14-05.txt"),
              Bom + "[2026-12-13 01:14:05.007] Message: " + StartLine + "\r\n" +
                  "[2026-12-13 01:14:05.007] Message: Tintora Version: Version 2.00\r\n"
                  "[2026-12-13 01:14:05.007] Message: Build Number: 2a\r\n"
                  "[2026-12-13 01:14:05.007] Message: Playing scheduled event - Sound File: "
                  "/s/b\xC3\xA9ll.wav\r\n"
                  "[2026-12-13 01:14:05.007] Message: Exiting Tintora\r\n"
                  "[2026-12-13 01:14:05.007] Message: Tintora logging shutting down\r\n");
    EXPECT_EQ(listLogFiles(folder).size(), 1u);
}

TEST(LogWriter, RestartAppendsOnTheSameUtcDayAndRotatesOnTheNext) {
    TempFolder dir;
    FakeClock clock;
    // Each call builds a new writer, like a fresh start of the program, and returns the file it
    // wrote to.
    const auto run = [&](TDateTime utc, const std::string& text) {
        setBoth(clock, utc);
        LogWriter log(dir.path(), clock);
        log.StartLogging();
        log.WriteLog(text);
        return log.currentFile();
    };
    const std::string first = run(at(2026, 12, 12, 0, 0, 1), "one");
    // Local time is already the next day here; only the UTC day counts.
    const std::string second = run(at(2026, 12, 12, 23, 59, 59), "two");
    EXPECT_EQ(first, dir / "log-2026-12-12-00-00-01.txt");
    EXPECT_EQ(second, first);
    const std::string text = readFile(first);
    // The byte order mark appears only at the very start, so appending on a restart does not write
    // another one.
    EXPECT_EQ(text.rfind(Bom), 0u);
    EXPECT_EQ(text.find(Bom, 1), std::string::npos);
    // The second run's start line directly follows the first run's entry in the same file.
    EXPECT_NE(text.find("one\r\n[2026-12-13 01:59:59.000] Message: " + StartLine + "\r\n"),
              std::string::npos);

    const std::string third = run(at(2026, 12, 13, 0, 0, 0), "three");
    EXPECT_EQ(third, dir / "log-2026-12-13-00-00-00.txt");
    // A new UTC day gives a new file with its own mark.
    EXPECT_EQ(readFile(third), Bom + "[2026-12-13 02:00:00.000] Message: " + StartLine +
                                   "\r\n[2026-12-13 02:00:00.000] Message: three\r\n");
}

TEST(LogWriter, FirstLineAfterMidnightUtcStartsANewFile) {
    TempFolder dir;
    FakeClock clock;
    setBoth(clock, at(2026, 12, 12, 23, 59, 59, 999));
    LogWriter log(dir.path(), clock);
    log.StartLogging();
    log.WriteLog("before");
    // The clock crosses midnight UTC between two writes of one writer. Rotation happens on the
    // next line, not only at start, and the new file's name drops the milliseconds.
    setBoth(clock, at(2026, 12, 13, 0, 0, 0, 1));
    log.WriteLog("after");
    EXPECT_EQ(listLogFiles(dir.path()), (std::vector<std::string>{"log-2026-12-12-23-59-59.txt",
                                                                  "log-2026-12-13-00-00-00.txt"}));
    // The new file holds this line alone; no start line is repeated.
    EXPECT_EQ(readFile(dir / "log-2026-12-13-00-00-00.txt"),
              Bom + "[2026-12-13 02:00:00.001] Message: after\r\n");
}

TEST(LogWriter, SizeLimitStartsNewFilesAndDropsOverlongLines) {
    TempFolder dir;
    FakeClock clock;
    setBoth(clock, at(2026, 12, 12, 8, 0, 0));
    // Each entry of 10 characters is 47 bytes; with the mark, three fill 144 of 150.
    LogWriter log(dir.path(), clock, 150);
    // There is no StartLogging call, so the first write creates the file. The fourth entry would
    // take the file to 191 bytes, so it starts the second file.
    for (const char* text : {"0123456789", "1123456789", "2123456789", "3123456789"}) {
        log.WriteLog(text);
    }
    // The mark's 3 bytes, 37 of overhead and 111 of text make 151, which is over the limit even in
    // an empty file. The line is dropped and no file is made for it.
    const std::string tooLong(150 - 3 - 37 + 1, 'x'); // one byte more than a new file holds
    log.WriteLog(tooLong);
    // 3 + 37 + 110 is exactly 150, so a line that fills the limit is kept. It does not fit after
    // the 50 bytes already in the second file, so it opens a third.
    const std::string fits(150 - 3 - 37, 'y');
    log.WriteLog(fits);

    // Same second, so the "a" suffixes keep the names apart.
    const auto names = listLogFiles(dir.path());
    ASSERT_EQ(names, (std::vector<std::string>{"log-2026-12-12-08-00-00.txt",
                                               "log-2026-12-12-08-00-00a.txt",
                                               "log-2026-12-12-08-00-00aa.txt"}));
    // 3 + 3 × 47 = 144 bytes.
    EXPECT_EQ(readFile(dir / names[0]).size(), 3u + 3 * 47);
    EXPECT_EQ(readFile(dir / names[1]), Bom + "[2026-12-12 10:00:00.000] Message: 3123456789\r\n");
    EXPECT_EQ(readFile(dir / names[2]).size(), 150u);
    // The dropped line left nothing behind.
    EXPECT_EQ(readFile(dir / names[2]).find('x'), std::string::npos);
}

TEST(LogWriter, TenMegabyteLimitByDefault) {
    TempFolder dir;
    FakeClock clock;
    setBoth(clock, at(2026, 12, 12, 8, 0, 0));
    LogWriter log(dir.path(), clock);
    const std::size_t overhead = 37; // "[...] Message: " and CR LF
    // This entry makes the file DefaultMaxSize − 10 bytes. The next entry needs 47 bytes, so it
    // opens a second file.
    log.WriteLog(std::string(LogWriter::DefaultMaxSize - 3 - overhead - 10, 'a'));
    log.WriteLog("0123456789"); // one entry too many for the file
    // An entry as large as the whole limit cannot fit even in a new file, so it is dropped and
    // only two files exist.
    log.WriteLog(std::string(LogWriter::DefaultMaxSize, 'b'));
    const auto names = listLogFiles(dir.path());
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(std::filesystem::file_size(dir / names[0]),
              static_cast<std::uintmax_t>(LogWriter::DefaultMaxSize - 10));
    EXPECT_EQ(std::filesystem::file_size(dir / names[1]), 3u + overhead + 10);
}

TEST(LogWriter, KeepsTwentyRealLogFilesAndNothingElseIsTouched) {
    TempFolder dir;
    const std::string folder = dir.path();
    std::vector<std::string> old;
    // Twenty-five real files, one per day from 1 to 25 November at noon, each holding just the
    // mark.
    for (int day = 1; day <= 25; ++day) {
        old.push_back(logFileName(millis(at(2026, 11, day, 12, 0, 0))));
        writeFile(dir / old.back(), Bom);
    }
    // Near misses sort after the real files; they must neither be appended to nor deleted.
    const std::vector<std::string> strangers = {"log-2026-02-30-00-00-00.txt",
                                                "log-2026-11-01-12-00-00.txt.bak", "log-zzzz.txt",
                                                "notes.txt", "log-2099-01-01-00-00-00b.txt"};
    for (const auto& name : strangers) {
        writeFile(dir / name, "keep");
    }
    // A folder with a valid log name, older than every file. It is neither listed nor pruned.
    std::filesystem::create_directories(dir / "log-2026-10-01-00-00-00.txt");

    FakeClock clock;
    setBoth(clock, at(2026, 11, 25, 18, 0, 0)); // same day as the newest file
    LogWriter log(folder, clock);
    // Starting on the newest file's UTC day appends to that file. It also prunes the folder to the
    // last twenty files, old[5] to old[24].
    log.StartLogging();
    EXPECT_EQ(log.currentFile(), dir / old.back());
    auto names = listLogFiles(folder);
    EXPECT_EQ(names, std::vector<std::string>(old.begin() + 5, old.end()));

    // The 21st file removes the oldest.
    setBoth(clock, at(2026, 11, 26, 0, 0, 0));
    log.WriteLog("next day");
    names = listLogFiles(folder);
    ASSERT_EQ(names.size(), 20u);
    EXPECT_EQ(names.front(), old[6]);
    EXPECT_EQ(names.back(), "log-2026-11-26-00-00-00.txt");

    for (const auto& name : strangers) {
        EXPECT_EQ(readFile(dir / name), "keep") << name;
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir / "log-2026-10-01-00-00-00.txt"));
}

TEST(LogWriter, UnwritableFolderLosesEntriesSilently) {
    TempFolder dir;
    // A plain file sits where the logs folder should be, so the writer can create neither the
    // folder nor a file in it.
    writeFile(dir / "logs", "a file where the folder should be");
    FakeClock clock;
    setBoth(clock, at(2026, 12, 12, 8, 0, 0));
    LogWriter log(dir / "logs", clock);
    log.StartLogging();
    log.LogVersion();
    log.WriteLog("lost");
    log.StopLogging();
    // No file was opened, and the blocking file keeps its content.
    EXPECT_EQ(log.currentFile(), "");
    EXPECT_EQ(readFile(dir / "logs"), "a file where the folder should be");
}

TEST(LogWriter, FullDiskLosesEntriesWithoutLeavingFiles) {
    TempFolder dir;
    FakeClock clock;
    setBoth(clock, at(2026, 12, 12, 8, 0, 0));
    LogWriter log(dir.path(), clock);
    {
        // The full disk lasts for this scope only. The start line, the two version lines and lost
        // make the four lines counted later.
        test::ScopedFullDisk full;
        log.StartLogging();
        log.LogVersion();
        log.WriteLog("lost");
    }
    // Failed writes leave no empty or partial file behind.
    EXPECT_TRUE(listLogFiles(dir.path()).empty());
    log.WriteLog("kept");
    // The new file begins with the loss count instead of a start line, because the start line was
    // among those lost.
    EXPECT_EQ(readFile(log.currentFile()),
              Bom + "[2026-12-12 10:00:00.000] Message: 4 log lines were lost while the disk was "
                    "full\r\n"
                    "[2026-12-12 10:00:00.000] Message: kept\r\n");
}

// The disk fills in the middle of a line: the part written is taken back, so no line is torn and
// none is glued onto another, and the lines lost are counted once writing works again.
TEST(LogWriter, ALineTheDiskFillsInTheMiddleOfIsTakenBackAndTheLossNoted) {
    TempFolder dir;
    FakeClock clock;
    setBoth(clock, at(2026, 12, 12, 8, 0, 0));
    LogWriter log(dir.path(), clock);
    log.StartLogging();
    // This is the size after the mark and the start line. The disk fills 20 bytes later, partway
    // through the next line.
    const auto before = std::filesystem::file_size(log.currentFile());
    {
        test::ScopedFullDisk full(before + 20);
        log.WriteLog("room for only a part of this line");
        log.WriteLog("no room for this one");
    }
    log.WriteLog("after");

    // Everything past the earlier size is the loss note and after. The partial line was cut back,
    // and both lines written while the disk was full are counted.
    EXPECT_EQ(readFile(log.currentFile()).substr(before),
              "[2026-12-12 10:00:00.000] Message: 2 log lines were lost while the disk was full\r\n"
              "[2026-12-12 10:00:00.000] Message: after\r\n");
}

TEST(EventLog, OpenedForAppendingOrWarnedAbout) {
    TempFolder dir;
    test::RecordingMessages messages;
    EventLogFile created;
    OpenEventLog(created, dir.path() + "/", messages);
    // An absent allog.txt is created empty.
    EXPECT_TRUE(created.isOpen());
    EXPECT_EQ(readFile(dir / "allog.txt"), "");

    writeFile(dir / "allog.txt", "older content");
    EventLogFile existing;
    OpenEventLog(existing, dir.path() + "/", messages);
    EXPECT_TRUE(existing.isOpen());
    // An existing allog.txt is opened without being emptied.
    EXPECT_EQ(readFile(dir / "allog.txt"), "older content");
    EXPECT_TRUE(messages.warnings.empty());

    EventLogFile failing;
    // A folder that does not exist leaves the file closed and gives exactly one warning.
    OpenEventLog(failing, dir / "missing/", messages);
    EXPECT_FALSE(failing.isOpen());
    EXPECT_EQ(messages.warnings, std::vector<std::string>{"Error appending log"});
}

} // namespace
} // namespace tintora
