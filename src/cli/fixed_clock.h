// SPDX-License-Identifier: GPL-3.0-or-later
// The clock of a subcommand run with --now: the same moment throughout.
#pragma once

#include "core/clock.h"

namespace tintora::cli {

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
