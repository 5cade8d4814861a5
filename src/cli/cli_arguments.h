// SPDX-License-Identifier: GPL-3.0-or-later
// What several subcommands parse from their arguments.
#pragma once

#include "core/tdatetime.h"

#include <optional>
#include <string>

namespace tintora::cli {

// A whole number of at most nine digits, no sign.
std::optional<int> number(const std::string& text);

// YYYY-MM-DDTHH:MM:SS, local wall time.
std::optional<TDateTime> parseMoment(const std::string& text);

} // namespace tintora::cli
