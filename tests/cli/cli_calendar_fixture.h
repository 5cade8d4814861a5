// SPDX-License-Identifier: GPL-3.0-or-later
// A temporary folder with a bell file for the calendar commands, and what they left in it.
#pragma once

#include "calendar/import_record.h"
#include "cli_process.h"
#include "core/bell_file.h"
#include "support/recording_messages.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace tintora::test {

// The local time zone of the commands the test runs.
class TimeZone {
public:
    explicit TimeZone(const char* zone) { ::setenv("TZ", zone, 1); }
    ~TimeZone() { ::unsetenv("TZ"); }
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;
};

// The date every calendar test imports on.
inline const std::string Now = "2026-08-01T09:00:00";

class CalendarFolder : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("tintora-calendar-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // Weekdays at 8:30, with Christmas Day 2019 as the user's own exception.
        std::filesystem::copy_file(data("example.ini"), bellFile());
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::string path(const std::string& name) const { return (folder / name).string(); }
    std::string bellFile() const { return path("bells.ini"); }
    std::string recordFile() const { return ImportRecordPath(bellFile()); }

    CliRun import(const std::string& calendar, std::vector<std::string> more = {}) const {
        std::vector<std::string> args{"import-holidays", calendar, "--file",
                                      bellFile(),        "--now",  Now};
        args.insert(args.end(), more.begin(), more.end());
        return runCli(args);
    }

    // The bell file's exceptions, one line each: name | time of day | dates.
    std::vector<std::string> exceptions() const {
        BellTables tables;
        RecordingMessages messages;
        EXPECT_EQ(ReadBellFile(bellFile(), tables, messages), 0);
        std::vector<std::string> lines;
        for (std::int32_t i = 1; i <= tables.gExList.ExCnt; ++i) {
            std::string key = ExceptionKey(tables.gExList.ExEntry[static_cast<std::size_t>(i)]);
            for (std::size_t tab; (tab = key.find('\t')) != std::string::npos;) {
                key.replace(tab, 1, " | ");
            }
            lines.push_back(key);
        }
        return lines;
    }

    std::filesystem::path folder;
};

} // namespace tintora::test
