// SPDX-License-Identifier: GPL-3.0-or-later
// tintora-cli zones, zone add, zone remove and bell zones: the zones of network speakers.
#include "bell_file_input.h"
#include "cli_arguments.h"
#include "commands.h"
#include "sound/zones/zone_choices.h"
#include "zone_settings.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace tintora::cli {

using sound::zones::Zone;

namespace {

// Exit status of every failure in these zone commands apart from usage errors.
constexpr int Failed = 1;

int fail(const char* command, const std::string& why) {
    std::fprintf(stderr, "tintora-cli %s: %s\n", command, why.c_str());
    return Failed;
}

} // namespace

int runZones(int argc, char** argv) {
    CliArguments args(argc, argv, {});
    if (!args.ok()) {
        return args.usageError();
    }
    const std::vector<Zone> zones = readZoneSettings("zones");
    // reports is indexed like zones, one report for each zone.
    const auto reports = checkZones(zones);
    bool allReachable = true;
    for (std::size_t i = 0; i < zones.size(); ++i) {
        const Zone& zone = zones[i];
        const auto& report = reports[i];
        // For example, "reachable, 1 speaker" or "reachable, 3 speakers", or "unreachable: "
        // followed by the problem.
        std::string state = report.problem.empty()
                                ? "reachable, " + std::to_string(report.speakers) + " speaker" +
                                      (report.speakers == 1 ? "" : "s")
                                : "unreachable: " + report.problem;
        // A single unreachable zone makes the exit status Failed. With no zones at all the status
        // is 0.
        allReachable = allReachable && report.problem.empty();
        // Each line holds name, host:source port, buffer and state, separated by tabs.
        std::printf("%s\t%s:%d\tbuffer %d ms\t%s\n", zone.name.c_str(), zone.host.c_str(),
                    zone.sourcePort, zone.bufferMs, state.c_str());
    }
    return allReachable ? 0 : Failed;
}

int runZoneAdd(int argc, char** argv) {
    CliArguments args(argc, argv, {{"--control-port", true}, {"--buffer", true}}, 3);
    Zone zone;
    // The defaults come from Zone's own initial values. The control port must lie in 1..65535 and
    // the buffer between MinBufferMs and MaxBufferMs.
    zone.controlPort = args.number("--control-port", 1, 65535, zone.controlPort);
    zone.bufferMs = args.number("--buffer", sound::zones::MinBufferMs, sound::zones::MaxBufferMs,
                                zone.bufferMs);
    // Exactly three operands are needed: name, host and source port.
    if (args.operands().size() != 3) {
        args.fail("which zone? (NAME HOST SOURCE-PORT)");
    }
    if (!args.ok()) {
        return args.usageError();
    }
    zone.name = args.operands()[0];
    zone.host = args.operands()[1];
    // atoi yields 0 for text that is not a number and ignores trailing text ("80x" gives 80).
    // ZoneProblem then judges the whole zone.
    zone.sourcePort = std::atoi(args.operands()[2].c_str());
    if (const std::string problem = sound::zones::ZoneProblem(zone); !problem.empty()) {
        return fail("zone add", problem);
    }
    std::vector<Zone> zones = readZoneSettings("zone add");
    // A zone of the same name is removed and the new one appended, so a replaced zone moves to the
    // end of the list.
    std::erase_if(zones, [&](const Zone& z) { return z.name == zone.name; });
    zones.push_back(zone);
    if (const std::string why = storeZoneSettings(zones); !why.empty()) {
        return fail("zone add", why);
    }
    return 0;
}

int runZoneRemove(int argc, char** argv) {
    CliArguments args(argc, argv, {}, 1);
    if (args.operands().size() != 1) {
        args.fail("which zone? (NAME)");
    }
    if (!args.ok()) {
        return args.usageError();
    }
    std::vector<Zone> zones = readZoneSettings("zone remove");
    // erase_if returns how many zones it removed. Zero means no zone had the name, and nothing is
    // stored.
    if (std::erase_if(zones, [&](const Zone& z) { return z.name == args.operands()[0]; }) == 0) {
        return fail("zone remove", "no zone is named " + args.operands()[0]);
    }
    if (const std::string why = storeZoneSettings(zones); !why.empty()) {
        return fail("zone remove", why);
    }
    return 0;
}

int runBellZones(int argc, char** argv) {
    // Up to 64 operands: the bell and at most 63 zones.
    CliArguments args(argc, argv, {{"--file", true}}, 64);
    if (args.operands().empty()) {
        args.fail("which bell? (BELL [ZONE...])");
    }
    if (!args.ok()) {
        return args.usageError();
    }
    const std::string bellFile = args.bellFile();
    BellTables tables;
    if (const int status = readBellFileFor("bell zones", bellFile, tables); status != 0) {
        return status;
    }
    const std::string& bell = args.operands()[0];
    // The bell must exist in the bell file before any zone choice is written.
    const bool known = std::any_of(tables.Alarms.begin(), tables.Alarms.end(),
                                   [&](const AlRec& rec) { return rec.alname == bell; });
    if (!known) {
        return fail("bell zones", "no bell is named \"" + bell + "\"");
    }
    const std::vector<Zone> zones = readZoneSettings("bell zones");
    std::vector<std::string> chosen(args.operands().begin() + 1, args.operands().end());
    // Every zone named must exist before anything is written. The first unknown zone refuses the
    // whole command.
    for (const std::string& name : chosen) {
        if (!sound::zones::FindZone(zones, name)) {
            return fail("bell zones",
                        "no zone is named " + name + " (tintora-cli zones lists them)");
        }
    }
    const std::string path = sound::zones::ZoneChoicesPath(bellFile);
    sound::zones::ZoneChoicesReading reading = sound::zones::ReadZoneChoices(path);
    // Problems found while reading the choices file are reported but do not stop the command. The
    // message says a copy is kept with the .bad suffix.
    for (const std::string& problem : reading.problems) {
        std::fprintf(stderr, "tintora-cli bell zones: %s, %s (a copy is kept as %s.bad)\n",
                     path.c_str(), problem.c_str(), path.c_str());
    }
    // chosen is moved in as the bell's complete list. An empty list means this computer only, as
    // the help for bell zones states.
    sound::zones::SetZonesOfBell(reading.bells, bell, std::move(chosen));
    if (const int error = sound::zones::WriteZoneChoices(path, reading.bells); error != 0) {
        return fail("bell zones", "cannot write " + path + ": " + std::strerror(error));
    }
    return 0;
}

} // namespace tintora::cli
