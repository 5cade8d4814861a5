#include "commands.h"

#include <cstdio>
#include <cstring>

namespace {

struct Command {
    const char* name;
    int (*run)(int, char**);
    const char* synopsis;
};

const Command commands[] = {
    {"read", tintora::cli::runRead, "read PATH"},
    {"schedule", tintora::cli::runSchedule,
     "schedule [--file PATH] [--now YYYY-MM-DDTHH:MM:SS] [--count N]"},
    {"devices", tintora::cli::runDevices, "devices"},
    {"play", tintora::cli::runPlay, "play FILE [--repeat SECONDS] [--device NAME]"},
    {"sntp", tintora::cli::runSntp, "sntp SERVER [--set]"},
};

void printUsage(std::FILE* to)
{
    std::fputs("Usage: tintora-cli COMMAND [ARGS]\n\nCommands:\n", to);
    for (const Command& c : commands) {
        std::fprintf(to, "  tintora-cli %s\n", c.synopsis);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        printUsage(stdout);
        return argc < 2 ? 2 : 0;
    }
    for (const Command& c : commands) {
        if (std::strcmp(argv[1], c.name) == 0) {
            return c.run(argc - 1, argv + 1);
        }
    }
    std::fprintf(stderr, "tintora-cli: unknown command '%s'\n", argv[1]);
    printUsage(stderr);
    return 2;
}
