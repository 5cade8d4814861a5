// SPDX-License-Identifier: GPL-3.0-or-later
// The options that describe a bell, put into the bell wizard's pages as a user would fill them.
#pragma once

#include "cli_arguments.h"
#include "core/records.h"
#include "editors/bell_wizard_pages.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace tintora::cli {

// The arguments of `bell add` (no operand) and `bell edit` (the bell): --file, --now, --dry-run
// and the bell options.
CliArguments bellArguments(int argc, char** argv, std::size_t operands);

// The word --recur takes for a kind of repeating bell: "minutes", "weekly", "dates", ...
const char* recurrenceWord(AlTypes kind);

// Fills the pages as the options say; what they leave out stays as the pages hold it. Values the
// wizard checks itself (the name, the sound file, the numbers) go in as typed, so that its checks
// judge them with its messages. What no page could hold fails `args`: an unknown word, a date or
// moment written otherwise, an option that does not go with the kind of bell. Returns the dates
// of --dates, which the dates page adds one by one as "Add Date" does.
std::optional<std::vector<TDateTime>> applyBellOptions(CliArguments& args, BellWizardPages& pages);

} // namespace tintora::cli
