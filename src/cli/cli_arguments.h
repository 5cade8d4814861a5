// SPDX-License-Identifier: GPL-3.0-or-later
// The one parser of the subcommands' arguments: options with and without a value, operands.
#pragma once

#include "core/tdatetime.h"

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tintora::cli {

struct CliOption {
    std::string_view name; // "--file"
    bool takesValue;
};

// A subcommand's arguments (argv[0] is its name). An argument that starts with '-' must be one of
// the options, its value the next argument or, for a long option, after '=' (--file=PATH); the
// others are operands, at most `mostOperands`, and so is every argument after "--". The first
// problem found, in the parse or in a value the command asks for, is the one reported.
class CliArguments {
public:
    CliArguments(int argc, char** argv, std::initializer_list<CliOption> options,
                 std::size_t mostOperands = 0);

    bool flag(std::string_view name) const;
    // The option's value, the last one when it was given twice.
    std::optional<std::string> value(std::string_view name) const;
    const std::vector<std::string>& operands() const { return operands_; }

    // The value as a whole number from `low` to `high`; `fallback` when the option is absent.
    int number(std::string_view name, int low, int high, int fallback);
    // The value as YYYY-MM-DDTHH:MM:SS, local wall time.
    std::optional<TDateTime> moment(std::string_view name);
    // --file, or the program's own bell file.
    std::string bellFile() const;

    // Records a problem of the command's own, unless one came first.
    void fail(std::string problem);
    bool ok() const { return problem_.empty(); }
    // "tintora-cli COMMAND: PROBLEM" and the command's usage on stderr; returns exit status 2.
    int usageError() const;

private:
    std::string command_;
    std::vector<std::pair<std::string, std::string>> given_; // option, value ("" for a flag)
    std::vector<std::string> operands_;
    std::string problem_;
};

} // namespace tintora::cli
