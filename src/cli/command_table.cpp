// SPDX-License-Identifier: GPL-3.0-or-later
// The tintora-cli subcommands: name, entry point, synopsis and description of each.
#include "command_table.h"

#include "commands.h"

#include <algorithm>

namespace tintora::cli {
namespace {

// Each entry gives the name typed, the entry point, the synopsis and the help text, with the help
// broken into lines by "\n". A name containing a space, such as "bell list", is matched as one
// whole string by findCommand. The order here is the order allCommands hands out. Defaults and
// limits stated in the help, such as 10000 for schedule --count or exit statuses 1 and 2 for sntp,
// repeat constants held in the command files, and must change with them.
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
    {"bell list", runBellList, "bell list [--file PATH]",
     "Lists the bells of a bell file (default: the program's own), one line each: number, on or\n"
     "off, name, when it rings (the options of bell add that say so), sound file, and \"once\" or\n"
     "the seconds the sound repeats; separated by tabs."},
    {"bell add", runBellAdd,
     "bell add --name NAME --sound FILE --start YYYY-MM-DDTHH:MM:SS [OPTIONS]",
     "Adds a bell, switched on, with the bell wizard's checks and messages, and prints it as\n"
     "bell list shows it. Exit status 1 with the wizard's message when it refuses the bell;\n"
     "nothing is then changed.\n"
     "  --start YYYY-MM-DDTHH:MM:SS  the first ring (local time)\n"
     "  --repeat SECONDS|once       play the sound for 2 to 1000 seconds, or once (default)\n"
     "  --recur KIND                once (default), minutes, hourly, daily, weekly, monthly,\n"
     "                              annually or dates\n"
     "  --every N                   minutes, hourly, daily, annually: every N of them\n"
     "                              (default 1); weekly: every N weeks (1, 2, or 3 to 52)\n"
     "  --days LIST                 weekly: weekdays (mon,fri); monthly: first, last, days of\n"
     "                              the month (1,15) or weekdays (tue,thu)\n"
     "  --weeks LIST                monthly with weekdays: weeks of the month (1,2,3,4,last)\n"
     "  --dates LIST                dates: the days it rings (YYYY-MM-DD,...)\n"
     "  --until YYYY-MM-DDTHH:MM:SS a repeating bell's end (default: none)\n"
     "  --file PATH                 the bell file (default: the program's own)\n"
     "  --now YYYY-MM-DDTHH:MM:SS   the moment the checks take as now (default: the clock)\n"
     "  --dry-run                   check and print, write nothing"},
    {"bell edit", runBellEdit, "bell edit BELL [--name NAME] [OPTIONS] [--forever]",
     "Changes a bell, named by its name or by its number in bell list, as the bell wizard's\n"
     "Edit does: the options of bell add that are given replace what the bell has, the rest\n"
     "stays. As in the wizard, an edited bell may start in the past and share its name.\n"
     "--forever takes a repeating bell's end away. Prints the bell as it is now."},
    {"bell remove", runBellRemove, "bell remove BELL [--file PATH] [--dry-run]",
     "Deletes a bell, named by its name or its number; later bells move up one place. Prints\n"
     "the bell as it was."},
    {"bell on", runBellOn, "bell on BELL [--file PATH] [--dry-run]",
     "Switches a bell on, as its box in the bell list does."},
    {"bell off", runBellOff, "bell off BELL [--file PATH] [--dry-run]",
     "Switches a bell off: it stays in the file but does not ring."},
    {"exception list", runExceptionList, "exception list [--file PATH]",
     "Lists the holidays/exceptions, one line each: number, name, and what it keeps from\n"
     "ringing (the options of exception add that say so); separated by tabs."},
    {"exception add", runExceptionAdd, "exception add [--kind dates|daily|weekly] [OPTIONS]",
     "Adds a holiday/exception with the exception wizard's checks and messages, and prints it\n"
     "as exception list shows it. Exit status 1 with the wizard's message when it refuses.\n"
     "  --kind KIND        dates (default), daily or weekly\n"
     "  --dates LIST       dates: the days (YYYY-MM-DD,...), all day unless --from or --to\n"
     "  --from HH:MM       dates, daily: the start of the time kept free (default 11:00)\n"
     "  --to HH:MM         dates, daily: its end (default 13:00)\n"
     "  --days LIST        weekly: the weekdays (sat,sun)\n"
     "  --name NAME        default: the kind's name (\"Selected Dates\", \"Daily\", \"Weekly\")\n"
     "  --file PATH        the bell file (default: the program's own)\n"
     "  --dry-run          check and print, write nothing"},
    {"exception remove", runExceptionRemove, "exception remove EXCEPTION [--file PATH] [--dry-run]",
     "Deletes a holiday/exception, named by its name or by its number in exception list."},
    {"web enable", runWebEnable, "web enable [--listen ADDRESS:PORT] [--cert FILE --key FILE]",
     "Turns the web page of the background service on, listening on ADDRESS:PORT (default\n"
     "127.0.0.1:8443, this computer only) with HTTPS only. Without --cert and --key a\n"
     "certificate is made for this computer's names and kept in the settings folder (key 0600);\n"
     "its SHA-256 fingerprint is printed so that the first visit can be checked. The service\n"
     "starts, stops or moves its page within a few seconds."},
    {"web disable", runWebDisable, "web disable",
     "Turns the web page of the background service off."},
    {"web-user add", runWebUserAdd, "web-user add NAME [--viewer]",
     "Adds an account of the web page. The password is read from the terminal (twice, not\n"
     "shown) or from standard input, never from an argument; it is kept only as an Argon2id\n"
     "hash. --viewer: the account may look but not change."},
    {"web-user remove", runWebUserRemove, "web-user remove NAME",
     "Removes an account of the web page; its sessions end."},
    {"web-user passwd", runWebUserPasswd, "web-user passwd NAME",
     "Gives an account of the web page a new password, read as web-user add reads it; its\n"
     "sessions end."},
    {"zones", runZones, "zones",
     "Lists the zones of network speakers, one line each: name, server and source port, buffer,\n"
     "and whether its Snapcast server answers with a usable stream (and how many speakers play\n"
     "it) or why not; separated by tabs. Exit status 1 when a zone is unreachable."},
    {"zone add", runZoneAdd, "zone add NAME HOST SOURCE-PORT [--control-port N] [--buffer MS]",
     "Adds a zone (or replaces the one of that name): a Snapcast server's tcp source with\n"
     "codec=pcm on SOURCE-PORT, its JSON-RPC control port (default 1705) and the server's\n"
     "stream buffer (default 1000 ms, at most 4000)."},
    {"zone remove", runZoneRemove, "zone remove NAME", "Deletes a zone."},
    {"bell zones", runBellZones, "bell zones BELL [ZONE...] [--file PATH]",
     "Chooses the zones a bell rings in besides this computer (none: this computer only),\n"
     "kept beside the bell file in BELLFILE.zones."},
};

} // namespace

// The span covers the whole array, which has static storage, so the span stays valid for the life
// of the program.
std::span<const Command> allCommands() {
    return commands;
}

// Linear search for an exact, case-sensitive match of the whole name, so "bell" alone matches no
// entry. The first match wins, and the result is nullptr when nothing matches.
const Command* findCommand(std::string_view name) {
    const auto found = std::find_if(std::begin(commands), std::end(commands),
                                    [name](const Command& c) { return name == c.name; });
    return found == std::end(commands) ? nullptr : found;
}

} // namespace tintora::cli
