// SPDX-License-Identifier: GPL-3.0-or-later
// Reads the program's log back: the last bell and the recent sound and clock problems.
#pragma once

#include "core/records.h"
#include "core/tdatetime.h"

#include <optional>
#include <string>
#include <vector>

namespace tintora {

struct LoggedEntry {
    TDateTime moment;  // local time, as the line carries it
    std::string stamp; // "yyyy-mm-dd hh:nn:ss.zzz"
    std::string text;
};

// "[yyyy-mm-dd hh:nn:ss.zzz] Message: text", with or without its CR LF and byte order mark.
std::optional<LoggedEntry> parseLogLine(std::string line);

// Sound and clock failures, as the player, the device lookup and the synchroniser log them.
bool isSoundProblem(const std::string& text);
bool isClockProblem(const std::string& text);

// A bell the player started: its "Playing scheduled event" line and what became of it.
struct LoggedBell {
    LoggedEntry start;
    std::string soundFile;
    std::optional<LoggedEntry> failure; // the line that says it did not sound
    std::string name;                   // the bell of the bell file it rang for
};

struct LogReview {
    // The last bell rung by the schedule, named after its bell in `tables`. The player logs a
    // scheduled bell and a "Test Bell" alike, without the bell's name: a logged bell rang by the
    // schedule when the bell file has a bell with its sound that fell due at most the trigger's
    // default late-ring limit before, and no earlier line of that sound rang that entry already.
    std::optional<LoggedBell> lastBell;
    // Sound and clock problems from `since` on, oldest first.
    std::vector<LoggedEntry> problems;
};

// Reads the log files of `folder` (several processes may write them) in time order. Files of
// UTC days before `since` are read only while no scheduled bell has been found yet.
LogReview reviewLog(const std::string& folder, TDateTime since, const BellTables& tables);

} // namespace tintora
