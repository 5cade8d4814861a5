// SPDX-License-Identifier: GPL-3.0-or-later
// Tells a resume from suspend and a step of the real-time clock from the steady passing of time.
#pragma once

#include <cstdint>

namespace tintora {

// One reading of the system's clocks, in milliseconds. The monotonic clock stops while the
// computer sleeps, the boot-time clock does not, and only the real-time clock is ever set.
// Daylight-saving changes touch none of them.
struct ClockReadings {
    std::int64_t monotonic = 0;
    std::int64_t boottime = 0;
    std::int64_t realtime = 0;
};
ClockReadings ReadSystemClocks();

struct ClockJump {
    enum class Kind { None, Resumed, Stepped };
    Kind kind = Kind::None;
    // Resumed: how long the computer slept. Stepped: how far the clock was set (negative: back).
    std::int64_t millis = 0;
};

// Compares each reading with the one before it.
class ClockJumpDetector {
public:
    // Differences below this are scheduling noise.
    static constexpr std::int64_t ThresholdMillis = 2000;

    // The jump since the previous reading; nothing for the first. A sleep is reported before a
    // step that happened at the same time.
    ClockJump observe(const ClockReadings& now);

private:
    bool started_ = false;
    ClockReadings last_;
};

} // namespace tintora
