// SPDX-License-Identifier: GPL-3.0-or-later
// A clock setter that records each step asked for and never touches the clock
#pragma once

#include "clock/clock_setter.h"

#include <chrono>
#include <mutex>
#include <utility>
#include <vector>

namespace tintora::test {

inline const clock::ClockSetResult ClockStepTaken{true, {}};
// What a process without the right to set the clock hears.
inline const clock::ClockSetResult ClockStepRefused{false, clock::NoRightToSetClock};

// Records each step it is asked for, answers with the answer it was given and never touches the
// clock. Called on an exchange's worker thread; the test reads and answers between exchanges.
class RecordingClockSetter final : public clock::ClockSetter {
public:
    explicit RecordingClockSetter(clock::ClockSetResult answer = ClockStepTaken)
        : answer_(std::move(answer)) {}

    clock::ClockSetResult stepBy(std::chrono::nanoseconds offset) override {
        const std::lock_guard lock(mutex_);
        steps_.push_back(offset);
        return answer_;
    }

    void answerWith(clock::ClockSetResult answer) {
        const std::lock_guard lock(mutex_);
        answer_ = std::move(answer);
    }

    std::vector<std::chrono::nanoseconds> steps() const {
        const std::lock_guard lock(mutex_);
        return steps_;
    }

private:
    mutable std::mutex mutex_;
    clock::ClockSetResult answer_;
    std::vector<std::chrono::nanoseconds> steps_;
};

} // namespace tintora::test
