// SPDX-License-Identifier: GPL-3.0-or-later
// The one way a subcommand reads its bell file, and the one message when it cannot.
#pragma once

#include "core/bell_file_lock.h"
#include "core/records.h"

#include <string>

namespace tintora::cli {

// Reads the bell file at `path` for the subcommand `command`. The reader's messages go to stderr
// one per line; a file that cannot be opened gives one line, "tintora-cli COMMAND: " and why
// (the reader's sentence with the system's reason, or "cannot open PATH" for a missing file).
// Returns the reader's status, the command's exit status on failure: 0, 254 when the file cannot
// be opened, 255 when it is no bell file.
int readBellFileFor(const std::string& command, const std::string& path, BellTables& tables);

// What a command that changes the bell file reads: the file, read under the writers' lock, which
// is held until this object ends, so that the change is made to what was read.
class LockedBellFile {
public:
    LockedBellFile(const std::string& command, const std::string& path);

    // 0, or the command's exit status after its message: 1 when another writer kept the lock,
    // the reader's status when the file could not be read.
    int status() const { return status_; }

    BellTables tables;

private:
    BellFileLock lock_;
    int status_ = 0;
};

} // namespace tintora::cli
