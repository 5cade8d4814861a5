// SPDX-License-Identifier: GPL-3.0-or-later
// A clock setter that records each step and never touches the clock
#pragma once

#include "clock/clock_setter.h"

#include <mutex>
#include <vector>

namespace tintora::test {

// Records each step it is asked for and never touches the clock. Called on the exchange's
// worker thread, read by the test after the exchange has ended.
class RecordingClockSetter final : public clock::ClockSetter {
public:
    clock::ClockSetResult stepBy(std::chrono::nanoseconds offset) override {
        const std::lock_guard lock(mutex_);
        steps_.push_back(offset);
        if (refuse) {
            return {false, clock::NoRightToSetClock};
        }
        return {true, {}};
    }

    std::vector<std::chrono::nanoseconds> steps() const {
        const std::lock_guard lock(mutex_);
        return steps_;
    }

    bool refuse = false; // answer as a process without the right to set the clock

private:
    mutable std::mutex mutex_;
    std::vector<std::chrono::nanoseconds> steps_;
};

} // namespace tintora::test
