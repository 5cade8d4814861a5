// SPDX-License-Identifier: GPL-3.0-or-later
// tintora-cli: the subcommand table, its usage text and the dispatch
#include "commands.h"

#include <cstdio>
#include <cstring>

namespace {

struct Command {
    const char* name;
    int (*run)(int, char**);
    const char* synopsis;
    const char* description;
};

const Command commands[] = {
    {"read", tintora::cli::runRead, "read PATH",
     "Reads a bell file. The reader's messages go to standard error, one per line; the tables go\n"
     "to standard output exactly as the bell file is written. Exit status 0, 254 when the file\n"
     "cannot be opened, 255 when its first line is wrong."},
    {"schedule", tintora::cli::runSchedule,
     "schedule [--file PATH] [--now YYYY-MM-DDTHH:MM:SS] [--count N]",
     "Builds the schedule from a bell file (default: the program's own) at a local moment\n"
     "(default: now) with N entries (default 40) and prints number, moment and bell name,\n"
     "separated by tabs."},
    {"devices", tintora::cli::runDevices, "devices",
     "Lists the sound output devices as the \"Set Sound Card\" dialog does: number, tab, name."},
    {"play", tintora::cli::runPlay, "play FILE [--repeat SECONDS] [--device NAME]",
     "Plays a sound as a bell would: on a dedicated device with --device, repeated for SECONDS\n"
     "with --repeat. Returns when the sound ends; exit status 1 when the player failed."},
    {"status", tintora::cli::runStatus, "status",
     "Says who rings the bells (the background service, a window, or nobody), the next bell,\n"
     "the last bell rung and whether it sounded, and the sound and clock problems of the last\n"
     "24 hours. Exit status 0 when something rings the bells, 1 when nothing does."},
    {"sntp", tintora::cli::runSntp, "sntp SERVER [--set]",
     "One SNTP exchange with SERVER (host, host:port or [v6]:port). Prints server, stratum,\n"
     "offset and delay; sets the computer's clock only with --set. Exit status 1 when no usable\n"
     "reply came, 2 on a name or socket error."},
    {"import-holidays", tintora::cli::runImportHolidays,
     "import-holidays FILE.ics [--file PATH] [--years N] [--now YYYY-MM-DDTHH:MM:SS] [--dry-run]",
     "Imports the events of an iCalendar file that fall in the coming N years (default 2) into\n"
     "the bell file's holidays/exceptions (default: the program's own bell file), one \"selected\n"
     "dates\" exception per event, named after its title. Importing the same calendar again\n"
     "replaces what it brought before. Prints what is added, replaced and removed and which of\n"
     "the next 40 bells stop ringing, then writes the bell file once; --dry-run writes nothing.\n"
     "Exit status 1 when the calendar is refused (nothing is then changed)."},
    {"export-ics", tintora::cli::runExportIcs,
     "export-ics [--file PATH] [--days N] [--output PATH] [--now YYYY-MM-DDTHH:MM:SS]",
     "Writes the bells that ring in the next N days (default 30, at most 366) as an iCalendar\n"
     "file, one event per bell at its moment in UTC, to standard output or to PATH."},
};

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
    for (const Command& c : commands) {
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
    for (const Command& c : commands) {
        if (std::strcmp(argv[1], c.name) == 0) {
            if (asksForHelp(argc, argv)) {
                std::printf("Usage: tintora-cli %s\n\n%s\n", c.synopsis, c.description);
                return 0;
            }
            return c.run(argc - 1, argv + 1);
        }
    }
    std::fprintf(stderr, "tintora-cli: unknown command '%s'\n", argv[1]);
    printUsage(stderr);
    return 2;
}
