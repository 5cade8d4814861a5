// SPDX-License-Identifier: GPL-3.0-or-later
// The one way a subcommand reads its bell file, and the one message when it cannot.
#pragma once

#include "core/records.h"

#include <string>

namespace tintora::cli {

// Reads the bell file at `path` for the subcommand `command`. The reader's messages go to stderr
// one per line; a file that cannot be opened gives one line, "tintora-cli COMMAND: " and why
// (the reader's sentence with the system's reason, or "cannot open PATH" for a missing file).
// Returns the reader's status, the command's exit status on failure: 0, 254 when the file cannot
// be opened, 255 when it is no bell file.
int readBellFileFor(const std::string& command, const std::string& path, BellTables& tables);

} // namespace tintora::cli
