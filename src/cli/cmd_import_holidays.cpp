// SPDX-License-Identifier: GPL-3.0-or-later
// tintora-cli import-holidays: the events of an iCalendar file as exceptions, in one change.
#include "bell_file_input.h"
#include "calendar/import_plan.h"
#include "cli_arguments.h"
#include "commands.h"
#include "core/bell_file.h"
#include "core/bell_store.h"
#include "core/fixed_clock.h"
#include "stderr_messages.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace tintora::cli {
namespace {

constexpr int MaxYears = 10;

int failure(const std::string& problem) {
    std::fprintf(stderr, "tintora-cli import-holidays: %s\n", problem.c_str());
    return 1;
}

} // namespace

int runImportHolidays(int argc, char** argv) {
    // The calendar is named without an option: any number is parsed, to say which one is extra.
    CliArguments args(argc, argv,
                      {{"--file", true}, {"--years", true}, {"--now", true}, {"--dry-run", false}},
                      SIZE_MAX);
    if (args.operands().size() > 1) {
        args.fail("only one calendar file at a time, not also '" + args.operands()[1] + "'");
    }
    const int years = args.number("--years", 1, MaxYears, 2);
    const std::optional<TDateTime> now = args.moment("--now");
    if (args.operands().empty()) {
        args.fail("which calendar file? (FILE.ics)");
    }
    if (!args.ok()) {
        return args.usageError();
    }
    const std::string& calendar = args.operands().front();
    const std::string bellFile = args.bellFile();

    // Held from the reading to the writing, so that two imports never interleave their plans
    // and their records; the store's own change nests inside it.
    LockedBellFile file("import-holidays", bellFile);
    if (file.status() != 0) {
        return file.status();
    }
    BellTables& tables = file.tables;

    const SystemClock systemClock;
    const FixedClock fixedClock(now.value_or(0));
    const Clock& clock = now ? static_cast<const Clock&>(fixedClock) : systemClock;
    const ImportPreparation preparation = PrepareImport(calendar, bellFile, tables, clock, years);
    if (!preparation.problem.empty()) {
        return failure(preparation.problem + "\nNothing was changed.");
    }
    const ImportPlan& plan = preparation.plan;
    std::string summary;
    for (const std::string& line : PlanSummary(plan)) {
        summary += line + '\n';
    }
    std::fputs(summary.c_str(), stdout);
    if (args.flag("--dry-run")) {
        std::puts("Dry run: nothing was written.");
        return 0;
    }
    if (!plan.changesAnything()) {
        return 0;
    }
    StderrMessages messages;
    const std::string problem =
        ApplyImport(plan, preparation.recordPath, [&](const ExList& exceptions) {
            const ExList seen = tables.gExList;
            BellStore store(tables, bellFile, clock);
            return store.replaceExceptions(seen, exceptions, messages);
        });
    if (!problem.empty()) {
        return failure(problem);
    }
    std::printf("Wrote %s: %d exceptions.\n", bellFile.c_str(), tables.gExList.ExCnt);
    return 0;
}

} // namespace tintora::cli
