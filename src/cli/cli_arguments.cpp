// SPDX-License-Identifier: GPL-3.0-or-later
// The one parser of the subcommands' arguments: options with and without a value, operands.
#include "cli_arguments.h"

#include "command_table.h"
#include "shell/app_paths.h"

#include <algorithm>
#include <cstdio>

namespace tintora::cli {
namespace {

// A whole number of at most nine digits, no sign.
std::optional<int> wholeNumber(const std::string& text) {
    // Empty text or more than nine digits is refused; nine digits keep the value at most
    // 999,999,999, below the largest int, so the sum below cannot overflow.
    if (text.empty() || text.size() > 9) {
        return std::nullopt;
    }
    int value = 0;
    for (char c : text) {
        // Any sign, space or other character refuses the whole text, so "-5" and "+5" both give
        // nothing.
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

// Only the exact 19-character form is taken, with '-', '-', 'T', ':', ':' at offsets 4, 7, 10, 13
// and 16; no zone, fraction or shorter field.
std::optional<TDateTime> localMoment(const std::string& text) {
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':') {
        return std::nullopt;
    }
    // Each field goes through wholeNumber, so a field holding a sign or a space refuses the whole
    // text.
    const auto part = [&text](std::size_t at, std::size_t length) {
        return wholeNumber(text.substr(at, length));
    };
    const auto year = part(0, 4), month = part(5, 2), day = part(8, 2);
    const auto hour = part(11, 2), minute = part(14, 2), second = part(17, 2);
    if (!year || !month || !day || !hour || !minute || !second) {
        return std::nullopt;
    }
    // Field ranges are judged by these encoders alone; when either gives nothing, the text is
    // refused.
    const auto date = tryEncodeDate(*year, *month, *day);
    const auto time = tryEncodeTime(*hour, *minute, *second, 0);
    if (!date || !time) {
        return std::nullopt;
    }
    // The local moment is the encoded day plus the time of day, with zero milliseconds.
    return *date + *time;
}

} // namespace

CliArguments::CliArguments(int argc, char** argv, std::initializer_list<CliOption> options,
                           std::size_t mostOperands)
    : command_(argc > 0 ? argv[0] : "") {
    bool optionsEnded = false;
    // The loop stops at the first problem, so later arguments are never looked at and that problem
    // is the one reported.
    for (int i = 1; i < argc && ok(); ++i) {
        const std::string argument = argv[i];
        // After "--", a lone "-" and anything not starting with '-' are operands.
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            // The extra operand is still pushed, but fail() ends the loop.
            if (operands_.size() == mostOperands) {
                fail("unknown argument '" + argument + "'");
            }
            operands_.push_back(argument);
            continue;
        }
        // "--" ends the options, so that an operand may start with '-'.
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        // --name=VALUE, as getopt_long takes it, beside --name VALUE.
        const std::size_t equals = argument.starts_with("--") ? argument.find('=') : argument.npos;
        const std::string name = argument.substr(0, equals);
        const auto option = std::find_if(options.begin(), options.end(),
                                         [&](const CliOption& o) { return o.name == name; });
        // An unknown long option is reported without its "=VALUE" part.
        if (option == options.end()) {
            fail("unknown argument '" + name + "'");
        } else if (!option->takesValue) {
            if (equals != argument.npos) {
                fail(name + " takes no value");
            }
            // A flag is recorded with an empty value; flag() tests only presence.
            given_.emplace_back(name, "");
        } else if (equals != argument.npos) {
            given_.emplace_back(name, argument.substr(equals + 1));
        } else if (i + 1 >= argc) {
            fail(argument + " needs a value");
        } else {
            // The next argument is taken even if it starts with '-', so "--file --dry-run" makes
            // "--dry-run" the file. Here `argument` has no '=', so it equals `name`.
            given_.emplace_back(argument, argv[++i]);
        }
    }
}

bool CliArguments::flag(std::string_view name) const {
    return value(name).has_value();
}

std::optional<std::string> CliArguments::value(std::string_view name) const {
    // Searching from the back makes the last occurrence win.
    const auto found = std::find_if(given_.rbegin(), given_.rend(),
                                    [&](const auto& option) { return option.first == name; });
    if (found == given_.rend()) {
        return std::nullopt;
    }
    return found->second;
}

// Absent gives `fallback` silently; malformed or out-of-range text records a problem and also
// returns `fallback`, so callers must check ok(). For example, --days 0 with low 1 fails.
int CliArguments::number(std::string_view name, int low, int high, int fallback) {
    const std::optional<std::string> text = value(name);
    if (!text) {
        return fallback;
    }
    const std::optional<int> number = wholeNumber(*text);
    if (!number || *number < low || *number > high) {
        fail(std::string(name) + " takes a whole number from " + std::to_string(low) + " to " +
             std::to_string(high) + ", not '" + *text + "'");
        return fallback;
    }
    return *number;
}

// Nothing comes back both when the option is absent and when it is malformed; only ok() tells the
// two apart.
std::optional<TDateTime> CliArguments::moment(std::string_view name) {
    const std::optional<std::string> text = value(name);
    if (!text) {
        return std::nullopt;
    }
    const std::optional<TDateTime> moment = localMoment(*text);
    if (!moment) {
        fail(std::string(name) + " takes a local date and time as YYYY-MM-DDTHH:MM:SS, not '" +
             *text + "'");
    }
    return moment;
}

std::string CliArguments::bellFile() const {
    // AppDir() makes the program's folder: only when that file is the one asked for.
    if (std::optional<std::string> file = value("--file")) {
        return *file;
    }
    return BellFilePath(AppDir());
}

void CliArguments::fail(std::string problem) {
    if (problem_.empty()) {
        problem_ = std::move(problem);
    }
}

int CliArguments::usageError() const {
    // The usage line is the command table's synopsis when the name is found, otherwise just the
    // name.
    const Command* command = findCommand(command_);
    std::fprintf(stderr, "tintora-cli %s: %s\nUsage: tintora-cli %s\n", command_.c_str(),
                 problem_.c_str(), command ? command->synopsis : command_.c_str());
    return 2;
}

} // namespace tintora::cli
