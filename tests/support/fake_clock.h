// SPDX-License-Identifier: GPL-3.0-or-later
// A clock that stands still until the test moves it
#pragma once

#include "core/clock.h"

namespace tintora::test {

// A clock that stands still until the test moves it.
class FakeClock final : public Clock {
public:
    explicit FakeClock(TDateTime local = 0, TDateTime utc = 0)
        : local_(local)
        , utc_(utc) {}
    TDateTime now() const override { return local_; }
    TDateTime utcNow() const override { return utc_; }
    void set(TDateTime local) { local_ = utc_ = local; }
    void setLocal(TDateTime local) { local_ = local; }
    void setUtc(TDateTime utc) { utc_ = utc; }

private:
    TDateTime local_;
    TDateTime utc_;
};

} // namespace tintora::test
