// SPDX-License-Identifier: GPL-3.0-or-later
// Reads the program's log back: the last bell and the recent sound and clock problems.
#include "shell/log_review.h"

#include "shell/log_writer.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <span>

namespace tintora {

namespace {

constexpr std::string_view PlayingPrefix = "Playing scheduled event - Sound File: ";
constexpr std::string_view StartLine = "----------------------Starting New Instance";

// A bell that logged one of these after its start line did not sound.
constexpr std::string_view BellFailures[] = {
    "Unable to find sound file: ", "Invalid file name: ",        "Unknown file extension: ",
    "Error playing sound: ",       "Error playing sound file: ",
};
constexpr std::string_view SoundProblems[] = {
    "Unable to find sound file: ",   "Invalid file name: ",        "Unknown file extension: ",
    "Error playing sound: ",         "Error playing sound file: ", "Error stopping audio: ",
    "Unable to find sound device: ", "Missed scheduled event - ",
};
constexpr std::string_view ClockProblems[] = {"Error updating system time: ",
                                              "No time server selected"};

bool startsWithAny(const std::string& text, std::span<const std::string_view> prefixes) {
    return std::any_of(prefixes.begin(), prefixes.end(),
                       [&text](std::string_view prefix) { return text.starts_with(prefix); });
}

std::vector<LoggedEntry> readEntries(const std::string& path) {
    std::vector<LoggedEntry> entries;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (auto entry = parseLogLine(line)) {
            entries.push_back(std::move(*entry));
        }
    }
    return entries;
}

} // namespace

std::optional<LoggedEntry> parseLogLine(std::string line) {
    if (line.starts_with("\xEF\xBB\xBF")) {
        line.erase(0, 3);
    }
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) {
        line.pop_back();
    }
    constexpr std::string_view Level = "] Message: ";
    if (line.size() < 25 + Level.size() || line[0] != '[' ||
        line.compare(24, Level.size(), Level) != 0) {
        return std::nullopt;
    }
    int y, mo, d, h, mi, s, ms;
    char tail;
    if (std::sscanf(line.c_str(), "[%4d-%2d-%2d %2d:%2d:%2d.%3d%c", &y, &mo, &d, &h, &mi, &s, &ms,
                    &tail) != 8 ||
        tail != ']') {
        return std::nullopt;
    }
    const auto date = tryEncodeDate(y, mo, d);
    const auto time = tryEncodeTime(h, mi, s, ms);
    if (!date || !time) {
        return std::nullopt;
    }
    return LoggedEntry{*date + *time, line.substr(1, 23), line.substr(24 + Level.size())};
}

bool isSoundProblem(const std::string& text) {
    return startsWithAny(text, SoundProblems);
}

bool isClockProblem(const std::string& text) {
    return startsWithAny(text, ClockProblems);
}

LogReview reviewLog(const std::string& folder, TDateTime since) {
    const std::int64_t sinceMillis = toMillis(since);
    // Local and UTC differ by less than a day: one day earlier is enough to hold `since`.
    const std::int64_t firstDay = sinceMillis / MillisPerDay - 1;
    std::vector<std::string> names = listLogFiles(folder);
    std::vector<LoggedEntry> entries;
    bool haveBell = false;
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        if (haveBell && logFileDay(*name).value_or(0) < firstDay) {
            break;
        }
        std::vector<LoggedEntry> more = readEntries(folder + "/" + *name);
        haveBell = haveBell || std::any_of(more.begin(), more.end(), [](const LoggedEntry& e) {
                       return e.text.starts_with(PlayingPrefix);
                   });
        entries.insert(entries.end(), std::make_move_iterator(more.begin()),
                       std::make_move_iterator(more.end()));
    }
    // The stamps are fixed-width: text order is time order. Lines of one moment keep their
    // order within their file.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const LoggedEntry& a, const LoggedEntry& b) { return a.stamp < b.stamp; });

    LogReview review;
    bool bellOpen = false; // a failure line may still belong to the last bell
    for (const LoggedEntry& entry : entries) {
        if (entry.text.starts_with(PlayingPrefix)) {
            review.lastBell = entry;
            review.lastBellFailure.reset();
            bellOpen = true;
        } else if (entry.text.starts_with(StartLine)) {
            bellOpen = false; // a new run
        } else if (bellOpen && startsWithAny(entry.text, BellFailures)) {
            review.lastBellFailure = entry;
            bellOpen = false;
        }
        if (toMillis(entry.moment) >= sinceMillis &&
            (isSoundProblem(entry.text) || isClockProblem(entry.text))) {
            review.problems.push_back(entry);
        }
    }
    return review;
}

} // namespace tintora
