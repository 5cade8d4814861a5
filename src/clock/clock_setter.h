// SPDX-License-Identifier: GPL-3.0-or-later
// Interface that steps this machine's clock, and the result of a step
#pragma once

#include <chrono>
#include <string>

namespace tintora::clock {

// The leading words of every refusal to set the clock.
inline constexpr const char* NoRightToSetClock = "no right to set the clock";

struct ClockSetResult {
    bool set = false;
    std::string message; // why not, when not set: NoRightToSetClock and any detail
};

// Moves this machine's clock. The program uses the system's setter; tests use one that only
// records, so no test ever changes the clock.
class ClockSetter {
public:
    virtual ~ClockSetter() = default;
    // Steps the clock by `offset` (positive: forward), as measured against the clock just before.
    // A relative step stays right however long it waits for permission.
    virtual ClockSetResult stepBy(std::chrono::nanoseconds offset) = 0;
};

} // namespace tintora::clock
