// SPDX-License-Identifier: GPL-3.0-or-later
// The one way a subcommand reads its bell file, and the one message when it cannot.
#include "bell_file_input.h"

#include "core/bell_file.h"
#include "stderr_messages.h"

#include <cstdio>

namespace tintora::cli {

int readBellFileFor(const std::string& command, const std::string& path, BellTables& tables) {
    StderrMessages messages;
    const int result = ReadBellFile(path, tables, messages);
    if (result == 254) {
        std::fprintf(stderr, "tintora-cli %s: cannot open %s\n", command.c_str(), path.c_str());
    }
    return result;
}

} // namespace tintora::cli
