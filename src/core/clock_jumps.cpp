// SPDX-License-Identifier: GPL-3.0-or-later
// Tells a resume from suspend and a step of the real-time clock from the steady passing of time.
#include "clock_jumps.h"

#include <cstdlib>
#include <ctime>

namespace tintora {
namespace {

std::int64_t millisOf(clockid_t id) {
    timespec ts{};
    ::clock_gettime(id, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}

} // namespace

ClockReadings ReadSystemClocks() {
    return {millisOf(CLOCK_MONOTONIC), millisOf(CLOCK_BOOTTIME), millisOf(CLOCK_REALTIME)};
}

ClockJump ClockJumpDetector::observe(const ClockReadings& now) {
    const ClockReadings before = last_;
    const bool first = !started_;
    started_ = true;
    last_ = now;
    if (first) {
        return {};
    }
    const std::int64_t steady = now.monotonic - before.monotonic;
    const std::int64_t slept = (now.boottime - before.boottime) - steady;
    const std::int64_t stepped = (now.realtime - before.realtime) - steady - slept;
    if (slept > ThresholdMillis) {
        return {ClockJump::Kind::Resumed, slept};
    }
    if (std::llabs(stepped) > ThresholdMillis) {
        return {ClockJump::Kind::Stepped, stepped};
    }
    return {};
}

} // namespace tintora
