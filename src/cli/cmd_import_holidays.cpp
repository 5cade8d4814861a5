// SPDX-License-Identifier: GPL-3.0-or-later
// tintora-cli import-holidays: the events of an iCalendar file as exceptions, in one change.
#include "calendar/import_plan.h"
#include "cli_arguments.h"
#include "commands.h"
#include "core/bell_file.h"
#include "core/bell_store.h"
#include "core/fixed_clock.h"
#include "shell/app_paths.h"
#include "stderr_messages.h"

#include <cstdio>
#include <optional>
#include <string>

namespace tintora::cli {
namespace {

constexpr int MaxYears = 10;

struct Options {
    std::string calendar;
    std::string file;
    int years = 2;
    std::optional<TDateTime> now;
    bool dryRun = false;
};

int usage(const std::string& problem) {
    std::fprintf(stderr,
                 "tintora-cli import-holidays: %s\n"
                 "Usage: tintora-cli import-holidays FILE.ics [--file PATH] [--years N] "
                 "[--now YYYY-MM-DDTHH:MM:SS] [--dry-run]\n",
                 problem.c_str());
    return 2;
}

int failure(const std::string& problem) {
    std::fprintf(stderr, "tintora-cli import-holidays: %s\n", problem.c_str());
    return 1;
}

std::optional<std::string> parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--dry-run") {
            options.dryRun = true;
            continue;
        }
        if (!argument.starts_with("--")) {
            if (!options.calendar.empty()) {
                return "only one calendar file at a time, not also '" + argument + "'";
            }
            options.calendar = argument;
            continue;
        }
        if (argument != "--file" && argument != "--years" && argument != "--now") {
            return "unknown argument '" + argument + "'";
        }
        if (i + 1 >= argc) {
            return argument + " needs a value";
        }
        const std::string value = argv[++i];
        if (argument == "--file") {
            options.file = value;
        } else if (argument == "--now") {
            options.now = parseMoment(value);
            if (!options.now) {
                return "--now takes a local date and time as YYYY-MM-DDTHH:MM:SS, not '" + value +
                       "'";
            }
        } else {
            const auto years = number(value);
            if (!years || *years < 1 || *years > MaxYears) {
                return "--years takes a whole number from 1 to " + std::to_string(MaxYears) +
                       ", not '" + value + "'";
            }
            options.years = *years;
        }
    }
    if (options.calendar.empty()) {
        return "which calendar file? (FILE.ics)";
    }
    return std::nullopt;
}

} // namespace

int runImportHolidays(int argc, char** argv) {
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
        std::fprintf(stderr, "tintora-cli import-holidays: cannot open %s\n", options.file.c_str());
    }
    if (result != 0) {
        return result;
    }

    const SystemClock systemClock;
    const FixedClock fixedClock(options.now.value_or(0));
    const Clock& clock = options.now ? static_cast<const Clock&>(fixedClock) : systemClock;
    const ImportPreparation preparation =
        PrepareImport(options.calendar, options.file, tables, clock, options.years);
    if (!preparation.problem.empty()) {
        return failure(preparation.problem + "\nNothing was changed.");
    }
    const ImportPlan& plan = preparation.plan;
    std::string summary;
    for (const std::string& line : PlanSummary(plan)) {
        summary += line + '\n';
    }
    std::fputs(summary.c_str(), stdout);
    if (options.dryRun) {
        std::puts("Dry run: nothing was written.");
        return 0;
    }
    if (!plan.changesAnything()) {
        return 0;
    }
    const std::string problem =
        ApplyImport(plan, preparation.recordPath, [&](const ExList& exceptions) {
            // Changes other programs made since the file was read above are kept.
            const ExList seen = tables.gExList;
            BellStore store(tables, options.file, clock);
            return store.replaceExceptions(seen, exceptions, messages);
        });
    if (!problem.empty()) {
        return failure(problem);
    }
    std::printf("Wrote %s: %d exceptions.\n", options.file.c_str(), tables.gExList.ExCnt);
    return 0;
}

} // namespace tintora::cli
