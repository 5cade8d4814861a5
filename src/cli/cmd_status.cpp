// SPDX-License-Identifier: GPL-3.0-or-later
// tintora-cli status: who rings, the next bell, the last bell and the recent problems.
#include "commands.h"
#include "core/bell_file.h"
#include "core/clock.h"
#include "core/moment_text.h"
#include "core/schedule_builder.h"
#include "runtime/ringer_lock.h"
#include "shell/app_paths.h"
#include "shell/log_review.h"
#include "shell/log_writer.h"
#include "stderr_messages.h"

#include <cstdio>
#include <string>

namespace tintora::cli {
namespace {

std::string nextBellLine(const std::string& bellFile, const Clock& clock) {
    BellTables tables;
    StderrMessages messages;
    const int result = ReadBellFile(bellFile, tables, messages);
    if (result == 254) {
        return "unknown: cannot open " + bellFile;
    }
    if (result != 0) {
        return "unknown: " + bellFile + " is not a bell file";
    }
    BuildSchedule(tables, clock, 1);
    if (tables.SchedCount == 0) {
        return "none scheduled";
    }
    const AlarmSchedT& next = tables.AlarmSched[1];
    return MomentText(next.altime) + "  " +
           tables.Alarms[static_cast<std::size_t>(next.alnumber)].alname;
}

std::string lastBellLine(const LogReview& review) {
    if (!review.lastBell) {
        return "none in the log";
    }
    const std::string file = review.lastBell->text.substr(review.lastBell->text.find(": ") + 2);
    std::string line = review.lastBell->stamp + "  " + file + "  ";
    if (review.lastBellFailure) {
        return line + "did not sound: " + review.lastBellFailure->text;
    }
    return line + "sounded";
}

} // namespace

int runStatus(int argc, char** argv) {
    if (argc > 1) {
        std::fprintf(stderr,
                     "tintora-cli status: unknown argument '%s'\n"
                     "Usage: tintora-cli status\n",
                     argv[1]);
        return 2;
    }
    const std::string appDir = AppDir();
    const std::string bellFile = BellFilePath(appDir);
    const SystemClock clock;

    const std::optional<std::string> ringer = currentRinger(bellFile);
    const LogReview review =
        reviewLog(logFolder(appDir), fromMillis(toMillis(clock.now()) - MillisPerDay));

    std::string text =
        "Bells rung by: " +
        ringer.value_or("nobody (no background service and no window rings these bells)") + "\n";
    text += "Next bell: " + nextBellLine(bellFile, clock) + "\n";
    text += "Last bell: " + lastBellLine(review) + "\n";
    if (review.problems.empty()) {
        text += "Sound and clock problems in the last 24 hours: none\n";
    } else {
        text += "Sound and clock problems in the last 24 hours:\n";
        for (const LoggedEntry& problem : review.problems) {
            text += "  " + problem.stamp + "  " + problem.text + "\n";
        }
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
    return ringer ? 0 : 1;
}

} // namespace tintora::cli
