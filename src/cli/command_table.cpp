// SPDX-License-Identifier: GPL-3.0-or-later
// The tintora-cli subcommands: name, entry point, synopsis and description of each.
#include "command_table.h"

#include "commands.h"

#include <algorithm>

namespace tintora::cli {
namespace {

const Command commands[] = {
    {"read", runRead, "read PATH",
     "Reads a bell file. The reader's messages go to standard error, one per line; the tables go\n"
     "to standard output exactly as the bell file is written. Exit status 0, 254 when the file\n"
     "cannot be opened, 255 when its first line is wrong."},
    {"schedule", runSchedule,
     "schedule [--file PATH] [--now YYYY-MM-DDTHH:MM:SS] [--count N] [--why NAME]",
     "Builds the schedule from a bell file (default: the program's own) at a local moment\n"
     "(default: now) with N entries (default 40, at most 10000) and prints number, moment and\n"
     "bell name, separated by tabs. With --why, prints instead one line for each bell named\n"
     "NAME: why it has no entry among the N (switched off; its record is invalid, naming the\n"
     "key at fault; it has ended; every moment it could ring falls inside an exception, naming\n"
     "them; or its next moment lies beyond the last entry, giving that moment), or, for a bell\n"
     "that has an entry, its first one. Exit status 1 when no bell has that name."},
    {"devices", runDevices, "devices",
     "Lists the sound output devices as the \"Set Sound Card\" dialog does: number, tab, name.\n"
     "Exit status 1 when there is none."},
    {"play", runPlay, "play FILE [--repeat SECONDS] [--device NAME]",
     "Plays a sound as a bell would: on a dedicated device with --device, repeated for SECONDS\n"
     "with --repeat. The player's log lines go to standard error. Returns when the sound ends;\n"
     "exit status 1 when the player failed."},
    {"status", runStatus, "status [--file PATH]",
     "Says who rings the bells of a bell file (default: the program's own): the background\n"
     "service, a window, or nobody; the next bell; the last bell the schedule rang (a Test Bell\n"
     "does not count), its name and sound file and whether it sounded; and the sound and clock\n"
     "problems logged in the last 24 hours. Every moment is written as the schedule shows it.\n"
     "Exit status 0 when something rings the bells, 1 when nothing does."},
    {"sntp", runSntp, "sntp SERVER [--set]",
     "One SNTP exchange with SERVER (host, host:port or [v6]:port). Prints server, stratum,\n"
     "offset and delay; sets the computer's clock only with --set. Exit status 1 when no usable\n"
     "reply came or the clock could not be set, 2 on a name or socket error."},
    {"import-holidays", runImportHolidays,
     "import-holidays FILE.ics [--file PATH] [--years N] [--now YYYY-MM-DDTHH:MM:SS] [--dry-run]",
     "Imports the events of an iCalendar file that fall in the coming N years (default 2, at\n"
     "most 10) into the bell file's holidays/exceptions (default: the program's own bell file),\n"
     "one \"selected dates\" exception per event, named after its title. Importing the same\n"
     "calendar again replaces what it brought before. Prints what is added, replaced and removed\n"
     "and which of the next 40 bells stop ringing, then writes the bell file once; --dry-run\n"
     "writes nothing. Exit status 1 when the calendar is refused (nothing is then changed)."},
    {"ring", runRing, "ring NAME|FILE [--repeat SECONDS] [--device]",
     "Asks the program that rings the bells (the background service, or a window) to ring the\n"
     "bell named NAME, or the sound FILE, now: repeated for SECONDS with --repeat, on the\n"
     "dedicated sound card with --device. Refused while an emergency tone sounds. Exit status 0\n"
     "when it rings, 1 when it is refused (the reason follows), 3 when no program rings."},
    {"stop", runStop, "stop",
     "Asks the program that rings the bells to stop what sounds, an emergency tone too.\n"
     "Exit status 0 when done, 3 when no program rings."},
    {"emergency", runEmergency, "emergency lockdown|evacuation|all-clear",
     "Asks the program that rings the bells to sound an emergency tone: it cuts what sounds and\n"
     "repeats until stop (all-clear: for 15 s); while it sounds no scheduled bell rings, each\n"
     "is logged as missed. Exit status 0 when it sounds, 1 when refused, 3 when no program rings."},
    {"export-ics", runExportIcs,
     "export-ics [--file PATH] [--days N] [--output PATH] [--now YYYY-MM-DDTHH:MM:SS]",
     "Writes the bells that ring in the next N days (default 30, at most 366) as an iCalendar\n"
     "file, one event per bell at its moment in UTC, to standard output or to PATH."},
};

} // namespace

std::span<const Command> allCommands() {
    return commands;
}

const Command* findCommand(std::string_view name) {
    const auto found = std::find_if(std::begin(commands), std::end(commands),
                                    [name](const Command& c) { return name == c.name; });
    return found == std::end(commands) ? nullptr : found;
}

} // namespace tintora::cli
