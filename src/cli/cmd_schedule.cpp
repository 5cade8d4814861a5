// SPDX-License-Identifier: GPL-3.0-or-later
// tintora-cli schedule: builds the schedule from a bell file at a given moment
#include "cli_arguments.h"
#include "commands.h"
#include "core/bell_file.h"
#include "core/clock.h"
#include "core/fixed_clock.h"
#include "core/moment_text.h"
#include "core/schedule_absence.h"
#include "core/schedule_builder.h"
#include "shell/app_paths.h"
#include "stderr_messages.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

namespace tintora::cli {
namespace {

constexpr int MaxCount = 10000;

struct Options {
    std::string file;
    std::optional<TDateTime> now;
    int count = ScheduleSlots;
    std::optional<std::string> why; // a bell's name
};

int usage(const std::string& problem) {
    std::fprintf(stderr,
                 "tintora-cli schedule: %s\n"
                 "Usage: tintora-cli schedule [--file PATH] [--now YYYY-MM-DDTHH:MM:SS] "
                 "[--count N] [--why NAME]\n",
                 problem.c_str());
    return 2;
}

// Parses the arguments; an error message when they are wrong.
std::optional<std::string> parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option != "--file" && option != "--now" && option != "--count" && option != "--why") {
            return "unknown argument '" + option + "'";
        }
        if (i + 1 >= argc) {
            return option + " needs a value";
        }
        const std::string value = argv[++i];
        if (option == "--file") {
            options.file = value;
        } else if (option == "--why") {
            options.why = value;
        } else if (option == "--now") {
            options.now = parseMoment(value);
            if (!options.now) {
                return "--now takes a local date and time as YYYY-MM-DDTHH:MM:SS, not '" + value +
                       "'";
            }
        } else {
            const auto count = number(value);
            if (!count || *count < 1 || *count > MaxCount) {
                return "--count takes a whole number from 1 to " + std::to_string(MaxCount) +
                       ", not '" + value + "'";
            }
            options.count = *count;
        }
    }
    return std::nullopt;
}

// One line for each bell of that name: why it has no entry, or its first entry.
int explain(const BellTables& tables, const std::string& name, TDateTime now) {
    bool found = false;
    for (std::int32_t n = 1; n <= tables.AlarmCount; ++n) {
        if (tables.Alarms[static_cast<std::size_t>(n)].alname != name) {
            continue;
        }
        found = true;
        std::string why = WhyNotScheduled(tables, n, now).value_or("");
        for (std::int32_t i = 1; why.empty() && i <= tables.SchedCount; ++i) {
            const AlarmSchedT& entry = tables.AlarmSched[static_cast<std::size_t>(i)];
            if (entry.alnumber == n) {
                why = "It is scheduled: entry " + std::to_string(i) + ", " +
                      MomentText(entry.altime) + ".";
            }
        }
        std::printf("%s: %s\n", name.c_str(), why.c_str());
    }
    if (!found) {
        std::fprintf(stderr, "tintora-cli schedule: no bell is named '%s'\n", name.c_str());
        return 1;
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace

int runSchedule(int argc, char** argv) {
    Options options;
    if (const auto problem = parse(argc, argv, options)) {
        return usage(*problem);
    }
    if (options.file.empty()) {
        options.file = BellFilePath(AppDir());
    }

    BellTables tables;
    StderrMessages messages;
    const int result = ReadBellFile(options.file, tables, messages);
    if (result == 254) {
        std::fprintf(stderr, "tintora-cli schedule: cannot open %s\n", options.file.c_str());
    }
    if (result != 0) {
        return result;
    }

    const SystemClock systemClock;
    const FixedClock fixedClock(options.now.value_or(systemClock.now()));
    BuildSchedule(tables, fixedClock, options.count);

    if (options.why) {
        return explain(tables, *options.why, fixedClock.now());
    }
    std::string text;
    for (int i = 1; i <= tables.SchedCount; ++i) {
        const AlarmSchedT& entry = tables.AlarmSched[static_cast<std::size_t>(i)];
        text += std::to_string(i) + '\t' + MomentText(entry.altime) + '\t' +
                tables.Alarms[static_cast<std::size_t>(entry.alnumber)].alname + '\n';
    }
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
        std::fflush(stdout) != 0) {
        std::perror("tintora-cli schedule");
        return 1;
    }
    return 0;
}

} // namespace tintora::cli
