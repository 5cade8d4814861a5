// SPDX-License-Identifier: GPL-3.0-or-later
// Two tintora-cli processes changing one bell file at the same time lose nothing.
#include "cli_calendar_fixture.h"

#include <fstream>
#include <thread>

namespace tintora::test {
namespace {

// A calendar of its own for import `n`: one holiday, on day `n` after 1 September 2026.
std::string calendarText(int n) {
    char day[9];
    const int month = 9 + n / 30;
    std::snprintf(day, sizeof day, "2026%02d%02d", month, n % 30 + 1);
    return std::string("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Example//Racing//EN\r\n") +
           "X-WR-CALNAME:Calendar " + std::to_string(n) + "\r\nBEGIN:VEVENT\r\nUID:day-" +
           std::to_string(n) + "@racing.example\r\nDTSTAMP:20260101T000000Z\r\n" +
           "DTSTART;VALUE=DATE:" + day + "\r\nSUMMARY:Day " + std::to_string(n) +
           "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

using RacingWriters = CalendarFolder;

TEST_F(RacingWriters, EveryImportOfTwoProcessesRacingIsInTheFile) {
    constexpr int Imports = 100;
    for (int n = 0; n < Imports; ++n) {
        std::ofstream(path("calendar-" + std::to_string(n) + ".ics"), std::ios::binary)
            << calendarText(n);
    }
    const std::size_t before = exceptions().size();
    std::vector<std::string> failures;
    const auto importCalendar = [this](int n) {
        const CliRun run = import(path("calendar-" + std::to_string(n) + ".ics"));
        return run.exitStatus == 0 ? std::string() : std::to_string(n) + ": " + run.err;
    };
    // In rounds of two started together, so that their reading and writing overlap.
    for (int n = 0; n < Imports; n += 2) {
        std::string second;
        std::thread other([&] { second = importCalendar(n + 1); });
        const std::string first = importCalendar(n);
        other.join();
        for (const std::string& failure : {first, second}) {
            if (!failure.empty()) {
                failures.push_back(failure);
            }
        }
    }

    EXPECT_TRUE(failures.empty()) << failures.front();
    EXPECT_EQ(exceptions().size(), before + Imports);
}

} // namespace
} // namespace tintora::test
