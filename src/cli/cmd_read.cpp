// SPDX-License-Identifier: GPL-3.0-or-later
// tintora-cli read: reads a bell file, messages to stderr, tables to stdout as written
#include "bell_file_input.h"
#include "cli_arguments.h"
#include "commands.h"
#include "core/bell_file.h"

#include <cstdio>
#include <string>

namespace tintora::cli {

int runRead(int argc, char** argv) {
    CliArguments args(argc, argv, {}, 1);
    if (args.operands().empty()) {
        args.fail("which bell file? (PATH)");
    }
    if (!args.ok()) {
        return args.usageError();
    }
    BellTables tables;
    if (const int result = readBellFileFor("read", args.operands().front(), tables); result != 0) {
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
