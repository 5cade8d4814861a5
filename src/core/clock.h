// SPDX-License-Identifier: GPL-3.0-or-later
// The clock interface every part reads the time from: local and UTC
#pragma once

#include "tdatetime.h"

namespace tintora {

// The one way time enters the program. The running program reads the system clock; tests
// drive a fake one.
class Clock {
public:
    virtual ~Clock() = default;
    // Local wall time.
    virtual TDateTime now() const = 0;
    // Coordinated universal time.
    virtual TDateTime utcNow() const = 0;
};

class SystemClock final : public Clock {
public:
    TDateTime now() const override;
    TDateTime utcNow() const override;
};

} // namespace tintora
