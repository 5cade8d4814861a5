// SPDX-License-Identifier: GPL-3.0-or-later
// A clock that stays on one moment: a command's --now, or the moment a schedule is built from.
#pragma once

#include "clock.h"

namespace tintora {

class FixedClock final : public Clock {
public:
    // The same moment as local and UTC time, where only the local time counts.
    explicit FixedClock(TDateTime moment)
        : FixedClock(moment, moment) {}
    FixedClock(TDateTime local, TDateTime utc)
        : local_(local)
        , utc_(utc) {}
    TDateTime now() const override { return local_; }
    TDateTime utcNow() const override { return utc_; }

private:
    TDateTime local_;
    TDateTime utc_;
};

} // namespace tintora
