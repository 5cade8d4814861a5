// SPDX-License-Identifier: GPL-3.0-or-later
// What the commands that change bells print: the lines they changed, refusals, a dry run's note.
#pragma once

#include <string>

namespace tintora::cli {

// The writers' lock stayed with another program for the whole wait.
inline const std::string BellFileBusy =
    "the bell file is being changed by another program; try again";

// "tintora-cli COMMAND: " in front of each message of the command.
std::string messagePrefix(const std::string& command);

// "tintora-cli COMMAND: PROBLEM" on stderr; returns exit status 1.
int refused(const std::string& command, const std::string& problem);

// `lines` on stdout, then "Dry run: nothing was written." for a dry run; returns the exit status:
// 0, or 1 when stdout could not take them.
int printed(const std::string& command, const std::string& lines, bool dryRun = false);

} // namespace tintora::cli
