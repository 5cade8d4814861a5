// SPDX-License-Identifier: GPL-3.0-or-later
// tintora-cli schedule: builds the schedule from a bell file at a given moment
#include "bell_file_input.h"
#include "cli_arguments.h"
#include "commands.h"
#include "core/clock.h"
#include "core/fixed_clock.h"
#include "core/moment_text.h"
#include "core/schedule_absence.h"
#include "core/schedule_builder.h"

#include <cstdio>
#include <optional>
#include <string>

namespace tintora::cli {
namespace {

// Upper bound for --count. The command table's help for schedule states "at most 10000", so the
// two must change together.
constexpr int MaxCount = 10000;

// One line for each bell of that name: why it has no entry, or its first entry.
int explain(const BellTables& tables, const std::string& name, TDateTime now) {
    // Records whether any bell carries the name. Several bells may share one name, and each of
    // them gets its own line.
    bool found = false;
    // Bell numbers run from 1 to AlarmCount inclusive, so slot 0 of Alarms is never read here.
    for (std::int32_t n = 1; n <= tables.AlarmCount; ++n) {
        if (tables.Alarms[static_cast<std::size_t>(n)].alname != name) {
            continue;
        }
        found = true;
        // WhyNotScheduled gives a reason or nothing. Nothing becomes the empty string, which the
        // loop below takes as "look for an entry of this bell".
        std::string why = WhyNotScheduled(tables, n, now).value_or("");
        // Schedule entries are also numbered from 1. The loop stops at the first match because why
        // is then no longer empty. For example, a bell found in entries 2 and 5 reports "entry 2".
        for (std::int32_t i = 1; why.empty() && i <= tables.SchedCount; ++i) {
            const AlarmSchedT& entry = tables.AlarmSched[static_cast<std::size_t>(i)];
            if (entry.alnumber == n) {
                why = "It is scheduled: entry " + std::to_string(i) + ", " +
                      MomentText(entry.altime) + ".";
            }
        }
        std::printf("%s: %s\n", name.c_str(), why.c_str());
    }
    // A name that matches no bell gives exit status 1 with a message on stderr. Otherwise the
    // status depends only on flushing stdout.
    if (!found) {
        std::fprintf(stderr, "tintora-cli schedule: no bell is named '%s'\n", name.c_str());
        return 1;
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace

int runSchedule(int argc, char** argv) {
    CliArguments args(argc, argv,
                      {{"--file", true}, {"--now", true}, {"--count", true}, {"--why", true}});
    // A malformed --now or --count is recorded in args rather than stopping here, and surfaces
    // through ok() below. --count defaults to ScheduleSlots and must lie in 1..MaxCount.
    const std::optional<TDateTime> now = args.moment("--now");
    const int count = args.number("--count", 1, MaxCount, ScheduleSlots);
    if (!args.ok()) {
        return args.usageError();
    }
    BellTables tables;
    if (const int result = readBellFileFor("schedule", args.bellFile(), tables); result != 0) {
        return result;
    }

    const SystemClock systemClock;
    // Without --now the system clock is read exactly once. Freezing that moment gives
    // BuildSchedule and explain the same now.
    const FixedClock fixedClock(now.value_or(systemClock.now()));
    // Fills tables.AlarmSched and tables.SchedCount with up to count entries, numbered from 1.
    BuildSchedule(tables, fixedClock, count);

    // --why replaces the listing: only explain's lines are printed.
    if (const std::optional<std::string> why = args.value("--why")) {
        return explain(tables, *why, fixedClock.now());
    }
    std::string text;
    for (int i = 1; i <= tables.SchedCount; ++i) {
        const AlarmSchedT& entry = tables.AlarmSched[static_cast<std::size_t>(i)];
        // Each line is number, moment and bell name separated by tabs, for example
        // "1\t<moment>\t<name>". The name is looked up through the entry's alnumber.
        text += std::to_string(i) + '\t' + MomentText(entry.altime) + '\t' +
                tables.Alarms[static_cast<std::size_t>(entry.alnumber)].alname + '\n';
    }
    // The whole listing goes out in one fwrite. A short write or a failed flush gives perror and
    // exit status 1.
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
        std::fflush(stdout) != 0) {
        std::perror("tintora-cli schedule");
        return 1;
    }
    return 0;
}

} // namespace tintora::cli
