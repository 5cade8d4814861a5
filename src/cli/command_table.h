// SPDX-License-Identifier: GPL-3.0-or-later
// The tintora-cli subcommands: name, entry point, synopsis and description of each.
#pragma once

#include <span>
#include <string_view>

namespace tintora::cli {

struct Command {
    const char* name;
    int (*run)(int, char**);
    const char* synopsis; // after "tintora-cli "
    const char* description;
};

std::span<const Command> allCommands();
// Nothing for a name that is no subcommand.
const Command* findCommand(std::string_view name);

} // namespace tintora::cli
