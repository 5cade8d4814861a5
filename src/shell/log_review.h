// SPDX-License-Identifier: GPL-3.0-or-later
// Reads the program's log back: the last bell and the recent sound and clock problems.
#pragma once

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

struct LogReview {
    // The last "Playing scheduled event" line, and the failure logged for that bell, if any.
    std::optional<LoggedEntry> lastBell;
    std::optional<LoggedEntry> lastBellFailure;
    // Sound and clock problems from `since` on, oldest first.
    std::vector<LoggedEntry> problems;
};

// Reads the log files of `folder` (several processes may write them) in time order. Files of
// UTC days before `since` are read only while no bell has been found yet.
LogReview reviewLog(const std::string& folder, TDateTime since);

} // namespace tintora
