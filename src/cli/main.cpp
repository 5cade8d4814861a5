// SPDX-License-Identifier: GPL-3.0-or-later
// tintora-cli: the program's usage text and the dispatch to a subcommand
#include "command_table.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using tintora::cli::Command;

bool isHelp(const char* argument) {
    return std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0;
}

bool asksForHelp(int argc, char** argv, int first) {
    for (int i = first; i < argc; ++i) {
        if (isHelp(argv[i])) {
            return true;
        }
    }
    return false;
}

// The commands whose name starts with `prefix` ("" for all, "bell " for the bell group).
void printCommands(std::FILE* to, const std::string& prefix) {
    for (const Command& c : tintora::cli::allCommands()) {
        if (std::string(c.name).starts_with(prefix)) {
            std::fprintf(to, "  tintora-cli %s\n", c.synopsis);
        }
    }
}

void printUsage(std::FILE* to) {
    std::fputs("Usage: tintora-cli COMMAND [ARGS]\n       tintora-cli --version\n\nCommands:\n",
               to);
    printCommands(to, "");
    std::fputs("\nEvery command accepts --help.\n", to);
}

// A group is the first word of commands named by two ("bell" of "bell add").
bool isGroup(const std::string& word) {
    for (const Command& c : tintora::cli::allCommands()) {
        if (std::string(c.name).starts_with(word + " ")) {
            return true;
        }
    }
    return false;
}

// `tintora-cli GROUP` without a known second word: the group's commands, as usage or as help.
int groupUsage(int argc, char** argv) {
    const std::string group = argv[1];
    const bool help = argc > 2 && isHelp(argv[2]);
    if (!help) {
        if (argc > 2) {
            std::fprintf(stderr, "tintora-cli %s: unknown command '%s'\n", argv[1], argv[2]);
        } else {
            std::fprintf(stderr, "tintora-cli %s: which command?\n", argv[1]);
        }
    }
    std::FILE* to = help ? stdout : stderr;
    std::fputs("Usage:\n", to);
    printCommands(to, group + " ");
    std::fprintf(to, "\nEach accepts --help.\n");
    return help ? 0 : 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        printUsage(stderr);
        return 2;
    }
    if (isHelp(argv[1])) {
        printUsage(stdout);
        return 0;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("tintora-cli %s\n", TINTORA_VERSION);
        return 0;
    }
    std::string name = argv[1];
    int words = 1;
    if (isGroup(name)) {
        if (argc > 2) {
            name += std::string(" ") + argv[2];
            words = 2;
        }
        if (!tintora::cli::findCommand(name)) {
            return groupUsage(argc, argv);
        }
    }
    if (const Command* c = tintora::cli::findCommand(name)) {
        if (asksForHelp(argc, argv, 1 + words)) {
            std::printf("Usage: tintora-cli %s\n\n%s\n", c->synopsis, c->description);
            return 0;
        }
        // The command's own arguments, led by its whole name so that its messages can give it.
        std::vector<char*> arguments(argv + words, argv + argc);
        arguments.front() = name.data();
        return c->run(static_cast<int>(arguments.size()), arguments.data());
    }
    std::fprintf(stderr, "tintora-cli: unknown command '%s'\n", argv[1]);
    printUsage(stderr);
    return 2;
}
