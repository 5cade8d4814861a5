// SPDX-License-Identifier: GPL-3.0-or-later
// tintora-cli read: reads a bell file, messages to stderr, tables to stdout as written
#include "commands.h"
#include "core/bell_file.h"
#include "stderr_messages.h"

#include <cstdio>
#include <string>

namespace tintora::cli {

int runRead(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("Usage: tintora-cli read PATH\n", stderr);
        return 2;
    }
    BellTables tables;
    StderrMessages messages;
    const int result = ReadBellFile(argv[1], tables, messages);
    if (result != 0) {
        return result;
    }
    const std::string text = BellFileText(tables);
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
        std::fflush(stdout) != 0) {
        std::perror("tintora-cli read");
        return 1;
    }
    return 0;
}

} // namespace tintora::cli
