// SPDX-License-Identifier: GPL-3.0-or-later
// tintora-cli: the program's usage text and the dispatch to a subcommand
#include "command_table.h"

#include <cstdio>
#include <cstring>

namespace {

using tintora::cli::Command;

bool asksForHelp(int argc, char** argv) {
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            return true;
        }
    }
    return false;
}

void printUsage(std::FILE* to) {
    std::fputs("Usage: tintora-cli COMMAND [ARGS]\n       tintora-cli --version\n\nCommands:\n",
               to);
    for (const Command& c : tintora::cli::allCommands()) {
        std::fprintf(to, "  tintora-cli %s\n", c.synopsis);
    }
    std::fputs("\nEvery command accepts --help.\n", to);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        printUsage(stderr);
        return 2;
    }
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        printUsage(stdout);
        return 0;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("tintora-cli %s\n", TINTORA_VERSION);
        return 0;
    }
    if (const Command* c = tintora::cli::findCommand(argv[1])) {
        if (asksForHelp(argc, argv)) {
            std::printf("Usage: tintora-cli %s\n\n%s\n", c->synopsis, c->description);
            return 0;
        }
        return c->run(argc - 1, argv + 1);
    }
    std::fprintf(stderr, "tintora-cli: unknown command '%s'\n", argv[1]);
    printUsage(stderr);
    return 2;
}
