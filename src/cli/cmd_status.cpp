// SPDX-License-Identifier: GPL-3.0-or-later
// tintora-cli status: who rings, the next bell, the last bell and the recent problems.
#include "bell_file_input.h"
#include "cli_arguments.h"
#include "commands.h"
#include "core/clock.h"
#include "core/moment_text.h"
#include "core/schedule_builder.h"
#include "runtime/ringer_lock.h"
#include "shell/app_paths.h"
#include "shell/log_review.h"
#include "shell/log_writer.h"
#include "zone_settings.h"

#include <cstdio>
#include <string>

namespace tintora::cli {
namespace {

// Why the bell file tells nothing, or nothing when it was read.
std::optional<std::string> unreadable(int readResult, const std::string& bellFile) {
    // 254 is the result readBellFileFor gives when the file cannot be opened, the same status the
    // read command exits with. Any other non-zero result is reported as "not a bell file".
    if (readResult == 254) {
        return "unknown: cannot open " + bellFile;
    }
    if (readResult != 0) {
        return "unknown: " + bellFile + " is not a bell file";
    }
    return std::nullopt;
}

// Builds a schedule of one entry at the clock's moment, overwriting whatever schedule tables held.
std::string nextBellLine(BellTables& tables, const Clock& clock) {
    BuildSchedule(tables, clock, 1);
    if (tables.SchedCount == 0) {
        return "none scheduled";
    }
    // Entries are numbered from 1, so AlarmSched[1] is the next bell.
    const AlarmSchedT& next = tables.AlarmSched[1];
    return MomentText(next.altime) + "  " +
           tables.Alarms[static_cast<std::size_t>(next.alnumber)].alname;
}

// Without a last bell in the reviewed log, the line says so. When a failure is attached, its text
// replaces "sounded".
std::string lastBellLine(const LogReview& review) {
    if (!review.lastBell) {
        return "none in the log";
    }
    const LoggedBell& bell = *review.lastBell;
    const std::string line =
        MomentText(bell.start.moment) + "  " + bell.name + "  " + bell.soundFile + "  ";
    if (bell.failure) {
        return line + "did not sound: " + bell.failure->text;
    }
    return line + "sounded";
}

// Each zone whose server does not answer with a usable stream now; nothing without zones.
std::string unreachableZonesText() {
    // reports from checkZones is read by the same index as zones, one report for each zone.
    const auto zones = readZoneSettings("status");
    const auto reports = checkZones(zones);
    std::string lines;
    for (std::size_t i = 0; i < zones.size(); ++i) {
        if (!reports[i].problem.empty()) {
            lines += "  " + zones[i].name + ": " + reports[i].problem + "\n";
        }
    }
    // Without any zone the status shows no zone line at all, not even "none".
    if (zones.empty()) {
        return {};
    }
    // For example, one failing zone "hall" gives "Unreachable zones:\n  hall: <problem>\n".
    return lines.empty() ? "Unreachable zones: none\n" : "Unreachable zones:\n" + lines;
}

} // namespace

int runStatus(int argc, char** argv) {
    const CliArguments args(argc, argv, {{"--file", true}});
    if (!args.ok()) {
        return args.usageError();
    }
    const std::string bellFile = args.bellFile();
    const SystemClock clock;

    // Whoever rings these bells, if anyone. Having no ringer selects one of the texts below and
    // makes the exit status 1.
    const std::optional<std::string> ringer = currentRinger(bellFile);
    BellTables tables;
    // A read failure does not stop the status. Both the next-bell and last-bell lines then show
    // its reason instead.
    const std::optional<std::string> noBells =
        unreadable(readBellFileFor("status", bellFile, tables), bellFile);
    // The bell file tells a bell of the schedule from a "Test Bell".
    const LogReview review =
        reviewLog(logFolder(AppDir()), fromMillis(toMillis(clock.now()) - MillisPerDay), tables);

    // An empty problem from the lock place gives the plain "nobody" text. Otherwise that problem
    // is appended.
    const LockPlace place = lockPlace(bellFile, LockKind::Ringer);
    const std::string nobody =
        place.problem.empty()
            ? "nobody (no background service and no window rings these bells)"
            : "nobody: bells do not ring from any program of this user: " + place.problem;
    std::string text = "Bells rung by: " + ringer.value_or(nobody) + "\n";
    // nextBellLine runs only when the file was read, since it builds a schedule from tables.
    text += "Next bell: " + (noBells ? *noBells : nextBellLine(tables, clock)) + "\n";
    text += "Last bell: " + (noBells ? *noBells : lastBellLine(review)) + "\n";
    text += unreachableZonesText();
    // The problem list comes from the log review, which covers the 24 hours before the clock's
    // current moment.
    if (review.problems.empty()) {
        text += "Sound and clock problems in the last 24 hours: none\n";
    } else {
        text += "Sound and clock problems in the last 24 hours:\n";
        for (const LoggedEntry& problem : review.problems) {
            text += "  " + MomentText(problem.moment) + "  " + problem.text + "\n";
        }
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
    // The exit status depends only on whether a ringer was found, not on the other lines.
    return ringer ? 0 : 1;
}

} // namespace tintora::cli
