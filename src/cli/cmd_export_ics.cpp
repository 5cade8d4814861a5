// SPDX-License-Identifier: GPL-3.0-or-later
// tintora-cli export-ics: the coming bells as an iCalendar file.
#include "calendar/bells_ics.h"
#include "cli_arguments.h"
#include "commands.h"
#include "core/bell_file.h"
#include "core/files.h"
#include "core/fixed_clock.h"
#include "shell/app_paths.h"
#include "stderr_messages.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

namespace tintora::cli {
namespace {

constexpr int MaxDays = 366;

struct Options {
    std::string file;
    std::string output;
    int days = 30;
    std::optional<TDateTime> now;
};

int usage(const std::string& problem) {
    std::fprintf(stderr,
                 "tintora-cli export-ics: %s\n"
                 "Usage: tintora-cli export-ics [--file PATH] [--days N] [--output PATH] "
                 "[--now YYYY-MM-DDTHH:MM:SS]\n",
                 problem.c_str());
    return 2;
}

std::optional<std::string> parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option != "--file" && option != "--days" && option != "--output" && option != "--now") {
            return "unknown argument '" + option + "'";
        }
        if (i + 1 >= argc) {
            return option + " needs a value";
        }
        const std::string value = argv[++i];
        if (option == "--file") {
            options.file = value;
        } else if (option == "--output") {
            options.output = value;
        } else if (option == "--now") {
            options.now = parseMoment(value);
            if (!options.now) {
                return "--now takes a local date and time as YYYY-MM-DDTHH:MM:SS, not '" + value +
                       "'";
            }
        } else {
            const auto days = number(value);
            if (!days || *days < 1 || *days > MaxDays) {
                return "--days takes a whole number from 1 to " + std::to_string(MaxDays) +
                       ", not '" + value + "'";
            }
            options.days = *days;
        }
    }
    return std::nullopt;
}

} // namespace

int runExportIcs(int argc, char** argv) {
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
        std::fprintf(stderr, "tintora-cli export-ics: cannot open %s\n", options.file.c_str());
    }
    if (result != 0) {
        return result;
    }

    const SystemClock systemClock;
    const FixedClock fixedClock(options.now.value_or(0));
    const std::string text = BellsAsICalendar(
        tables, options.now ? static_cast<const Clock&>(fixedClock) : systemClock, options.days);
    if (!options.output.empty()) {
        if (const int error = replaceFileAtomically(options.output, text); error != 0) {
            std::fprintf(stderr, "tintora-cli export-ics: cannot write %s: %s\n",
                         options.output.c_str(), std::strerror(error));
            return 1;
        }
        return 0;
    }
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
        std::fflush(stdout) != 0) {
        std::perror("tintora-cli export-ics");
        return 1;
    }
    return 0;
}

} // namespace tintora::cli
