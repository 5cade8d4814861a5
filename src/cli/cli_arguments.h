// SPDX-License-Identifier: GPL-3.0-or-later
// What several subcommands parse from their arguments, and the clock that --now sets.
#pragma once

#include "core/clock.h"

#include <optional>
#include <string>

namespace tintora::cli {

// A whole number of at most nine digits, no sign.
std::optional<int> number(const std::string& text);

// YYYY-MM-DDTHH:MM:SS, local wall time.
std::optional<TDateTime> parseMoment(const std::string& text);

// The moment given with --now, for the whole command.
class FixedClock final : public Clock {
public:
    explicit FixedClock(TDateTime moment)
        : moment_(moment) {}
    TDateTime now() const override { return moment_; }
    TDateTime utcNow() const override { return moment_; }

private:
    TDateTime moment_;
};

} // namespace tintora::cli
