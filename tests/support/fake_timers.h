// SPDX-License-Identifier: GPL-3.0-or-later
// Timers and posted calls on a clock that moves only when the test says so.
#pragma once

#include "sound/audio_interfaces.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace tintora::test {

// Stands in for the event loop: calls posted to it run at the next run() or advance(), and its
// timers fire, in time order, as advance() moves its clock. Timers repeat until stopped, like
// QTimer; their intervals must be above zero.
class FakeEventLoop {
public:
    class Timer final : public sound::PlayerTimer {
    public:
        Timer(FakeEventLoop& loop, std::function<void()> onTimeout)
            : loop_(loop)
            , onTimeout_(std::move(onTimeout)) {
            loop_.timers_.push_back(this);
        }
        ~Timer() override { std::erase(loop_.timers_, this); }
        Timer(const Timer&) = delete;
        Timer& operator=(const Timer&) = delete;

        void start(int intervalMs) override {
            interval_ = intervalMs;
            due_ = loop_.now_ + intervalMs;
            active_ = true;
        }
        void stop() override { active_ = false; }
        bool isActive() const override { return active_; }

    private:
        friend class FakeEventLoop;
        FakeEventLoop& loop_;
        std::function<void()> onTimeout_;
        std::int64_t interval_ = 0;
        std::int64_t due_ = 0;
        bool active_ = false;
    };

    std::unique_ptr<sound::PlayerTimer> createTimer(std::function<void()> onTimeout) {
        return std::make_unique<Timer>(*this, std::move(onTimeout));
    }

    void post(std::function<void()> call) { posted_.push_back(std::move(call)); }

    // Runs what was posted (and what that posts).
    void run() {
        while (!posted_.empty()) {
            std::function<void()> call = std::move(posted_.front());
            posted_.pop_front();
            call();
        }
    }

    // Moves the clock on by `ms`, firing every timer that falls due on the way.
    void advance(std::int64_t ms) {
        const std::int64_t target = now_ + ms;
        run();
        while (Timer* next = nextDue(target)) {
            now_ = next->due_;
            next->due_ += next->interval_;
            next->onTimeout_();
            run();
        }
        now_ = target;
    }

    std::int64_t now() const { return now_; }

private:
    Timer* nextDue(std::int64_t target) const {
        Timer* next = nullptr;
        for (Timer* timer : timers_) {
            if (timer->active_ && timer->due_ <= target && (!next || timer->due_ < next->due_)) {
                next = timer;
            }
        }
        return next;
    }

    std::int64_t now_ = 0;
    std::deque<std::function<void()>> posted_;
    std::vector<Timer*> timers_;
};

} // namespace tintora::test
