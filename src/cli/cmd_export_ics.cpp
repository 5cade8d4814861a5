// SPDX-License-Identifier: GPL-3.0-or-later
// tintora-cli export-ics: the coming bells as an iCalendar file.
#include "bell_file_input.h"
#include "calendar/bells_ics.h"
#include "cli_arguments.h"
#include "commands.h"
#include "core/files.h"
#include "core/fixed_clock.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

namespace tintora::cli {
namespace {

// The upper bound of --days; the default when it is absent is 30.
constexpr int MaxDays = 366;

} // namespace

int runExportIcs(int argc, char** argv) {
    CliArguments args(argc, argv,
                      {{"--file", true}, {"--days", true}, {"--output", true}, {"--now", true}});
    const int days = args.number("--days", 1, MaxDays, 30);
    const std::optional<TDateTime> now = args.moment("--now");
    if (!args.ok()) {
        return args.usageError();
    }
    BellTables tables;
    if (const int result = readBellFileFor("export-ics", args.bellFile(), tables); result != 0) {
        return result;
    }

    const SystemClock systemClock;
    // Built even without --now, when value_or(0) only fills it; in that case the system clock is
    // used.
    const FixedClock fixedClock(now.value_or(0));
    const std::string text =
        BellsAsICalendar(tables, now ? static_cast<const Clock&>(fixedClock) : systemClock, days);
    if (const std::optional<std::string> output = args.value("--output")) {
        // A non-zero result is passed to strerror as an error number; the output file is never
        // partly written by this call.
        if (const int error = replaceFileAtomically(*output, text); error != 0) {
            std::fprintf(stderr, "tintora-cli export-ics: cannot write %s: %s\n", output->c_str(),
                         std::strerror(error));
            return 1;
        }
        return 0;
    }
    // A short write or a failed flush, for example into a closed pipe, is reported by perror with
    // exit status 1.
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
        std::fflush(stdout) != 0) {
        std::perror("tintora-cli export-ics");
        return 1;
    }
    return 0;
}

} // namespace tintora::cli
